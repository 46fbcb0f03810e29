// Canvas scaling, rect layout and placements, and the Ui service's layout, drawing and hit tests.
#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/gui_texture.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_affine.h"
#include "platform/ui/widget.h"

namespace rf {

namespace ui {
// Places widgets, then draws and hit-tests them from one flat list. A layout walks the showing
// canvases from their roots, gives active objects a rect in canvas units plus a frame mapping it
// to screen pixels with y up, and fills entries_ in drawing order. Drawing reads that list
// forwards and cuts items to their masks; hit tests read it backwards. Overlay items count y down
// from the top, so positions are flipped on the way out. placement_of works apart from the list,
// climbing the parents whenever it is called.
unsigned kind_of(const Component& c) {
    // A few dozen component types at most: a flat list beats hashing.
    static std::vector<std::pair<const TypeInfo*, unsigned>> kinds;  // main thread only
    const TypeInfo* type = &c.type();
    for (auto& [t, k] : kinds)
        if (t == type) return k;
    unsigned k = (dynamic_cast<const Widget*>(&c) ? widget_kind : 0u) |
                 (dynamic_cast<const Graphic*>(&c) ? graphic_kind : 0u) |
                 (dynamic_cast<const UiRect*>(&c) ? rect_kind : 0u) |
                 (dynamic_cast<const RectMask*>(&c) ? mask_kind : 0u);
    kinds.emplace_back(type, k);
    return k;
}

UiRect* rect_of(const SceneObject& o) {
    for (auto& c : o.components())
        if (kind_of(*c) & rect_kind) return static_cast<UiRect*>(c.get());
    return nullptr;
}

bool invert(const Affine2& m, Affine2& out) {
    float det = m.a * m.d - m.b * m.c;
    // A zero scale on either axis gives a zero determinant; stopping here avoids dividing by it,
    // and UiPlacement::contains then reports a miss.
    if (std::abs(det) < 1e-12f) return false;
    float ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    // The new offset is the old one sent through the inverted linear part and negated: scale 2
    // with offset 10 inverts to scale 0.5 with offset -5.
    out = {ia, ib, ic, id, -(ia * m.tx + ic * m.ty), -(ib * m.tx + id * m.ty)};
    return true;
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rects that do not meet give size 0, never a negative one: spans 0..10 and 20..30 yield x 20,
    // width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect bounds(const Rect& r, const Affine2& m) {
    Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
    Vec2 lo = m.apply(corners[0]), hi = lo;
    for (Vec2 c : corners) {
        lo = glm::min(lo, m.apply(c));
        hi = glm::max(hi, m.apply(c));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool clip(OverlayItem& item, const Rect& mask) {
    if (auto* text = std::get_if<OverlayText>(&item)) {
        Rect b = bounds(text->rect, text->transform);
        // Text is kept or dropped whole, by whether its centre lies in the mask.
        return mask.contains(b.center());
    }
    auto& quad = std::get<OverlayQuad>(item);
    Rect b = bounds(quad.rect, quad.transform);
    Rect cut = intersect(b, mask);
    if (cut.width <= 0 || cut.height <= 0) return false;
    // The cut below works on an untransformed rect, so a turned or part-filled quad that overlaps
    // the mask stays whole.
    if (cut == b || quad.transform != Affine2{} || quad.fill_method != FillMethod::none) return true;
    // Axis-aligned and unfilled: cut the rect and the part of the texture it shows alike.
    const Rect& r = quad.rect;
    Rect uv = quad.uv;
    // A rect at x 100, 200 wide, cut from x 150 loses its first quarter, so uv.x moves on by a
    // quarter of uv.width. The divisors are not zero, since the cut has area.
    quad.uv = {uv.x + uv.width * (cut.x - r.x) / r.width, uv.y + uv.height * (cut.y - r.y) / r.height,
               uv.width * cut.width / r.width, uv.height * cut.height / r.height};
    // r refers to quad.rect, so this has to come after the texture part is worked out.
    quad.rect = cut;
    return true;
}

void to_overlay(Rect own, const Affine2& m, int screen_height, Rect& rect, Affine2& transform, float& scale) {
    const float h = float(screen_height);
    if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) {
        // Axis-aligned: plain pixel rects, which is what nearly every widget is.
        float x = m.a * own.x + m.tx, y = m.d * own.y + m.ty;
        // On a 720 pixel screen, a rect at y 10, 20 high, under scale 2 and no offset spans 20..60
        // from the bottom, so its overlay top is 660.
        rect = {x, h - (y + m.d * own.height), m.a * own.width, m.d * own.height};
        transform = {};
        scale = m.d;
        return;
    }
    Affine2 f = flip(screen_height);
    rect = {own.x, h - own.y - own.height, own.width, own.height};
    // The right-hand flip takes the overlay rect back to y up, the frame then places it, and the
    // left-hand flip returns to y down.
    transform = f * m * f;
    scale = 1;
}
}  // namespace ui

// ---- Canvas

float Canvas::scale_factor() const {
    const Screen& screen = engine().service<Screen>();
    float w = float(screen.width()) / std::max(reference_width, 1.0f);
    float h = float(screen.height()) / std::max(reference_height, 1.0f);
    float m = clamp01(match);
    // Blending logarithms makes opposite ratios cancel: width ratio 2 and height ratio 0.5 at
    // match 0.5 give scale 1, where a plain average would give 1.25.
    const float scale = std::exp2((1 - m) * std::log2(w) + m * std::log2(h));
    if (smallest_control <= 0) return scale;
    // Raises the scale until smallest_control units cover min_control_mm: if that length is 60
    // pixels and the control is 40 units, the scale is at least 1.5.
    return std::max(scale, screen.pixels_for_mm(min_control_mm) / smallest_control);
}

bool Canvas::showing() const {
    return active_and_enabled() && (!camera || camera->active_and_enabled());
}

void Canvas::on_create() {
    engine().service<Ui>().add(*this);
}

void Canvas::bind(TypeBuilder<Canvas>& t) {
    RF_FIELDS(t, reference_width, reference_height, match, sort_order, above_gui_pass, camera,
              smallest_control, min_control_mm);
}
RF_COMPONENT(Canvas)

// ---- Layout

namespace {
UiPlacement root_placement(const Canvas& canvas) {
    const Screen& screen = canvas.engine().service<Screen>();
    float s = canvas.scale_factor();
    // The rect is the screen in canvas units and the frame scales it back: 1920 pixels at scale
    // 1.5 are 1280 units.
    return {{0, 0, float(screen.width()) / s, float(screen.height()) / s}, ui::scaling(Vec2(s))};
}

UiPlacement child_placement(const SceneObject& o, const UiPlacement& parent) {
    const UiRect* r = ui::rect_of(o);
    // An object without a UiRect passes its parent's placement through, and its own rotation and
    // scale are not applied.
    if (!r) return parent;
    Rect own = layout_rect(*r, parent.rect);
    Vec2 pivot{own.x + own.width * r->pivot.x, own.y + own.height * r->pivot.y};
    const Transform& t = o.transform();
    Vec3 scale = t.local_scale();
    Quat turn = t.local_rotation();
    if (turn == Quat(1, 0, 0, 0) && scale.x == 1 && scale.y == 1) return {own, parent.frame};
    // Read from right to left: move the pivot to the origin, scale, turn about z, move back. The
    // pivot thus stays put, and children inherit the result through the frame.
    Affine2 local = Affine2::translation(pivot) * Affine2::rotation_about(quat_to_euler(turn).z, Vec2(0)) *
                    ui::scaling({scale.x, scale.y}) * Affine2::translation(-pivot);
    return {own, parent.frame * local};
}
}  // namespace

Rect layout_rect(const UiRect& r, Rect parent) {
    Vec2 lo{parent.x + parent.width * r.anchor_min.x, parent.y + parent.height * r.anchor_min.y};
    Vec2 hi{parent.x + parent.width * r.anchor_max.x, parent.y + parent.height * r.anchor_max.y};
    // size_delta adds to the span between the anchors: in a parent 800 wide, anchors 0 and 1 with
    // -20 give 780, while equal anchors make it the whole size.
    Vec2 size = hi - lo + r.size_delta;
    const bool narrow = r.narrow_below > 0 && parent.width < r.narrow_below;
    Vec2 pivot_at = lo + (hi - lo) * r.pivot + (narrow ? r.narrow_position : r.anchored_position);
    // With both anchors and the pivot at 0.5, no offset and size 100 in that parent, the pivot
    // lands at 400 and the left edge at 350.
    Vec2 min = pivot_at - size * r.pivot;
    return {min.x, min.y, size.x, size.y};
}

UiPlacement placement_of(const SceneObject& o) {
    // The climb ends at a canvas, whose root fills the screen whatever UiRect the same object
    // carries.
    if (const Canvas* canvas = o.get_component<Canvas>()) return root_placement(*canvas);
    if (!o.parent()) {
        // Outside any canvas: the screen, one unit per pixel.
        const Screen& screen = o.engine().service<Screen>();
        return child_placement(o, {{0, 0, float(screen.width()), float(screen.height())}, {}});
    }
    return child_placement(o, placement_of(*o.parent()));
}

Rect UiPlacement::screen_bounds() const {
    return ui::bounds(rect, frame);
}

bool UiPlacement::to_local(Vec2 screen, Vec2& local) const {
    Affine2 inverse;
    if (!ui::invert(frame, inverse)) return false;
    local = inverse.apply(screen);
    return true;
}

bool UiPlacement::contains(Vec2 screen) const {
    Vec2 local;
    return to_local(screen, local) && rect.contains(local);
}

Vec2 UiRect::size() const {
    Rect r = placement().rect;
    return {r.width, r.height};
}

UiPlacement UiRect::placement() const {
    return placement_of(object());
}

Rect UiRect::gui_rect() const {
    Rect r = rect();
    return {r.x, float(engine().service<Screen>().height()) - r.y - r.height, r.width, r.height};
}

void UiRect::bind(TypeBuilder<UiRect>& t) {
    RF_FIELDS(t, anchor_min, anchor_max, pivot, anchored_position, size_delta, narrow_below, narrow_position);
}
RF_COMPONENT(UiRect)
RF_COMPONENT(RectMask)

Color Graphic::shown_color() const {
    return {color.r * state_tint.r, color.g * state_tint.g, color.b * state_tint.b, color.a * state_tint.a};
}

// ---- The Ui service: layout, drawing, hit tests

void Ui::lay_out_canvases() {
    // Entries point into clips_, so the two are emptied together and rebuilt in one pass.
    entries_.clear();
    if (!clips_.empty()) clips_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    if (canvases_.empty()) {
        dirty_ = false;
        return;
    }
    std::vector<Canvas*> order;
    for (auto& c : canvases_)
        if (c->showing()) order.push_back(c.get());
    // Hits follow the drawing order, so the canvases above the GUI pass come last.
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        // The flag compares first, so sort_order only ranks canvases on the same side of the GUI
        // pass. Ties keep the order in which canvases were added.
        return std::pair(a->above_gui_pass, a->sort_order) < std::pair(b->above_gui_pass, b->sort_order);
    });
    std::vector<Ref<SceneObject>> resized;
    for (Canvas* c : order) {
        laying_above_gui_pass_ = c->above_gui_pass;
        layout_object(c->object(), root_placement(*c), c->scale_factor(), nullptr, resized);
    }
    dirty_ = false;
    // Handlers run after the walk because they may change the tree; the Refs let an object
    // destroyed by an earlier handler be skipped.
    for (auto& ref : resized)
        if (SceneObject* o = ref.get())
            engine_.notify(*o, "on_rect_resized", [](Component& comp) { comp.on_rect_resized(); });
}

