"""Generates scenes/gameplay.json (all ten missions) and scenes/tutorial.json, and their templates."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from common import (blink, button, call, canvas, comp, image, label, obj, panel, rect,
                    text, write, write_template)
from missions import COUNT, layout_placement, load
import style
from aircraft import AIRCRAFT, still_models, write_aircraft_templates
from props import props

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
SCENES = os.path.join(ROOT, "scenes")


RING_HOOP_RADIUS = 9.5  # inside the 22-unit trigger with its tube


def write_templates():
    t = os.path.join(SCENES, "templates")
    os.makedirs(t, exist_ok=True)
    write_template(os.path.join(t, "ring.json"), "A ring: fly through it (tag \"coin\").", obj(
        "Ring", id="ring", tag="coin", scale=1,
        comps=[comp("BoxCollider", is_trigger=True, size=[22, 22, 8]),
               comp("AudioSource", clip="clip:chime", play_on_create=False, spatial=False),
               comp("triggerEnterRing", orangeLight="#glow"), comp("RingSparkle")],
        # The hoop is drawn as wide as the opening that counts, so what the player aims at is the
        # trigger; the aircraft (about 14 units across) fits through it.
        children=[obj("Hoop", scale=RING_HOOP_RADIUS,
                      comps=[comp("MeshRenderer", mesh="mesh:torus", far_mesh="mesh:torus_coarse", far_distance=200,
                                  color=[1.0, 0.6, 0.08, 1], specular=0.4)],
                      children=[obj("Glow", id="glow", scale=1.12,
                                    comps=[comp("MeshRenderer", mesh="mesh:torus", far_mesh="mesh:torus_coarse",
                                                far_distance=200, color=[1, 0.5, 0.1, 0.35],
                                                lit=False, transparent=True)])])]))
    for tag, colour, name in (("baloonG", [0.2, 0.85, 0.3, 1], "green"), ("baloonB", [0.2, 0.45, 1, 1], "blue"),
                              ("baloonR", [1, 0.25, 0.2, 1], "red")):
        write_template(os.path.join(t, "balloon_%s.json" % name), "A %s balloon." % name, obj(
            "Balloon", tag=tag,
            comps=[comp("MeshRenderer", mesh="mesh:sphere", far_mesh="mesh:sphere_coarse", far_distance=200,
                        color=colour),
                   comp("SphereCollider", is_trigger=True, radius=0.9),
                   comp("baloon_collide"), comp("RotationScript", rotation=[0, 40, 0])],
            scale=7))
    write_template(os.path.join(t, "fuel.json"), "A fuel pick-up (tag \"fuel\").", obj(
        "Fuel", tag="fuel", scale=[5, 8, 5],
        comps=[comp("MeshRenderer", mesh="mesh:cylinder", color=[1, 0.55, 0.05, 1]),
               comp("BoxCollider", is_trigger=True, size=[2.5, 2.5, 2.5]), comp("RotationScript", rotation=[0, 90, 0])]))
    write_aircraft_templates(t)


def ring_use(rid, name, pos, heading, pitch=0):
    return {"use": "scenes/templates/ring.json", "id": rid, "name": name,
            "transform": {"position": [round(v, 2) for v in pos], "euler": [round(pitch, 2), round(heading, 2), 0]}}


def start_marker(n):
    start = load(n)["start"]
    return obj("Start%d" % n, id="start%d" % n, pos=start["position"], euler=[0, start["heading"], 0])


def aircraft(tutorial):
    planes = ["#plane%d" % i for i in range(len(AIRCRAFT))]
    return obj("Player", id="player", tag="Finish", pos=[0, 110, -60], comps=[
        comp("RigidBody", use_gravity=False, mass=1),
        comp("BoxCollider", size=[9, 3.5, 8]),
        comp("AudioSource", clip="clip:engine", loop=True, mute=True, volume=0.6, spatial=False),
        comp("AccelerometerCalibrator", enabled=False),
        comp("HeliController", aircraft_obj="#player", planeModel="#models", planeModel1="#stalled",
             Throttle="#throttle", flyAudio="#player", x1Btn="#boost_x1", xxBtn="#boost_xx", btnHold="#hold_on",
             uiNeedle="#needle", checkPointCleared="#checkpoint_label",
             baloon_cleared=["#b_green", "#b_blue", "#b_red"], isTutoriallevel=tutorial,
             **({"throtle_anim": "#prompt_throttle", "joystick_anim": "#prompt_joystick",
                 "ring_anim": "#ring_hint1", "ring_anim1": "#ring_hint2", "joystickright_anim": "#prompt_last"}
                if tutorial else {})),
        comp("collisionDetect", planeObj="#player", SoundManager="#warning_sound", textMessage="#warning_text"),
        comp("PlaneCrash", planeObj="#player"),
        comp("PlaneMove", enabled=False),
        comp("speedometer", dialTex="tex:dial", needleTex="tex:needle", topSpeed=50, stopAngle=135,
             topSpeedAngle=405, speedText="#speed_label"),
        comp("AircraftTrails", boostSmoke="#boost_smoke", wingtips=["#wingtip_l", "#wingtip_r"], models="#models"),
        comp("FlightSound", engineAudio="#player", loadAudio="#engine_load", windAudio="#wind",
             boostAudio="#boost_sound", fullSpeed=42, windVolume=0.45, loadVolume=0.35),
    ], children=trails() + [
        # FlightSound plays and pauses these with the engine loop and sets their levels.
        obj("EngineLoad", id="engine_load", comps=[comp("AudioSource", clip="clip:engine_load", loop=True,
                                                        play_on_create=False, mute=True, volume=0, spatial=False)]),
        obj("Wind", id="wind", comps=[comp("AudioSource", clip="clip:wind", loop=True, play_on_create=False,
                                           mute=True, volume=0, spatial=False)]),
        obj("BoostSound", id="boost_sound", comps=[comp("AudioSource", clip="clip:boost", play_on_create=False,
                                                        volume=0.7, spatial=False)]),
        obj("Models", id="models", children=[{"use": "scenes/templates/plane%d.json" % i, "id": "plane%d" % i}
                                             for i in range(len(AIRCRAFT))]),
        # The flown aircraft with its propeller stopped, once the engine has stopped in the air.
        obj("Stalled", id="stalled", active=False, comps=[comp(
            "StalledModel", models=planes, stills=["#still%d" % i for i in range(len(AIRCRAFT))])],
            children=still_models()),
        # Inside the engine cowling, where it is hidden on every aircraft.
        obj("Exhaust", id="planefly", pos=[0, 0, 2.5], scale=0.6,
            comps=[comp("MeshRenderer", mesh="mesh:sphere_coarse", color=[1, 1, 1, 0.25], lit=False,
                        transparent=True)]),
        # A plume of dark smoke rising from the wreck for as long as the failed run shows.
        obj("CrashSmoke", id="planecrash", active=False, pos=[0, 1, 0],
            comps=[burst("mesh:sphere_coarse", 3, 2, 0.9, -1.5, 0.5, 4.5, 2.5, 12, [0.16, 0.15, 0.14, 0.7],
                         [0.42, 0.42, 0.44, 0], seed=6, repeat=0.3)]),
        obj("Pilot", id="pilot", active=False, pos=[0, 6, 0], scale=1.5,
            comps=[comp("MeshRenderer", mesh="mesh:sphere", color=[1, 0.85, 0.6, 1])]),
        obj("Probe", comps=[comp("rayCast")]),
        obj("RayEmitter", tag="rayEm", pos=[0, -1.8, 0]),
        obj("CameraOnComplete", id="complete_camera", pos=[16, 5, 14], euler=[12, -130, 0],
            comps=[comp("Camera", enabled=False, far_clip=900, depth=1)]),
        # Every alignment is shifted up by 0.55 of the screen height: hugging the bottom right puts the
        # radar on the right below the pause button; the top alignments would push it off the screen.
        obj("Radar", id="radar", comps=[comp(
            "RadarSystemNew", Player="#player", MapRotation=True, PositionAlignment="RightBot", Distance=600,
            Scale=4, NavBG="tex:radar", NavCompass="tex:heading",
            EnemyTag=["coin", "baloonG", "baloonB", "baloonR", "fuel", "landstay"],
            Navtexture=["tex:blip_yellow", "tex:blip_green", "tex:blip_blue", "tex:blip_red", "tex:blip_white",
                        "tex:blip_white"])]),
        obj("LandingCam", id="landing_cam", active=False, pos=[25, 12, -40], euler=[10, -30, 0], comps=[
            comp("Camera", far_clip=900, depth=2),
            comp("PlaneMove", enabled=False),
            comp("Animator", states=[{"name": "approach", "length": 4, "events": [{"time": 3.5,
                                                                                  "call": "levelComplete"}]}])]),
    ])


def trails():
    """Smoke from behind the tail while boosting; vapour from the wingtips in hard turns. AircraftTrails
    moves them to the flown model's tail and wingtips before they first emit."""
    def trail(name, id, pos, **look):
        return obj(name, id=id, pos=pos, comps=[comp("TrailRenderer", emitting=False, **look)])
    vapour = dict(lifetime=1.1, min_distance=2.5, start_width=0.3, end_width=0.9, start_color=[1, 1, 1, 0.5],
                  end_color=[1, 1, 1, 0])
    return [trail("BoostSmoke", "boost_smoke", [0, 0, -5.5], lifetime=1.6, min_distance=3, start_width=0.7,
                  end_width=2.6, start_color=[0.86, 0.86, 0.88, 0.55], end_color=[0.72, 0.74, 0.78, 0]),
            trail("WingtipL", "wingtip_l", [-9.4, 0, 0.6], **vapour),
            trail("WingtipR", "wingtip_r", [9.4, 0, 0.6], **vapour)]


