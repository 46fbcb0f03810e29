"""The aircraft templates: one per aircraft, placed by the hangar and by both flying scenes alike.

The meshes are built in code (src/content/aircraft_*.cpp); each part's mesh is made in the frame of
the object that carries it here, so the frames below repeat the designs' numbers: the wing root and
dihedral, each control surface's hinge origin, the tail, the propeller."""
import os

from common import comp, obj, write_template

WHITE = [1, 1, 1, 1]
# Degrees of deflection at full stick (x right, y up): ailerons lift the trailing edge on the side
# the stick points to, the elevator lifts it as the stick comes back (nose up), the rudder swings
# its trailing edge towards the turn.
AILERON, ELEVATOR, RUDDER = 18, 20, 22

# name, wing root, dihedral, hinge origin of each wing's aileron (wing space), tail, elevator hinge z,
# rudder (height, hinge z), propeller, blur radius, blur tint
AIRCRAFT = (
    ("trainer", [0, 1.38, 0], 1.5, [[3.6, 0, -0.2]], [0, 0.55, -4.75], -0.3, (0.25, -0.35), [0, -0.15, 4.3],
     1.5, [1, 1, 1, 0.45]),
    ("biplane", [0, -0.5, 0], 3.0, [[2.3, 0, 0.1], [2.6, 2.25, 0.7]], [0, 0.38, -4.1], -0.2, (0.2, -0.2),
     [0, 0.05, 3.85], 1.5, [1, 0.85, 0.7, 0.45]),
    ("racer", [0, -0.38, 0], 2.5, [[1.4, 0, -0.4]], [0, 0.3, -4.3], -0.2, (0.2, -0.15), [0, 0, 4.15],
     1.55, [1, 1, 1, 0.45]),
)


def paint(name, mesh, specular=0.5):
    return comp("MeshRenderer", mesh="mesh:%s_%s" % (name, mesh), texture="tex:livery_" + name, color=WHITE,
                specular=specular)


def surface(name, mesh, pos, deflection, euler=None):
    return obj(name, pos=pos, euler=euler, comps=[paint(*mesh), comp("ControlSurface", deflection=deflection)])


def wing(name, side, root, dihedral, ailerons):
    s = 1 if side == "r" else -1
    kids = [surface(("Aileron" if i == 0 else "UpperAileron") + side.upper(),
                    (name, ("aileron_" if i == 0 else "upper_aileron_") + side), [s * x, y, z], [s * AILERON, 0])
            for i, (x, y, z) in enumerate(ailerons)]
    # The wings and the tail carry bodies of their own (without colliders): they fall apart in a crash.
    return obj("Wing" + side.upper(), pos=[s * root[0], root[1], root[2]], euler=[0, 0, s * dihedral],
               comps=[paint(name, "wing_" + side), comp("RigidBody", use_gravity=False)], children=kids)


def aircraft(i, name, root, dihedral, ailerons, tail, elevator, rudder, propeller, blur, tint):
    return obj("Plane%d" % i, id="plane", active=False, children=[
        obj("Fuselage", comps=[paint(name, "body", 0.6)]),
        wing(name, "l", root, dihedral, ailerons),
        wing(name, "r", root, dihedral, ailerons),
        obj("Tail", pos=tail, comps=[paint(name, "tail"), comp("RigidBody", use_gravity=False)], children=[
            surface("Elevator", (name, "elevator"), [0, 0, elevator], [0, -ELEVATOR]),
            # Banked upright: its hinge, the local x axis, stands along the fin.
            surface("Rudder", (name, "rudder"), [0, rudder[0], rudder[1]], [-RUDDER, 0], euler=[0, 0, 90]),
        ]),
        obj("Propeller", pos=propeller, comps=[
            paint(name, "spinner", 0.7), comp("RotateProperller", speed=25),
            comp("PropellerBlur", blades="#blades", disc="#blur")], children=[
            obj("Blades", id="blades", comps=[paint(name, "blades", 0.3)]),
            obj("Blur", id="blur", scale=blur, comps=[comp(
                "MeshRenderer", enabled=False, mesh="mesh:propeller_disc", texture="tex:propeller_blur", color=tint,
                lit=False, transparent=True)]),
        ]),
    ])


def still(tree):
    """A template's model with nothing but its paint: no bodies, no moving surfaces, the propeller stopped
    (its blur disc dropped) and no ids, so that copies sit beside the templates in one scene."""
    kept = [c for c in tree.get("components", []) if c["type"] == "MeshRenderer"]
    out = {k: v for k, v in tree.items() if k not in ("id", "components", "children")}
    if kept:
        out["components"] = kept
    kids = [still(c) for c in tree.get("children", []) if c["name"] != "Blur"]
    if kids:
        out["children"] = kids
    return out


def still_models():
    """One still copy of each aircraft, in the templates' order, hidden until one is chosen."""
    return [dict(still(aircraft(i, *design)), id="still%d" % i) for i, design in enumerate(AIRCRAFT)]


def write_aircraft_templates(folder):
    for i, design in enumerate(AIRCRAFT):
        write_template(os.path.join(folder, "plane%d.json" % i),
                       "Aircraft %d, the %s: the hangar's and the flown one." % (i, design[0]), aircraft(i, *design))