// Goes depth first, adding an object's graphics before its children's, so children draw over their
// parent and later siblings over earlier ones.
void Ui::layout_object(SceneObject& o, const UiPlacement& at, float scale, const Rect* clip,
                       std::vector<Ref<SceneObject>>& resized) {
    bool masks = false;
    for (auto& c : o.components()) {
        unsigned kind = ui::kind_of(*c);
        if (!(kind & ui::widget_kind) || !c->active_and_enabled()) continue;
        // Runs before the children are placed, so changes made here to their rects count in the
        // same layout.
        static_cast<Widget*>(c.get())->before_layout();
        masks = masks || (kind & ui::mask_kind);
    }
    for (auto& c : o.components())
        if ((ui::kind_of(*c) & ui::graphic_kind) && c->active_and_enabled())
            entries_.push_back({static_cast<const Graphic*>(c.get()), at, clip, laying_above_gui_pass_});
    const Rect* inner = clip;
    if (masks) {
        // Nested masks narrow each other. A turned mask cuts to the upright box around it, and the
        // object's own graphics keep the outer clip.
        clips_.push_back(clip ? ui::intersect(*clip, at.screen_bounds()) : at.screen_bounds());
        inner = &clips_.back();
    }
    for (auto& child : o.children()) {
        if (!child->active_self()) continue;
        UiPlacement placed = child_placement(*child, at);
        if (UiRect* r = ui::rect_of(*child)) {
            Vec2 pixels{placed.rect.width * scale, placed.rect.height * scale};
            // A negative stored width means there is no earlier size to compare, so no notice goes
            // out. Sizes are in pixels, so a new canvas scale counts as a resize too.
            if (r->last_pixel_size_.x >= 0 && pixels != r->last_pixel_size_)
                resized.emplace_back(child.get());
            r->last_pixel_size_ = pixels;
        }
        layout_object(*child, placed, scale, inner, resized);
    }
}

