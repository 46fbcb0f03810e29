"""The ten shipped missions: their layouts live in scenes/missions/mission-NN.json, which the game reads
when the gameplay scene loads. The generator places each file and writes the start markers from it."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
COUNT = 10


def mission_file(n):
    return "scenes/missions/mission-%02d.json" % n


def load(n):
    with open(os.path.join(ROOT, mission_file(n))) as f:
        return json.load(f)


def layout_placement(n):
    return {"generate": "mission_layout", "file": mission_file(n), "number": n}
