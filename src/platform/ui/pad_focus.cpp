// The d-pad focus: the nearest reachable button in the pressed direction.
#include "platform/ui/pad_focus.h"

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/render/render.h"
#include "platform/services/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui.h"

namespace rf {
namespace {
// Moves a focus between buttons with the d-pad and taps the focused one. On a d-pad press
// begin_frame rebuilds the list of reachable buttons, picks a starting button or the best
// neighbour in that direction and keeps it in focus_; "pad a" clicks at the focused button's
// centre through Ui. draw reads the same focus_ and emits four thin quads around it. Positions are
// screen pixels with y up until draw flips them for the overlay.
struct Target {
    SceneObject* object;
    Rect rect;  // screen pixels, origin lower-left
};

// Buttons that take a tap at their centre now: shown, interactable, nothing on top of them.
std::vector<Target> reachable(Engine& engine) {
    std::vector<Target> out;
    Ui& ui = engine.service<Ui>();
    engine.for_each_object([&](SceneObject& o) {
        const Button* b = o.get_component<Button>();
        const UiRect* r = o.get_component<UiRect>();
        if (b && r && b->interactable && b->enabled() && o.active_in_hierarchy()) {
            const Rect rect = r->rect();
            if (rect.width > 0 && rect.height > 0 && ui.hit(rect.center()) == &o) out.push_back({&o, rect});
        }
        return true;
    });
    return out;
}

// Nearest along the direction, with sideways distance counting double; null when none lies that way.
SceneObject* next_along(const std::vector<Target>& targets, Vec2 from, Vec2 direction) {
    SceneObject* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    for (const Target& t : targets) {
        const Vec2 d = t.rect.center() - from;
        const float along = glm::dot(d, direction);
        // Skips targets less than about a pixel ahead, which also rules out the focused button
        // itself, whose distance is 0.
        if (along <= 1) continue;
        // The cross product gives the distance off the axis. Pressing right, a button at d = (100,
        // 30) scores 100 + 2 * 30 = 160 and loses to one at (150, 0) with 150.
        const float score = along + 2 * std::abs(d.x * direction.y - d.y * direction.x);
        if (score < best_score) {
            best_score = score;
            best = t.object;
        }
    }
    return best;
}
}  // namespace

SceneObject* PadFocus::focused() const {
    SceneObject* o = focus_.get();
    // A hidden object counts as no focus, but focus_ keeps it, so it is focused again if it
    // reappears before another button is picked.
    return o && o->active_in_hierarchy() ? o : nullptr;
}

void PadFocus::begin_frame() {
    const Input& in = engine_.service<Input>();
    if (!in.any_key_down()) return;
    static constexpr std::pair<const char*, Vec2> k_moves[] = {
        {"pad dpup", {0, 1}}, {"pad dpdown", {0, -1}}, {"pad dpleft", {-1, 0}}, {"pad dpright", {1, 0}}};
    for (auto [key, direction] : k_moves) {
        // The first pressed direction in table order decides, and the returns below skip "pad a"
        // for that frame.
        if (!in.key_down(key)) continue;
        const std::vector<Target> targets = reachable(engine_);
        if (targets.empty()) return;
        SceneObject* now = focused();
        if (!now) {
            // The first press picks the top-left button.
            const Target* first = &targets.front();
            // Centres within one pixel in height count as one row, where the smaller x wins; y
            // points up, so a larger y is a higher row.
            for (const Target& t : targets)
                if (t.rect.center().y > first->rect.center().y + 1 ||
                    (std::abs(t.rect.center().y - first->rect.center().y) <= 1 &&
                     t.rect.center().x < first->rect.center().x))
                    first = &t;
            focus_ = first->object;
            return;
        }
        const Rect r = now->get_component<UiRect>()->rect();
        // With nothing in that direction the focus stays where it is.
        if (SceneObject* next = next_along(targets, r.center(), direction)) focus_ = next;
        return;
    }
    if (in.key_down("pad a"))
        if (SceneObject* o = focused())
            engine_.service<Ui>().click_at(o->get_component<UiRect>()->rect().center());
}

void PadFocus::draw(std::vector<OverlayItem>& out) const {
    SceneObject* o = focused();
    if (!o) return;
    const Rect r = o->get_component<UiRect>()->rect();
    // On a screen 720 high, a button at y 200 and 40 high gives y = 720 - 240 - 4 = 476 and ht =
    // 48.
    const float h = float(engine_.service<Screen>().height());
    // Overlay rects are top-left based; the frame sits just outside the button.
    const float t = 4, x = r.x - t, y = h - (r.y + r.height) - t, w = r.width + 2 * t, ht = r.height + 2 * t;
    const Color gold{1, 0.85f, 0.2f, 1};
    for (Rect edge :
         {Rect{x, y, w, t}, Rect{x, y + ht - t, w, t}, Rect{x, y, t, ht}, Rect{x + w - t, y, t, ht}}) {
        OverlayQuad q;
        q.rect = edge;
        q.color = gold;
        out.emplace_back(q);
    }
}

RF_SERVICE(PadFocus, 45)

}  // namespace rf
