"""The graphics quality row of the Settings page: a button stepping LOW, MEDIUM, HIGH."""


def quality_row(button, label, y, colors):
    """The row's objects at height y; the helpers and colours are the menu generator's own."""
    blue, white = colors["BLUE"], colors["WHITE"]
    return [
        label("QualityLabel", "GRAPHICS", (-110, y), (220, 50), 32, align="middle_left"),
        button("QualitySwitch", "", (150, y), [{"target": "#quality", "call": "nextQuality"}], (200, 64), blue,
               white, id="quality", components=[{"type": "QualitySetting", "fields": {"value": "#quality_value"}}],
               children=[label("Value", "MEDIUM", (0, 0), (200, 64), 26, id="quality_value")]),
    ]
