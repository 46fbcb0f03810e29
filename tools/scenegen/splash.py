"""Generates scenes/splash.json: the app's first scene, loading the main menu with a progress bar."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from common import comp, image, label, obj, write
from gameplay import loader_canvas
import style

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")

# The loader is the splash itself: its bar and text sit under it, so they survive the change with it.
loader = loader_canvas(active=True)
loader["children"][0]["components"][1] = image("tex:white", (0.03, 0.06, 0.14, 1))
# In a window the splash stays at least a second (a tap skips it); headless runs load at once.
loader["components"][1]["fields"]["minimumShowTime"] = 1
loader["children"][1:1] = [
    label("Title", "RINGFLIGHT", (0.5, 0.5), (0, 130), (900, 140), 110, color=style.GOLD),
    label("Tagline", "Pass the rings, beat the clock", (0.5, 0.5), (0, 44), (900, 50), 32, color=style.TEXT)]
objects = [
    obj("Camera", comps=[comp("Camera", clear_flag="solid_color", clear_color=[0.03, 0.06, 0.14, 1])]),
    {"use": "scenes/templates/ad_manager.json", "name": "AdManager"},
    loader,
]
write(os.path.join(ROOT, "scenes", "splash.json"), "The splash scene: loads the main menu in the background.",
      objects)