def calibrate_button():
    """Beside the boost button; on a HUD narrower than 560 units (a portrait phone whose controls
    grew to 9 mm) that row would reach the stick, so it goes above the hold button instead."""
    b = button("Calibrate", "TILT", (0, 0), (290, 60), (110, 56), [call("player", "calibrate")], font=22)
    b["components"][0]["fields"].update(narrow_below=560, narrow_position=[160, 300])
    return b


def hud(tutorial):
    widgets = [
        label("Score", "0", (0, 1), (70, -40), (90, 56), 44, "middle_right", id="score_label"),
        label("Rings", "/ 01", (0, 1), (170, -40), (110, 56), 34, "middle_left", id="ring_label"),
        label("Timer", " 30", (0.5, 1), (0, -40), (200, 60), 46, id="timer_label"),
        obj("FuelGauge", id="fuel_gauge", comps=[
            rect((0, 1), (0, 1), (30, -90), (260, 26)), image("tex:panel", (0, 0, 0, 0.5)),
            comp("Slider", min_value=0, max_value=60, value=60, interactable=False, fill_rect="#fuel_fill_rect"),
            comp("AudioSource", clip="clip:pop", loop=True, mute=True, volume=0.4, spatial=False)],
            children=[obj("Fill", id="fuel_fill_rect", comps=[
                comp("UiRect", anchor_min=[0, 0], anchor_max=[1, 1], pivot=[0, 0.5], size_delta=[0, 0]),
                image("tex:white", (0, 1, 1, 1), raycast=False)])]),
        obj("FuelWarning", id="fuel_warning", active=False, comps=[
            rect((0, 1), (0, 1), (30, -122), (260, 32)), text("LOW FUEL", 26, "middle_left", (1, 0.3, 0.2, 1)),
            dict(blink(), enabled=False)]),
        obj("Throttle", id="throttle", comps=[
            rect((0, 0), (0, 0), (50, 60), (80, 300)), image("tex:panel", (0.1, 0.1, 0.1, 0.55)),
            comp("Slider", min_value=0, max_value=1, value=0, direction="bottom_to_top",
                 handle_rect="#throttle_handle")],
            # The handle takes taps too: at rest half of it hangs below the track, where a press on
            # it would otherwise reach nothing.
            children=[obj("Handle", id="throttle_handle", comps=[
                comp("UiRect", anchor_min=[0, 0], anchor_max=[1, 0], pivot=[0.5, 0.5], size_delta=[0, 60]),
                image("tex:button", (0.95, 0.7, 0.1, 1))])]),
        label("ThrottleCaption", "THROTTLE", (0, 0), (90, 380), (140, 30), 20),
        obj("Boost", comps=[rect((0, 0), (0, 0), (160, 60), (100, 100)), image("tex:button", (0.2, 0.2, 0.25, 0.8)),
                            comp("Button", on_click=[call("player", "boostButton")])], children=[
            obj("X1", id="boost_x1", comps=[rect((0.5, 0.5), None, (0, 0), (70, 70)),
                                           image("tex:icon_boost_1", raycast=False)]),
            obj("XX", id="boost_xx", active=False, comps=[rect((0.5, 0.5), None, (0, 0), (70, 70)),
                                                         image("tex:icon_boost_2", (1, 0.8, 0.2, 1), raycast=False)])]),
        obj("Hold", comps=[rect((0, 0), (0, 0), (160, 180), (100, 100)), image("tex:button", (0.2, 0.2, 0.25, 0.8)),
                           comp("PointerEvents", on_pointer_down=[call("player", "pressed")],
                                on_pointer_up=[call("player", "notpressed")])], children=[
            label("HoldLabel", "HOLD", (0.5, 0.5), (0, 0), (100, 100), 24),
            obj("HoldOn", id="hold_on", active=False, comps=[
                comp("UiRect", anchor_min=[0, 0], anchor_max=[1, 1], size_delta=[0, 0]),
                image("tex:button", (1, 0.8, 0.1, 0.45), raycast=False)])]),
        calibrate_button(),
        button("Camera", "CAM", (0, 0), (290, 124), (110, 56), [call("main_camera", "cycle")], font=22),
        button("Pause", "II", (1, 1), (-20, -20), (80, 80), [call("manager", "onPauseClick")], font=34),
        # The controller's needle on a face of its own, in the gap between the speed dial (which ends
        # at 0.6 of the width) and the stick (from 0.78): small enough for that gap in portrait too.
        obj("NeedleFace", comps=[rect((0.6, 0), (0.5, 0.5), (60, 60), (100, 100)),
                                 image("tex:dial", (1, 1, 1, 0.9), raycast=False)]),
        obj("Needle", id="needle", comps=[rect((0.6, 0), (0, 0.5), (60, 60), (42, 6)),
                                          image("tex:white", (1, 0.3, 0.2, 1), raycast=False)]),
        obj("Speed", id="speed_label", comps=[rect((0.6, 0), (0, 0), (10, 112), (100, 26)), text("0.000", 20)]),
        label("Checkpoint", "CHECKPOINT CLEARED", (0.5, 0.5), (0, 140), (600, 60), 40, id="checkpoint_label",
              active=False, color=(0.4, 1, 0.5, 1)),
        label("BalloonGreen", "+500", (0.5, 0.5), (0, 90), (300, 50), 38, id="b_green", active=False,
              color=(0.3, 1, 0.4, 1)),
        label("BalloonBlue", "+700", (0.5, 0.5), (0, 90), (300, 50), 38, id="b_blue", active=False,
              color=(0.4, 0.6, 1, 1)),
        label("BalloonRed", "+900", (0.5, 0.5), (0, 90), (300, 50), 38, id="b_red", active=False,
              color=(1, 0.4, 0.3, 1)),
        label("WrongWay", "WRONG WAY! TURN BACK", (0.5, 0.5), (0, 200), (600, 60), 40, id="warning_text",
              active=False, color=(1, 0.3, 0.2, 1)),
    ]
    if tutorial:
        # One row each, 44 units apart between the checkpoint label and the speed dial, outlined so
        # they read over the white wings as over the sea.
        rows = (("PromptThrottle", "Slide the throttle up to take off", -38, "prompt_throttle", True),
                ("PromptJoystick", "Pull the stick down to climb", -82, "prompt_joystick", False),
                ("PromptLast", "One ring left: steer with the stick", -126, "prompt_last", False),
                ("RingHint1", "Fly through the glowing rings", 50, "ring_hint1", False),
                ("RingHint2", "Follow the yellow blips on the radar", 6, "ring_hint2", False))
        widgets += [label(name, caption, (0.5, 0.5), (0, y), (600, 40), 30, id=id, active=active,
                          outline=(0.02, 0.04, 0.1, 0.9)) for name, caption, y, id, active in rows]
    # The Calibrate button, 56 units high, is the smallest control: on a screen that reports its
    # density the HUD grows until that is 9 mm.
    return obj("UICamera", comps=[comp("Canvas", sort_order=1, smallest_control=56)], children=[
        obj("HUD", id="hud", active=tutorial, children=widgets)])


