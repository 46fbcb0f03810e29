"""The one look of the menus and the in-level dialogs: colours, type sizes and the sliced textures.

Every generator builds its buttons and panels from these, and menu.py writes the menu templates with
them, so a page added anywhere (a settings page, a dialog) looks like the rest. Button captions and
titles are upper case; body text is sentence case."""

ORANGE = [1.0, 0.64, 0.18, 1]   # the main action of a page
BLUE = [0.32, 0.52, 0.82, 1]    # other actions
GREEN = [0.35, 0.85, 0.45, 1]   # buy, play a card
RED = [0.9, 0.35, 0.3, 1]       # leave, quit
GOLD = [1, 0.82, 0.3, 1]        # titles, cash
DARK = [0.12, 0.1, 0.16, 1]     # captions on light buttons
WHITE = [1, 1, 1, 1]
TEXT = [0.92, 0.94, 1, 1]       # body text
TRACK = [0.1, 0.13, 0.2, 1]     # bars' tracks

# Caption colour for each button colour.
CAPTION = {tuple(ORANGE): DARK, tuple(GREEN): DARK, tuple(BLUE): WHITE, tuple(RED): WHITE}

TITLE_SIZE = 44
BUTTON_SIZE = 28

# Nine-slice textures: the texture pixels at each side (left, bottom, right, top) kept unstretched.
BUTTON = {"texture": "tex:button", "pressed_texture": "tex:button_pressed",
          "disabled_texture": "tex:button_disabled", "border": [24, 24, 24, 24]}
PANEL = {"texture": "tex:panel", "border": [40, 40, 40, 40]}
# The pressed and disabled textures show the states; the button's own tints stay light.
BUTTON_STATES = {"pressed_color": [1, 1, 1, 1], "disabled_color": [1, 1, 1, 0.6]}
PANEL_COLOR = [1, 1, 1, 0.96]


def caption_for(color):
    return CAPTION.get(tuple(color), WHITE)


def button_image(color=ORANGE, **more):
    """The UiImage fields of a button of this colour."""
    return dict(BUTTON, color=list(color), **more)


def panel_image(color=PANEL_COLOR, **more):
    return dict(PANEL, color=list(color), **more)


def bar_image(color=TRACK, **more):
    """A rounded bar (tracks, fills, badges): the button shape without its states, corners shrunk to fit."""
    return dict(texture="tex:button", border=[24, 24, 24, 24], color=list(color), **more)


def slicing(texture):
    """The border of a sliced texture (any image showing it keeps its corners), else nothing."""
    for sliced in (BUTTON, PANEL):
        if texture == sliced["texture"]:
            return {"border": sliced["border"]}
    return {}
