"""Scattered props for the island: trees, rocks and a few houses near the landing pad, placed from the
terrain's own heights (the game's seeded heightfield, worked out again here) and kept off the flight
lines of the shipped missions and the tutorial. They only draw: no colliders, so flights stay as they
are. Each kind is one MeshInstances (one draw); the placements come shuffled, so the share drawn at
the low graphics quality (the first ones) is an even spread."""
import math
import random

from common import comp, obj
from missions import COUNT, load

M = 0xFFFFFFFF
# The terrain asset "island": TerrainSettings' defaults, placed with its first sample at (-512, 0, -512).
COLUMNS, ROWS, CELL, HILL, SEA_DEPTH, COAST = 129, 129, 8.0, 70.0, 20.0, 0.3
ORIGIN = (-512.0, -512.0)
TUTORIAL_PATH = [(0, 90, -100), (0, 95, 200), (120, 105, 480)]


def _lattice(seed, x, z):
    h = ((seed * 0x9E3779B1) & M) ^ (((x & M) * 0x85EBCA77) & M) ^ (((z & M) * 0xC2B2AE3D) & M)
    h ^= h >> 15
    h = (h * 0x2C1B3C6D) & M
    h ^= h >> 12
    h = (h * 0x297A2D39) & M
    h ^= h >> 15
    return (h & 0xFFFFFF) / float(0xFFFFFF)


def _smooth(t):
    return t * t * t * (t * (t * 6 - 15) + 10)


def _value_noise(seed, x, z):
    fx, fz = math.floor(x), math.floor(z)
    ix, iz = int(fx), int(fz)
    tx, tz = _smooth(x - fx), _smooth(z - fz)
    a, b = _lattice(seed, ix, iz), _lattice(seed, ix + 1, iz)
    c, d = _lattice(seed, ix, iz + 1), _lattice(seed, ix + 1, iz + 1)
    ab = a + (b - a) * tx
    return ab + ((c + (d - c) * tx) - ab) * tz


def _hills(seed, x, z):
    total = amount = 0.0
    amplitude = 1.0
    for octave in range(5):
        amount += amplitude * _value_noise((seed + octave * 101) & M, x, z)
        total += amplitude
        amplitude *= 0.5
        x *= 2
        z *= 2
    return amount / total


def heightfield(seed=1):
    heights = []
    for r in range(ROWS):
        for c in range(COLUMNS):
            x, z = c * CELL / 256.0, r * CELL / 256.0
            hill = _hills(seed, x, z)
            land = 2 + HILL * hill * hill * 1.6
            along = r / float(ROWS - 1)
            wobble = 0.15 * (_value_noise(seed ^ 0x5EA, x * 0.5, 0) - 0.5)
            t = min(max((along - 0.1 + wobble) / COAST, 0.0), 1.0)
            coast = t * t * (3 - 2 * t)
            heights.append(-SEA_DEPTH + (land + SEA_DEPTH) * coast)
    return heights


class Ground:
    """Heights and slopes of the island at world points, on the mesh's own triangles."""

    def __init__(self):
        self.h = heightfield()

    def _at(self, c, r):
        return self.h[r * COLUMNS + c]

    def height(self, wx, wz):
        c, r = (wx - ORIGIN[0]) / CELL, (wz - ORIGIN[1]) / CELL
        if not (0 <= c < COLUMNS - 1 and 0 <= r < ROWS - 1):
            return None
        c0, r0 = int(c), int(r)
        tc, tr = c - c0, r - r0
        # Each cell is split from (c + 1, r) to (c, r + 1).
        h00, h10 = self._at(c0, r0), self._at(c0 + 1, r0)
        h01, h11 = self._at(c0, r0 + 1), self._at(c0 + 1, r0 + 1)
        if tc + tr <= 1:
            return h00 + (h10 - h00) * tc + (h01 - h00) * tr
        return h11 + (h01 - h11) * (1 - tc) + (h10 - h11) * (1 - tr)

    def slope(self, wx, wz):
        """Rise per unit run over a few units around the point."""
        e = 3.0
        hs = [self.height(wx + dx, wz + dz) for dx, dz in ((e, 0), (-e, 0), (0, e), (0, -e))]
        if None in hs:
            return None
        return math.hypot(hs[0] - hs[1], hs[2] - hs[3]) / (2 * e)


def flight_lines():
    """Every shipped mission's path (start, rings in order, then the pad or carrier), and the tutorial's."""
    lines = [TUTORIAL_PATH]
    for n in range(1, COUNT + 1):
        m = load(n)
        path = [tuple(m["start"]["position"])] + [tuple(r["position"]) for r in m.get("rings", [])]
        if "pad" in m:
            path.append(tuple(m["pad"]["position"]))
        if "carrier" in m:
            path += [tuple(p) for p in m["carrier"]["approach"]]
        lines.append(path)
    return lines