def dialog(name, id, title, buttons, extra=()):
    return panel(name, (0.5, 0.5), (0, 0), (620, 440), id=id, active=False, children=[
        label(name + "Title", title, (0.5, 1), (0, -36), (600, 70), 48, color=style.GOLD)] + list(extra) + buttons)


def replay_button(id):
    # Below the dialog: plays the run just flown in the replay viewer (hidden where none can show).
    b = button("Replay", "REPLAY", (0.5, 0.5), (0, -262), (170, 56), [call(id, "onReplayClick")], id=id)
    b["components"].append(comp("ReplayButton"))
    return b


def dialogs():
    def b(name, caption, x, y, method, id=None, color=style.BLUE):
        return button(name, caption, (0.5, 0.5), (x, y), (170, 70), [call("manager", method)], id=id, color=color)
    return canvas("Dialogs", sort_order=10, above_gui_pass=True, children=[
        dialog("PauseDialog", "pause_dialog", "PAUSED", [
            b("Resume", "RESUME", 0, 40, "onResumeClick", color=style.ORANGE), b("Restart", "RESTART", -100, -80, "onRestartClick"),
            b("Menu", "MENU", 100, -80, "onMenuClick")]),
        dialog("CompleteDialog", "complete_dialog", "MISSION COMPLETE", [
            b("Next", "NEXT", 190, -140, "onNextClick", id="next_button", color=style.ORANGE),
            b("Restart", "RESTART", 0, -140, "onRestartClick"), b("Menu", "MENU", -190, -140, "onMenuClick"),
            replay_button("complete_replay"),
            obj("Blocker", id="complete_blocker", active=False, comps=[
                comp("UiRect", anchor_min=[0, 0], anchor_max=[1, 1], size_delta=[0, 0]),
                image("tex:white", (0, 0, 0, 0.35))])],
            extra=[label("CashEarned", "+500", (0.5, 0.5), (0, 40), (400, 60), 44, color=(1, 0.85, 0.2, 1)),
                   # Filled in by the MissionRecord when the mission is won (empty in the tutorial).
                   # Between the title and the cash.
                   label("Result", "", (0.5, 0.5), (0, 86), (300, 30), 24, id="mission_result", color=style.TEXT),
                   obj("NewBest", id="new_best", active=False, comps=[
                       rect((0.5, 0.5), None, (205, 86), (150, 36)), image("tex:button", style.ORANGE, raycast=False)],
                       children=[label("NewBestLabel", "NEW BEST!", (0.5, 0.5), (0, 0), (150, 36), 20,
                                       color=style.DARK)])] + [
                obj("Star%d" % i, id="star%d" % i, comps=[rect((0.5, 0.5), None, (-110 + 110 * i, -40), (80, 80)),
                                                          image("tex:icon_star", (1, 0.85, 0.2, 1))])
                for i in range(3)]),
        dialog("FailedDialog", "failed_dialog", "MISSION FAILED", [
            b("Restart", "RESTART", -100, -120, "onRestartClick"), b("Menu", "MENU", 100, -120, "onMenuClick"),
            replay_button("failed_replay")],
            extra=[label("FailBanner", "Try again!", (0.5, 0.5), (0, 30), (500, 60), 36, id="level_fail",
                         active=False, color=(1, 0.4, 0.3, 1))]),
        panel("RatePanel", (0.5, 0.5), (0, 0), (560, 300), id="rate_panel", active=False, children=[
            label("RateTitle", "Enjoying Ringflight? Rate it!", (0.5, 1), (0, -60), (540, 60), 32),
            b("Rate", "RATE", -100, -60, "rate"), b("NotNow", "NOT NOW", 100, -60, "notnow")]),
        panel("RewardedAdPanel", (0.5, 0.5), (0, 0), (620, 380), id="rewarded_panel", active=False, children=[
            obj("RewardedAdBG", id="rewarded_bg", comps=[
                comp("UiRect", anchor_min=[0, 0], anchor_max=[1, 1], size_delta=[0, 0]),
                image("tex:white", (0.9, 0.6, 0.1, 0.15), raycast=False),
                comp("Animator", states=[{"name": "idle", "length": 1},
                                         {"name": "shown", "length": 0.6, "tracks": [
                                             {"property": "alpha", "keys": [[0, 0.15], [0.3, 0.6], [0.6, 0.15]]}]}],
                     transitions=[{"from": "idle", "trigger": "show", "to": "shown"}])]),
            label("OfferTitle", "TIME UP!\nWatch a video for 60 more seconds", (0.5, 1), (0, -60), (580, 70), 28),
            obj("Countdown", id="offer_countdown", comps=[rect((0.5, 0.5), None, (0, 10), (300, 70)),
                                                         text("00 : 05", 52), comp("TimeScript")]),
            button("Watch", "WATCH", (0.5, 0.5), (0, -110), (220, 76), [call("offer_countdown", "OnButtonClick")],
                   color=style.ORANGE),
        ]),
        obj("LoadingScreen", id="loading_screen", active=False, comps=[
            comp("UiRect", anchor_min=[0, 0], anchor_max=[1, 1], size_delta=[0, 0]), image("tex:white", (0, 0, 0, 0.8))],
            children=[label("LoadingCaption", "Loading...", (0.5, 0.5), (0, 40), (400, 60), 40),
                      obj("LoadingBar", comps=[rect((0.5, 0.5), (0, 0.5), (-300, -40), (600, 26)),
                                               image("tex:white", (1, 0.8, 0.2, 1), fill_method="horizontal",
                                                     fill_amount=0),
                                               comp("loadingbar", loadbar="#loading_bar_self", loadtime=2)],
                          id="loading_bar_self")]),
    ])


