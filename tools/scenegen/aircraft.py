"""The aircraft templates: one per aircraft, placed by the hangar and by both flying scenes alike."""
import os

from common import comp, obj, write_template

# Per aircraft: fuselage and tail colour, wing colour, wing span factor.
AIRCRAFT = (([0.96, 0.96, 0.92, 1], [0.95, 0.75, 0.2, 1], 1.0),
            ([0.85, 0.2, 0.18, 1], [0.95, 0.95, 0.95, 1], 1.15),
            ([0.18, 0.3, 0.62, 1], [0.9, 0.9, 0.95, 1], 1.3))


def write_aircraft_templates(folder):
    for i, (body, wing, span) in enumerate(AIRCRAFT):
        # The wings and the tail carry bodies of their own (without colliders): they fall apart in a crash.
        write_template(os.path.join(folder, "plane%d.json" % i), "Aircraft %d: the hangar's and the flown one." % i, obj(
            "Plane%d" % i, id="plane", active=False,
            children=[
                obj("Fuselage", comps=[comp("MeshRenderer", mesh="mesh:fuselage", color=body, specular=0.6)], scale=[2, 2, 2.4]),
                obj("WingL", pos=[-2.4 * span, 0, 0.6], scale=[2.4 * span, 1.5, 1.5],
                    comps=[comp("MeshRenderer", mesh="mesh:wing", color=wing, specular=0.5), comp("RigidBody", use_gravity=False)]),
                obj("WingR", pos=[2.4 * span, 0, 0.6], scale=[2.4 * span, 1.5, 1.5],
                    comps=[comp("MeshRenderer", mesh="mesh:wing", color=wing, specular=0.5), comp("RigidBody", use_gravity=False)]),
                obj("Tail", pos=[0, 0.8, -3.6], scale=1.6,
                    comps=[comp("MeshRenderer", mesh="mesh:tail", color=body, specular=0.5), comp("RigidBody", use_gravity=False)]),
                obj("Propeller", pos=[0, 0, 3.4], scale=1.8,
                    comps=[comp("MeshRenderer", mesh="mesh:propeller", color=[0.15, 0.15, 0.15, 1]),
                           comp("RotateProperller", speed=25)]),
            ]))
