"""Generates scenes/splash.json: the app's first scene, loading the main menu with a progress bar."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from common import canvas, comp, image, label, obj, rect, write

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")

objects = [
    obj("Camera", comps=[comp("Camera", clear_flag="solid_color", clear_color=[0.03, 0.06, 0.14, 1])]),
    {"use": "scenes/templates/ad_manager.json", "name": "AdManager"},
    canvas("Splash", children=[
        label("Title", "RINGFLIGHT", (0.5, 0.5), (0, 120), (900, 140), 110, color=(1, 0.82, 0.2, 1)),
        label("Tagline", "pass the rings, beat the clock", (0.5, 0.5), (0, 30), (900, 50), 34),
        obj("Bar", id="bar", comps=[
            rect((0.5, 0.5), None, (0, -120), (700, 24)), image("tex:panel", (1, 1, 1, 0.3)),
            comp("Slider", min_value=0, max_value=1, value=0, interactable=False, fill_rect="#bar_fill")],
            children=[obj("Fill", id="bar_fill", comps=[
                comp("UiRect", anchor_min=[0, 0], anchor_max=[1, 1], pivot=[0, 0.5], size_delta=[0, 0]),
                image("tex:white", (1, 0.8, 0.2, 1), raycast=False)])]),
        label("LoadingText", "Loading.", (0.5, 0.5), (0, -180), (400, 60), 40, id="loading_text"),
    ]),
    obj("Loader", comps=[comp("SplashManager", loadingSlider="#bar", loadingText="#loading_text",
                              ifHaveLoadingText=True)]),
]
write(os.path.join(ROOT, "scenes", "splash.json"), "The splash scene: loads the main menu in the background.",
      objects)