def intro(tutorial):
    # Narrow enough for a portrait screen (about 650 canvas units across).
    return canvas("Intro", sort_order=5, id="intro", active=not tutorial, above_gui_pass=True, children=[
        panel("IntroPanel", (0.5, 0.5), (0, 60), (600, 220), children=[
            label("IntroTitle", "GET READY", (0.5, 1), (0, -50), (560, 60), 44, color=style.GOLD),
            label("IntroText", "Fly through every ring\nbefore the clock runs out.", (0.5, 0.5), (0, -20),
                  (560, 80), 28)]),
        button("Skip", "SKIP", (0.5, 0.5), (0, -110), (200, 70), [call("manager", "skip")], color=style.ORANGE),
    ])


def loader_canvas(active=False):
    """The scene loader: a root object kept alive through the change, with its own bar and text."""
    return obj("Loader", id="loader", active=active, comps=[
        comp("Canvas", sort_order=20, above_gui_pass=True),
        comp("SplashManager", loadingSlider="#loader_bar", loadingText="#loader_text", ifHaveLoadingText=True)],
        children=[
            obj("LoaderBack", comps=[comp("UiRect", anchor_min=[0, 0], anchor_max=[1, 1], size_delta=[0, 0]),
                                     image("tex:white", (0.02, 0.04, 0.1, 1))]),
            obj("LoaderBar", id="loader_bar", comps=[
                rect((0.5, 0.5), None, (0, -60), (700, 28)), comp("UiImage", **style.bar_image()),
                comp("Slider", min_value=0, max_value=1, value=0, interactable=False, fill_rect="#loader_fill")],
                children=[obj("Fill", id="loader_fill", comps=[
                    comp("UiRect", anchor_min=[0, 0], anchor_max=[1, 1], pivot=[0, 0.5], size_delta=[0, 0]),
                    comp("UiImage", **style.bar_image(style.ORANGE, raycast_target=False))])]),
            label("LoaderText", "Loading.", (0.5, 0.5), (0, -112), (400, 50), 32, id="loader_text",
                  color=style.TEXT)])


