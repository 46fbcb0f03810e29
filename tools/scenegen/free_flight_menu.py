"""The main menu's Free Flight entry, placed by menu.py with its own button builder."""


def menu_entry(button, style):
    """A small button beside the bottom row; it opens the free flight scene (build index 8)."""
    return button("FreeFlightButton", "FREE FLIGHT", (25, -310), [{"target": "#free_flight", "call": "open"}],
                  id="free_flight", components=[{"type": "FreeFlightEntry", "fields": {"loading": "#loading"}}],
                  **style)
