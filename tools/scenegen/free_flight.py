"""Generates scenes/free-flight.json (build index 8): the island, the aircraft and the HUD with no clock,
no mission and no pay, and the ring recorder's buttons."""
import copy
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from common import button, call, label, obj, comp, write
from custom_missions import add_to_free_flight
from gameplay import SCENES, aircraft, hud, loader, managers, world

# The mission HUD's parts that free flight has no use for: no score, no rings to count, no clock, no fuel.
DROPPED = {"Score", "Rings", "Timer", "FuelGauge", "FuelWarning", "Pause"}


def recorder_hud():
    tree = copy.deepcopy(hud(False))
    panel = tree["children"][0]
    panel.pop("active", None)
    widgets = [w for w in panel["children"] if w["name"] not in DROPPED]
    # Narrow enough that the row and MENU keep apart on a portrait screen (about 650 units across).
    size = (90, 60)
    widgets += [
        button("DropRing", "RING", (0, 1), (55, -40), size, [call("manager", "dropRing")], font=22),
        button("DropPad", "PAD", (0, 1), (155, -40), size, [call("manager", "dropPad")], font=22),
        button("DropFuel", "FUEL", (0, 1), (255, -40), size, [call("manager", "dropFuel")], font=22),
        button("Save", "SAVE", (0, 1), (355, -40), size, [call("manager", "save")], font=22,
               color=(0.2, 0.65, 0.35, 0.95)),
        button("Menu", "MENU", (1, 1), (-55, -40), size, [call("manager", "menu")], font=22),
        label("RecorderStatus", "R ring  P pad  F fuel  F5 save", (0, 1), (255, -100), (480, 40), 24,
              "middle_left", id="recorder_status"),
    ]
    panel["children"] = widgets
    return tree


def flying_world():
    """The mission world with the stick shown from the start: no intro hands it over here."""
    objects = world(False)
    for o in objects:
        if o["name"] == "Joystick":
            o.pop("active", None)
    return objects


def free_flight():
    sound_manager = [o for o in managers(False, []) if o["name"] == "SoundManager"]
    objects = [
        obj("FreeFlight", id="manager", comps=[
            comp("FreeFlightManager", plane="#player", planes=["#plane0", "#plane1", "#plane2"]),
            comp("RingRecorder", plane="#player", marks="#marks", status="#recorder_status")]),
        obj("RecordedMarks", id="marks"),
    ] + sound_manager + flying_world() + [aircraft(False), recorder_hud()] + loader()
    objects = add_to_free_flight(objects)
    write(os.path.join(SCENES, "free-flight.json"), "Free flight: the island with no clock, and the ring recorder.",
          objects)


if __name__ == "__main__":
    free_flight()
