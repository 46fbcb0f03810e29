"""Custom missions: the menu's Custom Missions page (placed by menu.py with its own builders) and what
the free flight scene needs to fly one (added by free_flight.py): the clock, rings and fuel, and the
result panel. The page lists the data folder's missions/; the autopilot proves each before it plays."""
from common import button as hud_button, call as hud_call, comp, label as hud_label, obj, panel as hud_panel, rect
import style

# The recorder's widgets, hidden while a custom mission is flown.
RECORDER = ["DropRing", "DropPad", "DropFuel", "Save", "Menu", "RecorderStatus"]
ROW_HEIGHT = 76


def add_to_menu(main, canvas, button, label, panel, call):
    """The entry button on the main page, the page itself under the menu's canvas, before its loading
    screen and veil, and the page in the page transition's list."""
    small = dict(size=(170, 52), color=style.BLUE, label_color=style.WHITE, font=22)
    main["children"].append(button("CustomMissionsButton", "CUSTOM", (210, -310),
                                   [call("apply", target="#to_custom")], id="to_custom",
                                   components=[{"type": "PageSwitch", "fields": {"show": ["#custom"],
                                                                                 "hide": ["#main"]}}], **small))
    kids = canvas["children"]
    kids.insert(next(i for i, k in enumerate(kids) if k.get("id") == "loading"), page(button, label, panel, call))
    for c in canvas["components"]:
        if c["type"] == "PageTransition":
            c["fields"]["pages"].append("#custom")


def row_template(button, label):
    """One file's row: its name, what the proof found, PLAY and CODE (copies its share code)."""
    dark = {"type": "UiImage", "fields": dict(style.bar_image([0.08, 0.1, 0.16, 0.85]))}
    return {"name": "RowTemplate", "id": "custom_row", "active": False, "components": [
        {"type": "UiRect", "fields": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 0.5],
                                      "anchored_position": [0, -ROW_HEIGHT / 2], "size_delta": [-16, ROW_HEIGHT - 8]}},
        dark], "children": [
        label("Name", "", (-380, 0), (300, 40), 26, style.GOLD, "middle_left"),
        label("Status", "", (60, 0), (560, 40), 20, align="middle_left"),
        button("Play", "PLAY", (405, 0), [], (110, 52), style.GREEN, font=24),
        button("Code", "CODE", (505, 0), [], (86, 52), style.BLUE, style.WHITE, 22),
    ]}


def page(button, label, panel, call):
    rows = {"name": "Rows", "id": "custom_rows", "components": [
        {"type": "UiRect", "fields": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1],
                                      "size_delta": [0, 0]}}],
        "children": [row_template(button, label)]}
    return panel("CustomMissions", "CUSTOM MISSIONS", (0, 0), (1200, 660), id="custom", active=False, components=[
        {"type": "CustomMissionsPage", "fields": {"rowTemplate": "#custom_row", "list": "#custom_rows",
                                                  "status": "#custom_status", "loading": "#loading", "mainPage": "#main",
                                                  "rowHeight": ROW_HEIGHT}}], children=[
        label("Hint", "Missions you record in FREE FLIGHT or paste as a code. The autopilot flies each "
              "first: its time is the author time.", (0, 235), (1120, 36), 22),
        {"name": "List", "components": [
            {"type": "UiRect", "fields": {"anchored_position": [0, 20], "size_delta": [1140, 380]}},
            {"type": "UiImage", "fields": {"color": [0, 0, 0, 0.25]}},
            {"type": "ScrollView", "fields": {"content": "#custom_rows", "horizontal": False}}],
         "children": [rows]},
        label("Status", "", (0, -200), (1120, 36), 22, id="custom_status"),
        button("PasteButton", "PASTE CODE", (-150, -270), [call("importCode", target="#custom")], (280, 64)),
        button("BackButton", "BACK", (150, -270), [call("back", target="#custom")], (220, 64), style.BLUE,
               style.WHITE),
    ])


def _find(tree, name):
    if tree.get("name") == name:
        return tree
    for child in tree.get("children", []):
        found = _find(child, name)
        if found:
            return found
    return None


def add_to_free_flight(objects):
    """The custom mission's run beside free flight's manager, and its HUD and result panel in the HUD's
    canvas; the recorder's widgets get ids so that the run can hide them."""
    ui = next(o for o in objects if o["name"] == "UICamera")
    ids = []
    for name in RECORDER:
        widget = _find(ui, name)
        widget.setdefault("id", "recorder_" + name.lower())
        ids.append("#" + widget["id"])
    size = (120, 56)
    ui["children"] += [
        obj("CustomHud", id="custom_hud", active=False, children=[
            hud_label("Rings", "0 / 0", (0, 1), (90, -40), (160, 56), 34, id="custom_rings"),
            hud_label("Timer", " 0", (0.5, 1), (0, -40), (200, 60), 46, id="custom_timer"),
            hud_label("Fuel", "FUEL 100%", (0, 1), (100, -90), (180, 36), 26, "middle_left", id="custom_fuel"),
            hud_button("Leave", "MENU", (1, 1), (-75, -40), size, [hud_call("custom_run", "menu")], font=22),
        ]),
        hud_panel("CustomResult", (0.5, 0.5), (0, 0), (720, 320), id="custom_result", active=False, children=[
            hud_label("Title", "", (0.5, 1), (0, -50), (660, 60), style.TITLE_SIZE, id="custom_result_title",
                      color=style.GOLD),
            hud_label("Text", "", (0.5, 0.5), (0, 10), (660, 80), 26, id="custom_result_text"),
            hud_button("Retry", "RETRY", (0.5, 0), (-130, 60), (220, 64), [hud_call("custom_run", "retry")],
                       color=style.ORANGE),
            hud_button("Menu", "MENU", (0.5, 0), (130, 60), (220, 64), [hud_call("custom_run", "menu")],
                       color=style.BLUE),
        ]),
    ]
    run = obj("CustomMission", id="custom_run", comps=[comp(
        "CustomMissionRun", plane="#player", course="#custom_course", manager="#manager", ringRecorder="#manager",
        recorder=ids, hud="#custom_hud", timer="#custom_timer",
        rings="#custom_rings", fuel="#custom_fuel", result="#custom_result", resultTitle="#custom_result_title",
        resultText="#custom_result_text")])
    return objects + [obj("CustomCourse", id="custom_course"), run]
