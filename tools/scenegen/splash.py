"""Generates scenes/splash.json: the app's first scene, loading the main menu with a progress bar."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from common import button, call, canvas, comp, image, label, obj, panel, write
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
# After a run the game was stopped in, the splash asks before it loads anything; hidden otherwise.
resume = canvas("ResumeOffer", sort_order=21, above_gui_pass=True, id="resume", children=[
    panel("Panel", (0.5, 0.5), (0, -130), (620, 250), id="resume_panel", active=False, children=[
        label("Question", "Resume mission 1?", (0.5, 0.5), (0, 55), (580, 60), 40, id="resume_question",
              color=style.GOLD),
        button("Yes", "YES", (0.5, 0.5), (-120, -50), (200, 70), [call("resume", "onYesClick")],
               color=style.ORANGE),
        button("No", "NO", (0.5, 0.5), (120, -50), (200, 70), [call("resume", "onNoClick")])])])
resume["components"].append(comp("ResumeOffer", panel="#resume_panel", question="#resume_question",
                                 loader="#loader"))
objects = [
    obj("Camera", comps=[comp("Camera", clear_flag="solid_color", clear_color=[0.03, 0.06, 0.14, 1])]),
    {"use": "scenes/templates/ad_manager.json", "name": "AdManager"},
    loader,
    resume,
]
write(os.path.join(ROOT, "scenes", "splash.json"), "The splash scene: loads the main menu in the background.",
      objects)