def loader():
    return [obj("SliderMgr", comps=[comp("sliderMgr", loadingSlider="#loader")]), loader_canvas()]


def managers(tutorial, layouts):
    return [
        obj("GameManager", id="manager", comps=[
            comp("LevelManager", Levels=["#level%d" % i for i in range(1, 11)],
                 Plane_positions=["#start%d" % i for i in range(1, 11)], plane="#player", nextButton="#next_button"),
            comp("Game_Manager", planefly="#planefly", planecrash="#planecrash", levelfail="#level_fail",
                 pilotAnim="#pilot", smashSound="#smash_sound", levelc0mplete_sound="#complete_sound",
                 aircraft_obj="#player", StartCutScene="#intro", menuLevelNumber=1, isBaloon_used=True,
                 gamePlay="#hud", rate_panel="#rate_panel", loadingbar="#loading_screen",
                 pauseDialogue="#pause_dialog", completeDialogue="#complete_dialog",
                 stars_reward=["#star0", "#star1", "#star2"], failedDialogue="#failed_dialog",
                 radarCamera="#radar", mainCamera="#main_camera", CameraOnComplete="#complete_camera",
                 scoreObj="#score_label", T_rings="#ring_label", timer="#timer_label", singleJoystick="#joystick",
                 explosionPrefab="#explosion", splashPrefab="#splash", levels=layouts,
                 planes=["#plane0", "#plane1", "#plane2"], counter=60, fuelSlider_obj="#fuel_gauge",
                 colorImg="#fuel_fill_rect", fuelText="#fuel_warning", fuelAnimation="#fuel_warning",
                 fuelSound="#fuel_gauge", levelCompleteDisableImg="#complete_blocker",
                 rewardedAdPanel="#rewarded_panel", rewardedAdBG="#rewarded_bg"),
            # The fuel gauge ticks every 0.2 s of game time: a full tank lasts 120 s.
            comp("Animator", states=[{"name": "fuel_ticks", "length": 0.2, "loop": True,
                                      "events": [{"time": 0.1, "call": "changeFuelImage"}]}]),
        ]),
        obj("SoundManager", comps=[
            comp("PlaySound", awakeAudioSources=["#level_music"], PlaneAudioSources=["#player"],
                 buttonClickSound="clip:click", explosionSound="clip:explosion", splashSound="clip:splash",
                 collectSound="clip:chime", Gain_fuel="clip:fuel", Gain_baloon="clip:pop",
                 mission_complete="clip:complete", mission_failed="clip:failed"),
            comp("MyAudioSettings")], children=[
            obj("LevelMusic", id="level_music", comps=[comp("AudioSource", clip="clip:level_music", loop=True,
                                                            play_on_create=False, volume=0.35, spatial=False)]),
            obj("SmashSound", id="smash_sound", active=False, comps=[comp("AudioSource", clip="clip:failed",
                                                                          spatial=False)]),
            obj("CompleteSound", id="complete_sound", active=False, comps=[comp("AudioSource", clip="clip:complete",
                                                                                spatial=False)]),
            obj("WarningSound", id="warning_sound", active=False, comps=[comp("AudioSource", clip="clip:pop",
                                                                              loop=True, spatial=False)])]),
        {"use": "scenes/templates/ad_manager.json", "name": "AdManager"},
    ]


