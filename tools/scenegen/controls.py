"""The Controls page of the main menu, reached from Settings: one row per control or display setting,
in two columns, and the best run's ghost under them."""


def controls_page(button, label, panel, call, colors):
    """The page as a panel object; the helpers and colours are the menu generator's own."""
    blue, white, orange, dark = colors["BLUE"], colors["WHITE"], colors["ORANGE"], colors["DARK"]

    def on(method, *args):
        return [call(method, *args, target="#controls")]

    # Each row: its name at the column's left, its control on the right.
    def name(key, t, x, y):
        return label(key + "Label", t, (x - 140, y), (280, 48), 26, align="middle_left")

    def stepper(key, t, x, y, method, value_id):
        return [
            name(key, t, x, y),
            button(key + "Down", "-", (x + 60, y), on(method, -10), (56, 48), blue, white, 32),
            label(key + "Value", "100 %", (x + 150, y), (120, 48), 26, id=value_id),
            button(key + "Up", "+", (x + 240, y), on(method, 10), (56, 48), blue, white, 32),
        ]

    def toggle(key, t, x, y, method, value_id):
        return [
            name(key, t, x, y),
            button(key + "Switch", "", (x + 150, y), on(method), (236, 48), blue, white, children=[
                label("Value", "OFF", (0, 0), (236, 48), 26, id=value_id)]),
        ]

    left, right = -290, 290
    rows = (stepper("Rate", "SENSITIVITY", left, 150, "changeRate", "ctl_rate")
            + stepper("Expo", "SMOOTH CENTRE", left, 90, "changeExpo", "ctl_expo")
            + stepper("DeadZone", "DEAD ZONE", left, 30, "changeDeadZone", "ctl_dead_zone")
            + toggle("Invert", "INVERT PITCH", left, -30, "toggleInvert", "ctl_invert")
            + toggle("Side", "STICK SIDE", left, -90, "toggleSide", "ctl_side")
            + toggle("Tilt", "TILT STEERING", right, 150, "toggleTilt", "ctl_tilt")
            + toggle("Handling", "AIRCRAFT HANDLING", right, 90, "toggleHandling", "ctl_handling")
            + toggle("FrameCap", "FRAME RATE", right, 30, "nextFrameCap", "ctl_frame_cap")
            + toggle("FrameTime", "FRAME TIME", right, -30, "toggleFrameTime", "ctl_frame_time")
            + toggle("Ghost", "BEST RUN GHOST", left, -150, "toggleGhost", "ctl_ghost"))
    rows += [
        button("RecentreButton", "RE-CENTRE TILT", (right, -90), on("recentreTilt"), (300, 52), orange, dark, 24),
        button("BackButton", "BACK", (0, -210), on("closeControls"), (240, 60), blue, white),
    ]
    return panel("ControlsPanel", "CONTROLS", (0, 0), (1200, 500), rows, id="controls", active=False,
                 components=[{"type": "ControlsPage", "fields": {
                     "settingsPanel": "#settings", "rateValue": "#ctl_rate", "expoValue": "#ctl_expo",
                     "deadZoneValue": "#ctl_dead_zone", "invertValue": "#ctl_invert", "sideValue": "#ctl_side",
                     "tiltValue": "#ctl_tilt", "handlingValue": "#ctl_handling", "capValue": "#ctl_frame_cap",
                     "frameTimeValue": "#ctl_frame_time", "ghostValue": "#ctl_ghost"}}])
