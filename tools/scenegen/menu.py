"""Generates scenes/menu.json: the main menu with settings, hangar, level selection and the carousel."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from free_flight_menu import menu_entry

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
T = "scenes/templates/menu/"

def rect(pos=(0, 0), size=(100, 100), amin=None, amax=None, pivot=None):
    f = {"anchored_position": list(pos), "size_delta": list(size)}
    if amin: f["anchor_min"] = list(amin)
    if amax: f["anchor_max"] = list(amax)
    if pivot: f["pivot"] = list(pivot)
    return {"type": "UiRect", "fields": f}

def full():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))

def image(color, tex=None, ray=True, **extra):
    f = {"color": color}
    if tex: f["texture"] = tex
    if not ray: f["raycast_target"] = False
    f.update(extra)
    return {"type": "UiImage", "fields": f}

def text(t, size=28, color=(0.92, 0.94, 1, 1), align="middle_center"):
    return {"type": "Text", "fields": {"text": t, "font_size": size, "alignment": align, "color": list(color)}}

def obj(name, comps=None, children=None, id=None, active=True, **kw):
    o = {}
    if id: o["id"] = id
    o["name"] = name
    if not active: o["active"] = False
    o.update(kw)
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o

def call(method, *args, target="#menu"):
    b = {"target": target, "call": method}
    if args: b["args"] = list(args)
    return b

ORANGE = [1.0, 0.64, 0.18, 1]
BLUE = [0.32, 0.52, 0.82, 1]
GREEN = [0.35, 0.85, 0.45, 1]
RED = [0.9, 0.35, 0.3, 1]
GOLD = [1, 0.82, 0.3, 1]
DARK = [0.12, 0.1, 0.16, 1]
WHITE = [1, 1, 1, 1]

def button(name, label, pos, on_click, size=(300, 64), color=ORANGE, label_color=DARK, font=30, id=None, **kw):
    s = {"UiRect.anchored_position": list(pos), "UiRect.size_delta": list(size), "UiImage.color": color,
         "Button.on_click": on_click, "Label:Text.text": label, "Label:Text.font_size": font,
         "Label:Text.color": label_color}
    o = {"use": T + "button.json", "name": name, "set": s}
    if id: o = {"id": id, **o}
    o.update(kw)
    return o

def label(name, t, pos, size=(500, 40), font=28, color=(0.92, 0.94, 1, 1), align="middle_center", id=None, **kw):
    o = {"use": T + "label.json", "name": name,
         "set": {"UiRect.anchored_position": list(pos), "UiRect.size_delta": list(size), "Text.text": t,
                 "Text.font_size": font, "Text.color": list(color), "Text.alignment": align}}
    if id: o = {"id": id, **o}
    o.update(kw)
    return o

def panel(name, title, pos, size, children, id=None, active=True, title_size=44, components=None):
    o = {"use": T + "panel.json", "name": name,
         "set": {"UiRect.anchored_position": list(pos), "UiRect.size_delta": list(size),
                 "Title:Text.text": title, "Title:Text.font_size": title_size},
         "children": children}
    if id: o = {"id": id, **o}
    if not active: o["active"] = False
    if components: o["components"] = components
    return o

# ---------------------------------------------------------------- welcome panel
claim = panel("ClaimPanel", "WELCOME, PILOT!", (0, 0), (640, 380), [
    label("Gift", "Every pilot starts with a gift.", (0, 50), (560, 40), 28),
    label("Amount", "$ 200", (0, -10), (560, 70), 64, GOLD),
    button("ClaimButton", "CLAIM BONUS", (0, -120), [call("claim_cash")], (320, 70)),
], id="claim")

# ---------------------------------------------------------------- main page
small = dict(size=(170, 52), color=BLUE, label_color=WHITE, font=22)
main = obj("MainMenu", [full()], id="main", active=False, children=[
    label("Title", "RINGFLIGHT", (0, 250), (900, 110), 96, GOLD),
    label("Subtitle", "Fly through the rings before the clock runs out", (0, 180), (900, 40), 26),
    button("PlayButton", "PLAY", (0, 80), [call("Play")], (320, 72), font=34),
    button("TutorialButton", "TUTORIAL", (0, 0), [call("tutorial_level")]),
    button("ChallengesButton", "CHALLENGES", (0, -76), [call("apply", target="#to_challenges")], id="to_challenges",
           components=[{"type": "PageSwitch", "fields": {"show": ["#challenges"], "hide": ["#main"]}}]),
    button("SettingsButton", "SETTINGS", (0, -152), [call("Setting")]),
    button("ExitButton", "EXIT", (0, -228), [call("Exit")], color=RED, label_color=WHITE),
    button("ShareButton", "SHARE", (-530, -310), [call("Share")], **small),
    button("RateButton", "RATE US", (-345, -310), [call("Rateus")], **small),
    button("PrivacyButton", "PRIVACY", (-160, -310), [call("privicypolicy")], **small),
    menu_entry(button, small),
    panel("MoreGames", "MORE GAMES", (470, -250), (300, 170), title_size=26, children=[
        button("HarbourHopper", "Harbour Hopper", (0, -25), [call("OpenUrl",
               "https://play.google.com/store/apps/details?id=com.ringflight.harbourhopper", target="#more_games")],
               (250, 56), GREEN, DARK, 24, id="promo1", active=False),
        button("CanyonDrift", "Canyon Drift", (0, -25), [call("OpenUrl",
               "https://play.google.com/store/apps/details?id=com.ringflight.canyondrift", target="#more_games")],
               (250, 56), GREEN, DARK, 24, id="promo2", active=False),
        button("AllGames", "All our games", (0, -25), [call("OpenUrl",
               "https://play.google.com/store/apps/dev?id=5700313618786177705", target="#more_games")],
               (250, 56), GREEN, DARK, 24, id="promo3", active=False),
    ], id="more_games",
       components=[{"type": "Ads", "fields": {"buttons": ["#promo1", "#promo2", "#promo3"]}}]),
])

# ---------------------------------------------------------------- settings
def switch(name, y, on_tex, off_tex, method, on_id, off_id):
    return [
        label(name + "Label", name.upper(), (-110, y), (220, 50), 32, align="middle_left"),
        button(name + "Switch", "", (150, y), [call(method)], (96, 80), BLUE, children=[
            obj("On", [rect((0, 0), (64, 64)), image(WHITE, on_tex, ray=False)], id=on_id),
            obj("Off", [rect((0, 0), (64, 64)), image([1, 0.55, 0.5, 1], off_tex, ray=False)], id=off_id,
                active=False),
        ]),
    ]

settings = panel("SettingsPanel", "SETTINGS", (0, 0), (560, 420), id="settings", active=False, children=
    switch("Sound", 70, "tex:icon_sound_on", "tex:icon_sound_off", "switchSoundStatus", "sound_on", "sound_off") +
    switch("Music", -40, "tex:icon_music_on", "tex:icon_music_off", "switchMusicStatus", "music_on", "music_off") +
    [button("BackButton", "BACK", (0, -150), [call("BackSettings")], (240, 64), BLUE, WHITE)])

quit_dialog = panel("QuitOptions", "QUIT RINGFLIGHT?", (0, 0), (600, 320), id="quit", active=False, children=[
    label("Question", "Do you really want to leave?", (0, 20), (540, 40), 28),
    button("YesButton", "YES", (-130, -90), [call("Yes")], (200, 64), RED, WHITE),
    button("NoButton", "NO", (130, -90), [call("No")], (200, 64)),
])

# ---------------------------------------------------------------- hangar
def stat(name, y, id):
    return {"use": T + "stat_bar.json", "id": id, "name": name,
            "set": {"UiRect.anchored_position": [0, y], "Name:Text.text": name.upper()}}

hangar = obj("PlaneSelection", [full()], id="hangar", active=False, children=[
    label("Title", "HANGAR", (-440, 300), (360, 70), 56, GOLD, "middle_left"),
    obj("CashBox", [rect((500, 300), (240, 64)), image(WHITE, "tex:panel")], children=[
        obj("Cash", [full(), text("$ 0", 34, GOLD)], id="cash"),
    ]),
    button("PreviousButton", "<", (-600, 20), [call("planeselection", 0)], (84, 96), BLUE, WHITE, 48),
    button("NextButton", ">", (80, 20), [call("planeselection", 1)], (84, 96), BLUE, WHITE, 48),
    panel("Stats", "PERFORMANCE", (440, 10), (380, 440), title_size=32, children=[
        stat("Speed", 110, "speed"),
        stat("Handling", 40, "handling"),
        stat("Acceleration", -30, "acceleration"),
        label("Owned", "OWNED", (0, -120), (320, 60), 30, GREEN),
        obj("BuyPriceBg", [rect((0, -120), (320, 60)), image([0.1, 0.13, 0.2, 1], "tex:button")], id="price_bg",
            active=False, children=[
            label("PriceLabel", "PRICE", (-80, 0), (140, 40), 24, align="middle_left"),
            obj("Price", [rect((60, 0), (160, 50)), text("0", 32, GOLD, "middle_right")], id="price"),
        ]),
        button("BuyButton", "BUY", (0, -185), [call("buyVehicle")], (200, 56), GREEN, DARK, 28, id="buy",
               active=False),
    ]),
    button("SelectButton", "SELECT", (440, -280), [call("planeselection", 2)], (300, 68), font=32),
    button("BackButton", "BACK", (-540, -300), [call("planeselection", 3)], (200, 60), BLUE, WHITE),
    obj("MessageBox", [rect((-210, -195), (980, 90)), image([0.85, 0.3, 0.25, 0.96], "tex:button")], id="message_box", active=False,
        children=[obj("Message", [rect((0, 0), (950, 80)), text("", 21, WHITE)], id="message")]),
])

# ---------------------------------------------------------------- level selection
names = ["First Flight", "Harbour Rings", "Coastal Run", "Hill Hopper", "Balloon Hunt",
         "Valley Pass", "Ridge Racer", "Storm Front", "Island Loop", "Grand Tour"]
card_colors = [[0.3, 0.55, 0.9, 1], [0.25, 0.7, 0.75, 1], [0.35, 0.75, 0.45, 1], [0.6, 0.75, 0.3, 1],
               [0.9, 0.7, 0.25, 1], [0.95, 0.55, 0.25, 1], [0.9, 0.4, 0.35, 1], [0.8, 0.35, 0.55, 1],
               [0.6, 0.4, 0.8, 1], [0.45, 0.45, 0.85, 1]]
SPACING = 250
cards = []
for i in range(10):
    c = {"use": T + "level_card.json", "id": "level%d" % (i + 1), "name": "Mission%d" % (i + 1),
         "set": {"UiRect.anchored_position": [140 + SPACING * i, 0], "UiImage.color": card_colors[i],
                 "Button.on_click": [call("levelselection", i)], "Number:Text.text": str(i + 1),
                 "Name:Text.text": names[i]}}
    if i > 0:
        c["children"] = [{"use": T + "lock.json", "id": "lock%d" % (i + 1), "name": "Lock"}]
    cards.append(c)
content_width = 140 + SPACING * 9 + 140
levels = obj("LevelSelection", [full()], id="levels", active=False, children=[
    label("Title", "SELECT MISSION", (0, 300), (800, 70), 56, GOLD),
    obj("LevelList", [rect((0, 20), (1280, 330)), image([0, 0, 0, 0]),
                      {"type": "ScrollView", "fields": {"content": "#level_content", "vertical": False,
                                                        "horizontal_scrollbar": "#level_bar"}}],
        children=[obj("Content", [rect((0, 0), (content_width, 320), (0, 0.5), (0, 0.5), (0, 0.5))],
                      id="level_content", children=cards)]),
    button("Decrement", "<", (-420, -215), [{"call": "Decrement"}], (72, 60), BLUE, WHITE, 40, id="dec",
           components=[{"type": "ScrollbarIncrementer", "fields": {"Target": "#level_bar", "TheOtherButton": "#inc"}}],
           ),
    obj("Scrollbar", [rect((0, -215), (700, 24)), image([0.1, 0.13, 0.2, 1], "tex:button"),
                      {"type": "Scrollbar", "fields": {"handle_rect": "#level_handle", "size": 0.3}}],
        id="level_bar", children=[
        obj("Handle", [rect((0, 0), (0, 0), (0, 0), (0.3, 1)), image(ORANGE, "tex:button", ray=False)],
            id="level_handle")]),
    button("Increment", ">", (420, -215), [{"call": "Increment"}], (72, 60), BLUE, WHITE, 40, id="inc",
           components=[{"type": "ScrollbarIncrementer", "fields": {"Target": "#level_bar", "TheOtherButton": "#dec"}}]),
    button("BackButton", "BACK", (-540, -300), [call("BackLevel")], (200, 60), BLUE, WHITE),
])

# ---------------------------------------------------------------- carousel
ctitles = ["Ring Missions", "Tutorial", "Gate Run", "Rock Garden", "Sky Slalom", "Summit Climb"]
ctexts = ["Ten missions of rings,\nballoons and fuel.", "Learn the stick, throttle\nand boost.",
          "Fly every gate before\nthe timer runs out.", "Weave between the rocks\nof the bay.",
          "Race the slalom gates\nabove the hills.", "Climb to the summit\nagainst the clock."]
CSPACING = 420
ccards = []
for i in range(6):
    ccards.append({"use": T + "carousel_card.json", "id": "challenge%d" % i, "name": "Card%d" % i,
                   "set": {"UiRect.anchored_position": [640 + CSPACING * i, 0], "Title:Text.text": ctitles[i],
                           "Info/Text:Text.text": ctexts[i],
                           "Info/Play:Button.on_click": [call("playGame", target="#carousel")]}})
carousel_width = 1280 + CSPACING * 5
challenges = obj("ChallengePage", [full()], id="challenges", active=False, children=[
    label("Title", "CHALLENGES", (0, 300), (800, 70), 56, GOLD),
    obj("Carousel", [rect((0, 10), (1280, 440)), image([0, 0, 0, 0]),
                     {"type": "ScrollView", "fields": {"content": "#carousel_content", "vertical": False,
                                                       "on_drag": [{"call": "OnDrag"}],
                                                       "on_end_drag": [{"call": "DragEnd"}]}},
                     {"type": "ScrollRectSnap", "fields": {
                         "screens": 6, "snapInV": False,
                         "items": ["#challenge%d" % i for i in range(6)],
                         "levels": ["#challenge%d/open" % i for i in range(6)],
                         "LockedLevels": ["#challenge%d/locked" % i for i in range(6)],
                         "missionText": ["#challenge%d/info" % i for i in range(6)],
                         "loadingImage": "#carousel_loading", "nextBtn": "#carousel_next",
                         "backBtn": "#carousel_back"}}],
        id="carousel",
        children=[obj("Content", [rect((0, 0), (carousel_width, 440), (0, 0.5), (0, 0.5), (0, 0.5))],
                      id="carousel_content", children=ccards)]),
    button("BackItem", "<", (-560, 10), [call("PreviousItem", target="#carousel")], (84, 96), BLUE, WHITE, 48,
           id="carousel_back"),
    button("NextItem", ">", (560, 10), [call("NextItem", target="#carousel")], (84, 96), BLUE, WHITE, 48,
           id="carousel_next"),
    button("BackButton", "BACK", (-540, -300), [call("apply", target="#challenges_back")], (200, 60), BLUE, WHITE,
           id="challenges_back",
           components=[{"type": "PageSwitch", "fields": {"show": ["#main"], "hide": ["#challenges"]}}]),
    obj("LoadingImage", [full(), image([0.05, 0.07, 0.12, 0.92])], id="carousel_loading", active=False,
        children=[label("Text", "LOADING", (0, 0), (600, 80), 48, GOLD)]),
])

loading = obj("Loading", [full(), image([0.05, 0.07, 0.12, 1])], id="loading", children=[
    label("Text", "LOADING", (0, 0), (600, 80), 48, GOLD)])

canvas = obj("MenuCanvas", [{"type": "Canvas", "fields": {"reference_width": 1280, "reference_height": 720}}],
             children=[claim, main, settings, quit_dialog, hangar, levels, challenges, loading])

# ---------------------------------------------------------------- 3D hangar display
# The flying scenes place the same templates, so the aircraft picked here is the one flown.
def aircraft(index):
    return {"use": "scenes/templates/plane%d.json" % index, "id": "plane%d" % index, "name": "Plane%d" % index,
            "active": index == 0, "transform": {"scale": [0.4] * 3}}

model = obj("PlaneModel", id="planemodel", active=False, transform={"position": [-2.3, 0, 0]}, children=[
    obj("Stand", [{"type": "MeshRenderer", "fields": {"mesh": "mesh:cylinder", "color": [0.32, 0.36, 0.44, 1]}}],
        transform={"position": [0, -1.4, 0], "scale": [7, 0.3, 7]}),
    obj("Turntable", [{"type": "RotationScript", "fields": {"rotation": [0, 30, 0]}}],
        transform={"euler": [0, 215, 0]}, children=[
        aircraft(0), aircraft(1), aircraft(2),
    ]),
])

world = [
    obj("MainCamera", [{"type": "Camera", "fields": {"clear_flag": "solid_color",
                                                    "clear_color": [0.07, 0.11, 0.19, 1], "field_of_view": 50}},
                       {"type": "AudioListener"}],
        transform={"position": [0, 3.4, -10], "euler": [15, 0, 0]}),
    obj("Sun", [{"type": "Light", "fields": {"color": [1, 0.97, 0.9, 1], "intensity": 1.1}}],
        transform={"euler": [50, 30, 0]}),
    obj("Environment", [{"type": "Environment", "fields": {"fog": False, "ambient": [0.42, 0.44, 0.5, 1]}}]),
]

menu = obj("MenuManager", [{"type": "menumanager", "fields": {
    "mainmenu": "#main", "planeSelection": "#hangar", "planemodel": "#planemodel", "levelSelection": "#levels",
    "SettingsPanel": "#settings", "QuitOptions": "#quit", "claimPanel": "#claim", "claimSound": "#claim_sound",
    "Loading": "#loading", "musicSource": "#music",
    "soundOnOff": ["#sound_on", "#sound_off"], "musicOnOff": ["#music_on", "#music_off"],
    "planes": ["#plane0", "#plane1", "#plane2"], "vehiclePrices": ["0", "1000", "2000"],
    "buyButton": "#buy", "buyPriceBg": "#price_bg", "displayMessageText": "#message_box",
    "messageText": "#message", "vehiclePricePlaceHolder": "#price", "cashPlaceHolder": "#cash",
    "Speed": "#speed/fill", "Handling": "#handling/fill", "Acceleration": "#acceleration/fill",
    "LockLevels": ["#lock%d" % n for n in range(2, 11)]}}], id="menu")

audio = [
    obj("MenuMusic", [{"type": "AudioSource", "fields": {"clip": "clip:menu_music", "loop": True, "volume": 0.6}}],
        id="music"),
    obj("ClaimSound", [{"type": "AudioSource", "fields": {"clip": "clip:complete"}}], id="claim_sound", active=False),
    obj("SoundManager", [{"type": "PlaySound", "fields": {
        "buttonClickSound": "clip:click", "explosionSound": "clip:explosion", "splashSound": "clip:splash",
        "collectSound": "clip:chime", "Gain_fuel": "clip:fuel", "Gain_baloon": "clip:pop",
        "mission_complete": "clip:complete", "mission_failed": "clip:failed"}}]),
]

loader = [
    obj("SliderMgr", [{"type": "sliderMgr", "fields": {"loadingSlider": "#loader"}}]),
    obj("LoadingSlider", [{"type": "Canvas", "fields": {"sort_order": 10}},
                          {"type": "SplashManager", "fields": {"loadingSlider": "#loader_bar",
                                                               "loadingText": "#loader_text",
                                                               "ifHaveLoadingText": True}}],
        id="loader", active=False, children=[
        obj("Backdrop", [full(), image([0.05, 0.07, 0.12, 1])]),
        label("Title", "RINGFLIGHT", (0, 120), (900, 110), 88, GOLD),
        obj("Bar", [rect((0, -80), (640, 28)), image([0.1, 0.13, 0.2, 1], "tex:button"),
                    {"type": "Slider", "fields": {"fill_rect": "#loader_fill", "interactable": False}}],
            id="loader_bar", children=[
            obj("Fill", [rect((0, 0), (0, 0), (0, 0), (1, 1)), image(ORANGE, "tex:button", ray=False)],
                id="loader_fill")]),
        obj("Text", [rect((0, -140), (400, 40)), text("Loading.", 30, align="middle_left")], id="loader_text"),
    ]),
]

ads = [{"use": "scenes/templates/ad_manager.json", "name": "AdManager"}]

scene = {"objects": ads + world + [model, canvas, menu] + audio + loader}
header = ("// The main menu (build index 1): welcome bonus, main page, settings, quit dialog, hangar with the\n"
          "// turning aircraft, level selection with its stepper, the challenge carousel, the menu music, the\n"
          "// cross-promotion panel, the sound manager, the scene loader and the ad object.\n"
          "// Generated by tools/scenegen/menu.py; edit the generator, not this file.\n")

def compact(x, indent=0, width=110):
    one = json.dumps(x, separators=(", ", ": "))
    if len(one) + indent <= width or not isinstance(x, (dict, list)):
        return one
    pad = " " * (indent + 2)
    if isinstance(x, dict):
        items = []
        for k, v in x.items():
            items.append(pad + json.dumps(k) + ": " + compact(v, indent + 2, width))
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + compact(v, indent + 2, width) for v in x]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"

open(os.path.join(ROOT, "scenes", "menu.json"), "w").write(header + compact(scene) + "\n")