def burst(mesh, count, speed, upward, gravity, drag, lifetime, start_size, end_size, start_color, end_color,
          lit=False, transparent=True, seed=1, repeat=0):
    """Particles once, or again every `repeat` seconds."""
    c = comp("ParticleBurst", mesh=mesh, count=count, speed=speed, upward=upward, gravity=gravity, drag=drag,
             lifetime=lifetime, start_size=start_size, end_size=end_size, start_color=start_color,
             end_color=end_color, lit=lit, transparent=transparent, seed=seed)
    if repeat:
        c["fields"]["repeat"] = repeat
    return c


def world(tutorial):
    return [
        # Sky at the zenith, haze and horizon in the fog colour; a warm sun 40 degrees up, behind and to
        # the right of a flight towards +z.
        obj("Sky", comps=[comp("Environment", sky_color=[0.26, 0.5, 0.86, 1], ambient=[0.12, 0.13, 0.16, 1],
                               fog=True, fog_color=[0.82, 0.86, 0.88, 1], fog_start=0.45)]),
        obj("Sun", euler=[40, -35, 0], comps=[comp("Light", color=[1, 0.94, 0.82, 1], intensity=1.05)]),
        obj("Terrain", tag="Coll", pos=[-512, 0, -512], comps=[
            # Past 250 m the ground is drawn at every other sample: there its cells are a few pixels high.
            comp("MeshRenderer", mesh="mesh:island", far_mesh="mesh:island_far", far_distance=250,
                 texture="tex:island", color=[1, 1, 1, 1], surface="terrain"),
            comp("TerrainCollider", terrain="terrain:island")]),
        # The sea: its body's object says "Environment" to a crash, its surface says "Water" to the probe.
        obj("Sea", tag="Environment", comps=[comp("RigidBody", is_kinematic=True, use_gravity=False)], children=[
            obj("SeaSurface", tag="Water", pos=[0, 0, 0], comps=[
                comp("MeshRenderer", mesh="mesh:water", color=[0.04, 0.28, 0.36, 0.6], transparent=True,
                     surface="water"),
                comp("BoxCollider", size=[4096, 2, 4096], center=[0, -1, 0])])]),
        obj("MainCamera", id="main_camera", tag="MainCamera", pos=[0, 120, -90], comps=[
            comp("Camera", far_clip=900, field_of_view=60),
            comp("SmoothFollowBB", target="#player", distance=24, RotationX=0, RotationY=-7, RotationZ=0),
            comp("CameraCycle", follow="#main_camera"),
            comp("AudioListener")]),
        obj("crowd_cam", pos=[0, 60, 0], comps=[comp("Camera", enabled=False, far_clip=900, depth=3),
                                                comp("Animator", enabled=False, states=[{"name": "idle",
                                                                                         "length": 1}]),
                                                comp("PadStopView", target="#player")]),
        props(),
        obj("ChamferBox", pos=[0, -50, 0], comps=[comp("MeshRenderer", enabled=False, mesh="mesh:box")]),
        canvas("PadCanvas", sort_order=2, children=[
            obj("countDown", comps=[rect((0.5, 0.5), None, (0, 120), (400, 120)), dict(text("13", 90), enabled=False)])]),
        obj("Joystick", id="joystick", active=tutorial, comps=[
            comp("GuiTexture", texture="tex:handle", pixel_inset=[998, 79, 192, 192]), comp("Aircraft_Handle",
                                                                                            istutoriallevel=tutorial)]),
        # Crash effects: bursts of fire, smoke and debris on land, spray and foam at sea; the object goes after 2 s.
        obj("Explosion", id="explosion", active=False, comps=[comp("destroyThis")], children=[
            obj("Fire", comps=[burst("mesh:sphere_coarse", 30, 14, 0.35, -3, 2.5, 0.9, 2, 6, [1, 0.92, 0.55, 1],
                                     [0.85, 0.2, 0.04, 0], seed=1)]),
            obj("Smoke", comps=[burst("mesh:sphere_coarse", 18, 6, 0.8, -6, 1.2, 2.0, 3, 10, [0.25, 0.22, 0.2, 0.75],
                                      [0.35, 0.35, 0.36, 0], seed=2)]),
            obj("Debris", comps=[burst("mesh:box", 16, 18, 0.55, 20, 0.3, 2.0, 0.6, 0.5, [0.15, 0.13, 0.12, 1],
                                       [0.1, 0.1, 0.1, 1], lit=True, transparent=False, seed=3)])]),
        obj("Splash", id="splash", active=False, comps=[comp("destroyThis")], children=[
            obj("Spray", comps=[burst("mesh:sphere_coarse", 40, 16, 0.8, 22, 0.4, 1.6, 1.2, 0.6, [0.95, 0.98, 1, 0.9],
                                      [0.85, 0.92, 1, 0], seed=4)]),
            obj("Foam", comps=[burst("mesh:sphere_coarse", 14, 5, 0.0, 0, 1.5, 2.0, 2, 9, [1, 1, 1, 0.7],
                                     [0.9, 0.95, 1, 0], seed=5)])]),
    ]


