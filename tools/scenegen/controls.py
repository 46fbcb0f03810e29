"""The Controls page of the main menu, reached from Settings: one row per control setting."""


def controls_page(button, label, panel, call, colors):
    """The page as a panel object; the helpers and colours are the menu generator's own."""
    blue, white, orange, dark = colors["BLUE"], colors["WHITE"], colors["ORANGE"], colors["DARK"]

    def on(method, *args):
        return [call(method, *args, target="#controls")]

    def name(key, t, y):
        return label(key + "Label", t, (-170, y), (340, 48), 28, align="middle_left")

    def stepper(key, t, y, method, value_id):
        return [
            name(key, t, y),
            button(key + "Down", "-", (90, y), on(method, -10), (64, 48), blue, white, 32),
            label(key + "Value", "100 %", (200, y), (140, 48), 28, id=value_id),
            button(key + "Up", "+", (310, y), on(method, 10), (64, 48), blue, white, 32),
        ]

    def toggle(key, t, y, method, value_id):
        return [
            name(key, t, y),
            button(key + "Switch", "", (200, y), on(method), (284, 48), blue, white, children=[
                label("Value", "OFF", (0, 0), (284, 48), 26, id=value_id)]),
        ]

    rows = (stepper("Rate", "SENSITIVITY", 170, "changeRate", "ctl_rate")
            + stepper("Expo", "SMOOTH CENTRE", 112, "changeExpo", "ctl_expo")
            + stepper("DeadZone", "DEAD ZONE", 54, "changeDeadZone", "ctl_dead_zone")
            + toggle("Invert", "INVERT PITCH", -4, "toggleInvert", "ctl_invert")
            + toggle("Side", "STICK SIDE", -62, "toggleSide", "ctl_side")
            + toggle("Tilt", "TILT STEERING", -120, "toggleTilt", "ctl_tilt")
            + toggle("Handling", "HANDLING BY AIRCRAFT", -178, "toggleHandling", "ctl_handling"))
    rows += [
        button("RecentreButton", "RE-CENTRE TILT", (-150, -250), on("recentreTilt"), (260, 60), orange, dark, 24),
        button("BackButton", "BACK", (150, -250), on("closeControls"), (240, 60), blue, white),
    ]
    page = panel("ControlsPanel", "CONTROLS", (0, 0), (760, 620), rows, id="controls", active=False,
                 components=[{"type": "ControlsPage", "fields": {
                     "settingsPanel": "#settings", "rateValue": "#ctl_rate", "expoValue": "#ctl_expo",
                     "deadZoneValue": "#ctl_dead_zone", "invertValue": "#ctl_invert", "sideValue": "#ctl_side",
                     "tiltValue": "#ctl_tilt", "handlingValue": "#ctl_handling"}}])
    return page
