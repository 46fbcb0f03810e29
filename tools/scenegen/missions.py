"""The ten mission layouts: rings along gentle paths sized for about 30 units per second."""
import math

# Each mission: start position, start heading, the ring path as (segment length, turn, climb), and
# extras. The rings' counts match the mission table's labels: 1, 3, 3, 5, 5, 6, 9, 10, 7, 10.
MISSIONS = [
    dict(start=(0, 110, -60), heading=0, path=[(260, 0, 0)], arrows=True),
    dict(start=(-320, 110, 120), heading=90, path=[(230, 0, 0), (230, 20, 10), (230, 25, 0)]),
    dict(start=(320, 120, 260), heading=-90, path=[(240, -20, -10), (240, -30, 0), (240, -20, 10)]),
    dict(start=(-250, 120, -120), heading=40, path=[(210, 0, 0), (210, 20, 5), (210, 25, 5), (210, 20, -5),
                                                    (210, 15, 0)]),
    dict(start=(150, 100, -320), heading=0, path=[(200, 0, 0), (200, -20, 5), (200, -20, 0), (200, -25, 5),
                                                  (200, -20, 0)], balloons=True),
    dict(start=(-350, 120, 300), heading=90, path=[(200, 0, 0), (200, 10, -5), (200, 10, -5), (200, 0, -10),
                                                   (200, 0, -10)], landing=True),
    dict(start=(-380, 120, -150), heading=60, path=[(190, 0, 0), (190, 20, 5), (190, 25, 0), (190, 25, 5),
                                                    (190, 20, 0), (190, 25, -5), (190, 25, 0), (190, 20, 5),
                                                    (190, 20, 0)], balloons=True, fuel=4),
    dict(start=(380, 130, -250), heading=-20, path=[(190, 0, 0), (190, -20, 5), (190, -20, 0), (190, -25, -5),
                                                    (190, -20, 0), (190, -20, 5), (190, -25, 0), (190, -20, -5),
                                                    (190, -20, 0), (190, -15, 0)], fuel=5),
    dict(start=(-300, 120, 0), heading=90, path=[(180, 0, 0), (180, 15, 0), (180, 15, 0), (180, 15, -5),
                                                 (180, 15, -5), (180, 0, -10), (260, 0, 10)], pad=5),
    dict(start=(0, 130, 380), heading=180, path=[(200, 0, 0), (200, 25, 5), (200, 25, 0), (200, 25, -5),
                                                 (200, 25, 0), (200, 25, 5), (200, 25, 0), (200, 20, 0),
                                                 (200, 20, -5), (200, 20, 0)], fuel=5),
]
RING_LABELS = ["/ 01", "/ 03", "/ 03", "/ 05", "/ 05", "/ 06", "/ 09", "/ 10", "/ 07", "/ 10"]


def ring_path(start, heading, path):
    """Ring positions and headings: each segment turns first, then runs straight and climbs."""
    x, y, z = start
    h = heading
    out = []
    for length, turn, climb in path:
        h += turn
        x += length * math.sin(math.radians(h))
        z += length * math.cos(math.radians(h))
        y += climb
        out.append(((x, y, z), h))
    return out