def gameplay():
    missions = range(1, COUNT + 1)
    objects = managers(False, ["#level%d" % i for i in range(1, 10)]) + world(False) + [
        obj("Levels", children=[layout_placement(n) for n in missions]),
        obj("Starts", children=[start_marker(n) for n in missions]),
        aircraft(False), hud(False), intro(False), dialogs(),
        obj("MissionRecord", comps=[comp("MissionRecord", resultText="#mission_result", newBest="#new_best",
                                         stars=["#star0", "#star1", "#star2"])])] + loader()
    write(os.path.join(SCENES, "gameplay.json"), "The gameplay scene: all ten missions, the aircraft, the HUD and "
          "the dialogs.\n// The fuel gauge ticks every 0.2 s of game time (the GameManager's animator calls "
          "changeFuelImage), so a full tank of 60 lasts 120 s.", objects)


def tutorial():
    start = (0, 90, -100)
    rings = [ring_use("t_ring1", "Ring1", (0, 95, 200), 0), ring_use("t_ring2", "Ring2", (120, 105, 480), 25)]
    level = obj("Level1", id="level1", children=rings + [
        obj("SpeedTrigger", tag="Speed", pos=[0, 92, 60], comps=[comp("BoxCollider", is_trigger=True,
                                                                      size=[120, 80, 10])]),
        obj("WrongWayBack", tag="Direction", pos=[0, 90, -260], comps=[comp("BoxCollider", is_trigger=True,
                                                                           size=[600, 300, 20])]),
        obj("WrongWayLeft", tag="Direction", pos=[-330, 90, 150], comps=[comp("BoxCollider", is_trigger=True,
                                                                             size=[20, 300, 800])]),
        obj("WrongWayRight", tag="Direction", pos=[420, 90, 150], comps=[comp("BoxCollider", is_trigger=True,
                                                                             size=[20, 300, 800])])])
    empties = [obj("Level%d" % i, id="level%d" % i, active=False) for i in range(2, 11)]
    starts = [obj("Start%d" % i, id="start%d" % i, pos=list(start)) for i in range(1, 11)]
    player = aircraft(True)
    player["transform"] = {"position": list(start)}
    objects = managers(True, ["#level%d" % i for i in range(1, 10)]) + world(True) + [
        obj("Levels", children=[level] + empties), obj("Starts", children=starts), player, hud(True),
        intro(True), dialogs()] + loader()
    write(os.path.join(SCENES, "tutorial.json"), "The tutorial scene: two rings, the prompts, the speed and "
          "wrong-way triggers.", objects)


if __name__ == "__main__":
    write_templates()
    gameplay()
    tutorial()
