// Console commands on widgets: click one through hit testing, read a label.
#include "platform/console/console_commands.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace rf {
namespace {

// Lets the console drive and read widgets the way a player would meet them. Both commands resolve
// a path to an object and answer with an error if it lacks the needed component. A click goes to
// the centre of the widget's rectangle and through the Ui's hit testing, so whatever lies on top
// there receives it, and the reply is judged by the widget that took the click.
ConsoleReply click(Engine& engine, const std::vector<std::string>& args) {
    if (args.size() != 1) return ConsoleReply::fail("usage: click PATH");
    Result<SceneObject*> found = resolve_console_path(engine, args[0]);
    if (!found) return ConsoleReply::fail(found.error());
    SceneObject* o = *found;
    if (!o->active_in_hierarchy()) return ConsoleReply::fail(str("\"", o->path(), "\" is not active"));
    if (!o->get_component<UiRect>()) return ConsoleReply::fail(str("\"", o->path(), "\" has no UiRect"));
    Ui& ui = engine.service<Ui>();
    Vec2 centre = o->get_component<UiRect>()->rect().center();
    SceneObject* over = ui.hit(centre);
    if (!over)
        return ConsoleReply::fail(str("nothing at the centre of \"", o->path(), "\" (", centre.x, ", ",
                                      centre.y, ") takes pointers"));
    // Which buttons could take the click, as they were before it: a press may grey its own button.
    std::vector<std::pair<Ref<SceneObject>, bool>> before;
    // Walks up to the root because the click may be taken by an ancestor of the object hit, such
    // as a button around its label. Refs are kept instead of raw pointers because the press runs
    // game code that may remove objects.
    for (SceneObject* up = over; up; up = up->parent())
        if (const Button* b = up->get_component<Button>()) before.emplace_back(up, b->interactable);
    SceneObject* clicked = ui.click_at(centre);
    if (!clicked)
        return ConsoleReply::fail(
            str("\"", over->path(), "\" at the centre of \"", o->path(), "\" takes no click"));
    const Button* b = clicked->get_component<Button>();
    // A clicked object without a Button, or whose button can still be used, needs no further
    // explanation. Only a button that is now not interactable leaves two cases to tell apart.
    if (!b || b->interactable) return ConsoleReply::done();
    // If the button was interactable before the click, the press worked and disabled it, which is
    // a success with a note. Otherwise it was disabled all along and the command fails.
    for (const auto& [target, was_interactable] : before)
        if (target.get() == clicked && was_interactable)
            return ConsoleReply::with(
                Json(str("pressed; the press made button \"", clicked->path(), "\" not interactable")));
    return ConsoleReply::fail(str("button \"", clicked->path(), "\" is not interactable"));
}

ConsoleReply text(Engine& engine, const std::vector<std::string>& args) {
    if (args.size() != 1) return ConsoleReply::fail("usage: text PATH");
    Result<SceneObject*> found = resolve_console_path(engine, args[0]);
    if (!found) return ConsoleReply::fail(found.error());
    SceneObject* o = *found;
    const Text* t = o->get_component<Text>();
    if (!t) return ConsoleReply::fail(str("\"", o->path(), "\" has no Text"));
    return ConsoleReply::with(t->text);
}

}  // namespace

RF_CONSOLE_COMMAND("click", "click PATH: a press and release at the widget's centre", click)
RF_CONSOLE_COMMAND("text", "text PATH: the widget's text", text)

}  // namespace rf