void Ui::draw(std::vector<OverlayItem>& out) {
    layout();
    draw_entries(out, false);
    const int h = engine_.service<Screen>().height();
    // Destroyed textures go first, because the loop dereferences each Ref unchecked.
    if (!textures_.empty()) std::erase_if(textures_, [](const Ref<GuiTexture>& t) { return !t; });
    for (auto& ref : textures_) {
        const GuiTexture& t = *ref;
        if (!t.active_and_enabled() || !t.texture) continue;
        OverlayQuad quad;
        Rect r = t.pixel_inset;
        quad.rect = {r.x, float(h) - r.y - r.height, r.width, r.height};
        quad.texture = t.texture.image();
        quad.color = t.color;
        out.push_back(std::move(quad));
    }
}

// Laid out by draw, earlier in the same frame.
void Ui::draw_above_gui_pass(std::vector<OverlayItem>& out) {
    draw_entries(out, true);
}

void Ui::draw_entries(std::vector<OverlayItem>& out, bool above_gui_pass) const {
    if (entries_.empty()) return;
    const int h = engine_.service<Screen>().height();
    for (const Entry& e : entries_) {
        if (e.above_gui_pass != above_gui_pass) continue;
        // One graphic may push several items, such as outline copies or slices, and only those
        // from this index on belong to its mask.
        size_t first = out.size();
        e.graphic->draw(e.at, h, out);
        if (!e.clip) continue;
        Rect mask{e.clip->x, float(h) - e.clip->y - e.clip->height, e.clip->width, e.clip->height};
        for (size_t i = first; i < out.size();)
            if (ui::clip(out[i], mask))
                ++i;
            else
                out.erase(out.begin() + std::ptrdiff_t(i));
    }
}

SceneObject* Ui::hit(Vec2 point) {
    layout();
    return hit_laid_out(point);
}

SceneObject* Ui::hit_laid_out(Vec2 point) {
    // press and release come here several times a frame, so a new layout is made only after
    // handlers have run; hit asks for one each time.
    if (dirty_) layout();
    // Backwards, so the graphic drawn last wins. The point must lie in the mask as well as the
    // rect, which is tested in the widget's own space and so follows its rotation.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->graphic->raycast_target && (!it->clip || it->clip->contains(point)) && it->at.contains(point))
            return &it->graphic->object();
    return nullptr;
}

void Ui::app_reset() {
    canvases_.clear();
    textures_.clear();
    entries_.clear();
    // Presses under way are forgotten, so a later release finds no pointer and sends no events.
    pointers_.clear();
    dirty_ = true;
    mouse_down_ = false;
}

RF_SERVICE(Ui, 40)

}  // namespace rf
