/*
 * Finds the buttons a press can reach and gives each one two addresses: a name path for reading
 * and a list of child indices for finding it again. Reachability is decided by asking the Ui what
 * lies at a button's centre, so the answer follows the current layout and whatever is drawn on
 * top. The same test, turned round, lists the covered buttons of a dialog.
 */
#include "bots/explorer_buttons.h"

#include <algorithm>
#include <functional>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui.h"

namespace rf {

// Siblings may share a name, so two objects can have the same path; indices_of tells them apart.
std::string path_of(const SceneObject& o) {
    return o.parent() ? path_of(*o.parent()) + "/" + o.name() : o.name();
}

// Child indices from the scene roots down to the object.
std::vector<int> indices_of(Engine& engine, const SceneObject& o) {
    std::vector<int> out;
    const SceneObject* at = &o;
    // Indices are gathered from the object upwards, the root's own index last, and then reversed:
    // 1, 2, 0 becomes {0, 2, 1}, which object_at reads from the front.
    for (; at->parent(); at = at->parent()) {
        const auto& siblings = at->parent()->children();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == at) out.push_back(int(i));
    }
    const auto& roots = engine.roots();
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == at) out.push_back(int(i));
    std::reverse(out.begin(), out.end());
    return out;
}

SceneObject* object_at(Engine& engine, const std::vector<int>& at) {
    // A negative index turns into a huge size_t, so this bounds check rejects it too.
    if (at.empty() || size_t(at[0]) >= engine.roots().size()) return nullptr;
    SceneObject* o = engine.roots()[size_t(at[0])].get();
    for (size_t i = 1; i < at.size() && o; ++i)
        o = size_t(at[i]) < o->children().size() ? o->children()[size_t(at[i])].get() : nullptr;
    return o;
}

namespace {
// A button a player can press: shown, interactable, and the press at its centre reaches it
// (nothing else lies on top).
bool pressable(Ui& ui, SceneObject& o, const Button& b) {
    if (!b.interactable || !b.active_and_enabled()) return false;
    const UiRect* rect = o.get_component<UiRect>();
    if (!rect) return false;
    SceneObject* over = ui.hit(rect->rect().center());
    // The topmost hit is often a label or image inside the button, so climb to the nearest
    // ancestor with a Button; only if that is this very object does the press count.
    for (; over; over = over->parent())
        if (over->get_component<Button>()) return over == &o;
    return false;
}

}  // namespace

bool on_scrolling_list(const SceneObject& o) {
    for (const SceneObject* at = o.parent(); at; at = at->parent())
        if (at->get_component<ScrollView>()) return true;
    return false;
}

std::vector<SceneObject*> pressable_buttons(Engine& engine) {
    std::vector<SceneObject*> out;
    Ui& ui = engine.service<Ui>();
    engine.for_each_object([&](SceneObject& o) {
        if (!o.active_in_hierarchy()) return true;
        if (const Button* b = o.get_component<Button>(); b && pressable(ui, o, *b)) out.push_back(&o);
        return true;
    });
    return out;
}

// The buttons under a dialog that lie under something else.
std::vector<std::string> covered_buttons(Engine& engine, const SceneObject& dialog) {
    std::vector<std::string> out;
    Ui& ui = engine.service<Ui>();
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        // An inactive object hides its whole subtree, so its children are not visited.
        if (!o.active_in_hierarchy()) return;
        if (const Button* b = o.get_component<Button>(); b && b->interactable && !pressable(ui, o, *b))
            out.push_back(o.name());
        for (auto& child : o.children()) visit(*child);
    };
    visit(const_cast<SceneObject&>(dialog));
    return out;
}

}  // namespace rf
