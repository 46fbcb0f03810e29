"""Gives scenes/templates/objective_level.json (the objective levels' HUD and dialogs) the menus' look
from style.py: sliced buttons with pressed and disabled looks, the dark panel, gold upper-case titles
and upper-case captions. It changes only looks; layout, names, bindings and the "Engine ON/OFF"
control's caption stay. Run again after a style change; it rewrites the file in place."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import style

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
PATH = os.path.join(ROOT, "scenes", "templates", "objective_level.json")

PRIMARY = {"Start", "Resume", "Hangar"}           # the page's main action
CONTROLS = {"Left", "Right", "Climb", "Dive", "Engine ON/OFF"}  # flown with, like the ring missions' HUD
CONTROL_COLOR = [0.2, 0.2, 0.25, 0.8]
# The control's name as the controller knows it, and the loading text of every loader.
KEEP_CASE = {"Engine ON/OFF", "Loading..."}
TITLES = {"Title"}


def fields(o, type_):
    for c in o.get("components", []):
        if c["type"] == type_:
            return c.setdefault("fields", {})
    return None


def caption(o):
    for child in o.get("children", []):
        f = fields(child, "Text")
        if f is not None:
            return f
    return None


def restyle(o):
    image, button, text = fields(o, "UiImage"), fields(o, "Button"), fields(o, "Text")
    if image is not None and button is not None and image.get("texture") == "tex:button":
        color = CONTROL_COLOR if o["name"] in CONTROLS else style.ORANGE if o["name"] in PRIMARY else style.BLUE
        keep = {k: v for k, v in image.items() if k not in ("texture", "color")}
        image.clear()
        image.update(style.button_image(color, **keep))
        button.update(style.BUTTON_STATES)
        label = caption(o)
        if label is not None:
            label["color"] = style.caption_for(color) if o["name"] not in CONTROLS else style.WHITE
    elif image is not None and image.get("texture") == "tex:panel":
        keep = {k: v for k, v in image.items() if k not in ("texture", "color", "border")}
        image.clear()
        image.update(style.panel_image(**keep))
    if text is not None and len(text.get("text", "")) > 1 and text["text"] not in KEEP_CASE:
        text["text"] = text["text"].upper() if "\n" not in text["text"] else text["text"]
        if o["name"] in TITLES:
            text["color"] = list(style.GOLD)
    for child in o.get("children", []):
        restyle(child)


with open(PATH) as f:
    lines = f.read().split("\n")
banner = [line for line in lines if line.startswith("//")]
scene = json.loads("\n".join(line for line in lines if not line.startswith("//")))
for root in scene["objects"]:
    restyle(root)
with open(PATH, "w") as f:
    f.write("\n".join(banner) + "\n")
    json.dump(scene, f, indent=1)
    f.write("\n")