def clear_of(lines, x, z, top, margin=45.0, headroom=30.0):
    """False where a flight line passes within `margin` units across and less than `headroom` above."""
    for path in lines:
        for a, b in zip(path, path[1:]):
            ax, ay, az = a
            bx, by, bz = b
            dx, dz = bx - ax, bz - az
            length2 = dx * dx + dz * dz
            t = 0.0 if length2 == 0 else min(max(((x - ax) * dx + (z - az) * dz) / length2, 0.0), 1.0)
            px, pz = ax + dx * t, az + dz * t
            if math.hypot(x - px, z - pz) < margin and ay + (by - ay) * t < top + headroom:
                return False
    return True


# Per kind: mesh, height at scale 1 (for the headroom), scale range, how deep it sits.
KINDS = {
    "pine": ("mesh:prop_pine", 11.0, (0.8, 1.35), 0.3),
    "tree": ("mesh:prop_tree", 9.5, (0.8, 1.3), 0.3),
    "rock": ("mesh:prop_rock", 3.0, (0.7, 1.8), 0.6),
    "house": ("mesh:prop_house", 5.4, (0.9, 1.15), 0.15),
}


def scatter(ground, lines, seed=11):
    rng = random.Random(seed)
    placed = {kind: [] for kind in KINDS}

    def put(kind, x, z, heading=None):
        mesh, height, (lo, hi), sink = KINDS[kind]
        scale = rng.uniform(lo, hi)
        h = ground.height(x, z)
        if h is None or not clear_of(lines, x, z, h + height * scale):
            return False
        placed[kind].append([round(x, 2), round(h - sink * scale, 2), round(z, 2),
                             round(rng.uniform(0, 360) if heading is None else heading, 1), round(scale, 2)])
        return True

    # Trees in groves: candidates on a jittered grid, kept where a slow noise says forest.
    step = 20.0
    x = ORIGIN[0] + 20
    while x < -ORIGIN[0] - 20:
        z = ORIGIN[1] + 20
        while z < -ORIGIN[1] - 20:
            px, pz = x + rng.uniform(-7, 7), z + rng.uniform(-7, 7)
            h, s = ground.height(px, pz), ground.slope(px, pz)
            if h is not None and h > 3.5 and s is not None and s < 0.35:
                grove = _value_noise(0x7EE5, px / 90.0, pz / 90.0)
                if grove > 0.55 and rng.random() < 0.8:
                    put("pine" if h > 28 or rng.random() < 0.35 else "tree", px, pz)
                elif s > 0.12 and rng.random() < 0.12:
                    put("rock", px, pz)
                elif h < 6 and rng.random() < 0.05:
                    put("rock", px, pz)
            z += step
        x += step
    # Houses on the flattest land near the landing pads, facing them.
    for n in range(1, COUNT + 1):
        pad = load(n).get("pad")
        if pad:
            village(ground, put, rng, pad["position"])
    for kind in placed:
        rng.shuffle(placed[kind])
    return placed


def village(ground, put, rng, pad):
    """A handful of houses on the flat ground closest to a pad (which may stand out at sea)."""
    best = None
    for r in range(40, 520, 10):
        for k in range(24):
            a = 2 * math.pi * k / 24
            x, z = pad[0] + r * math.cos(a), pad[2] + r * math.sin(a)
            h, s = ground.height(x, z), ground.slope(x, z)
            if h is not None and 4 < h < 40 and s is not None and s < 0.2:
                score = r + 600 * s
                if best is None or score < best[0]:
                    best = (score, x, z)
    if not best:
        return
    _, cx, cz = best
    facing = math.degrees(math.atan2(pad[0] - cx, pad[2] - cz))
    houses = 0
    for attempt in range(60):
        if houses == 8:
            break
        x, z = cx + rng.uniform(-45, 45), cz + rng.uniform(-45, 45)
        s = ground.slope(x, z)
        h = ground.height(x, z)
        if s is None or s > 0.22 or h is None or h < 3:
            continue
        if put("house", x, z, round(facing + rng.choice((0, 90, 180, 270)) + rng.uniform(-8, 8), 1)):
            houses += 1


def props():
    ground = Ground()
    placed = scatter(ground, flight_lines())
    kids = []
    for kind, (mesh, _, _, _) in KINDS.items():
        kids.append(obj(kind.capitalize() + "s", comps=[comp(
            "MeshInstances", mesh=mesh, far_mesh=mesh + "_far", texture="tex:props", color=[1, 1, 1, 1],
            specular=0.15 if kind == "house" else 0, placements=placed[kind], low_share=0.4)]))
    return obj("Props", children=kids)


if __name__ == "__main__":
    for kind, places in scatter(Ground(), flight_lines()).items():
        print(kind, len(places))
