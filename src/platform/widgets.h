// Widgets: canvases scaled from a reference resolution, rect layout with anchors and pivots, pointer
// hit testing and event dispatch, and the widget kinds (text, image, slider, button, pointer events,
// scroll view, scrollbar, animator, on-screen texture).
//
// Coordinates: layout works in canvas units inside each parent's rect, y up. Screen rects that
// widgets report (rect(), GuiTexture) are pixels with the origin at the lower-left corner, like
// touch positions; gui_rect() gives the same rect with the origin at the top-left, like the GUI pass.
// An object's local rotation about z turns its widget counter-clockwise on screen about its pivot,
// and its local x/y scale scales it about the pivot; both carry over to its children.
#pragma once
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/render.h"

namespace rf {

class Canvas;
class ScrollView;

// Screen space draws everything under the canvas object; the scale maps canvas units to pixels.
class Canvas : public Component {
  public:
    float reference_width = 1280;
    float reference_height = 720;
    float match = 0.5f;      // 0 follows the screen width, 1 its height, between: the log-average
    int32_t sort_order = 0;  // canvases draw in ascending order, then in creation order
    // Drawn after the GUI pass (and over the on-screen textures), after every canvas without it.
    bool above_gui_pass = false;
    Ref<Camera> camera;  // when set, the canvas shows and takes pointers only while it is live

    // Pixels per canvas unit at the current screen size.
    float scale_factor() const;
    bool showing() const;
    void on_create() override;
    static void bind(TypeBuilder<Canvas>& t);
};

// Where a widget lies: its rect in its own space and the map from that space to screen pixels
// (origin lower-left).
struct UiPlacement {
    Rect rect;      // canvas units
    Affine2 frame;  // own space -> screen pixels, y up

    // Axis-aligned screen bounds of the rect, pixels, origin lower-left.
    Rect screen_bounds() const;
    // The screen point (pixels, origin lower-left) in own space; false when the map is degenerate.
    bool to_local(Vec2 screen, Vec2& local) const;
    bool contains(Vec2 screen) const;
};

// The layout of one widget inside its parent's rect (the screen for a canvas's children).
class UiRect : public Component {
  public:
    Vec2 anchor_min{0.5f};  // fractions of the parent's rect
    Vec2 anchor_max{0.5f};
    Vec2 pivot{0.5f};           // fraction of the own rect
    Vec2 anchored_position{0};  // pivot offset from the anchor point, canvas units
    Vec2 size_delta{100, 100};  // size beyond the anchors' span, canvas units

    UiPlacement placement() const;
    // Screen pixels, origin lower-left (touch space).
    Rect rect() const { return placement().screen_bounds(); }
    // Screen pixels, origin top-left (GUI space).
    Rect gui_rect() const;
    // Own size in canvas units.
    Vec2 size() const;

    static void bind(TypeBuilder<UiRect>& t);

  private:
    friend class Ui;
    Vec2 last_pixel_size_{-1};
};

// The rect of the child inside a parent rect (both in the parent's own space).
Rect layout_rect(const UiRect& r, Rect parent);

enum PointerEventKind : unsigned {
    pointer_down_events = 1,
    pointer_up_events = 2,
    click_events = 4,
    drag_events = 8
};

struct PointerEvent {
    int pointer_id = 0;
    Vec2 position{0};        // pixels, origin lower-left
    Vec2 press_position{0};  // where the pointer went down
    Vec2 delta{0};           // movement since the last event of this pointer, pixels
};

// Base of the components that draw under a canvas or take pointer events.
class Widget : public Component {
  public:
    // Bits of PointerEventKind this widget takes.
    virtual unsigned pointer_events() const { return 0; }
    virtual void pointer_down(const PointerEvent&) {}
    virtual void pointer_up(const PointerEvent&) {}
    virtual void pointer_click(const PointerEvent&) {}
    // A press that may become a drag.
    virtual void potential_drag(const PointerEvent&) {}
    virtual void begin_drag(const PointerEvent&) {}
    virtual void drag(const PointerEvent&) {}
    virtual void end_drag(const PointerEvent&) {}
    // Before the object's children are laid out (a slider places its fill and handle).
    virtual void before_layout() {}
    // False: a press drags at once, without the few pixels of slack that keep taps from dragging.
    virtual bool drag_threshold() const { return true; }
};

// A widget that draws: colour, and whether it takes pointers.
class Graphic : public Widget {
  public:
    Color color;
    bool raycast_target = true;
    Color state_tint;  // set by a button on the same object: pressed or disabled look

    Color shown_color() const;
    virtual void draw(const UiPlacement& at, int screen_height, std::vector<OverlayItem>& out) const = 0;
};

class Text : public Graphic {
  public:
    std::string text;
    float font_size = 14;  // line height, canvas units
    TextAnchor alignment = TextAnchor::upper_left;
    // Drawn first, offset by outline_width canvas units in eight directions; alpha 0 draws none.
    Color outline{0, 0, 0, 0};
    float outline_width = 2;

    Text() { raycast_target = false; }
    void draw(const UiPlacement& at, int screen_height, std::vector<OverlayItem>& out) const override;
    static void bind(TypeBuilder<Text>& t);
};

class UiImage : public Graphic {
  public:
    TextureRef texture;  // empty: plain colour
    FillMethod fill_method = FillMethod::none;

    float fill_amount() const { return clamp01(fill_amount_); }
    void set_fill_amount(float amount);
    void draw(const UiPlacement& at, int screen_height, std::vector<OverlayItem>& out) const override;
    static void bind(TypeBuilder<UiImage>& t);

  private:
    float fill_amount_ = 1;
};

enum class SliderDirection { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

// A value in [min_value, max_value], set by code or by a pointer pressed or dragged along its rect.
class Slider : public Widget {
  public:
    bool interactable = true;
    bool whole_numbers = false;
    SliderDirection direction = SliderDirection::left_to_right;
    Ref<UiRect> fill_rect;    // stretched from the start to the value
    Ref<UiRect> handle_rect;  // placed at the value

    float value() const { return clamp_value(value_); }
    void set_value(float v) { value_ = clamp_value(v); }
    float min_value() const { return min_; }
    float max_value() const { return max_; }
    // Changing the range keeps the value inside it.
    void set_min_value(float v);
    void set_max_value(float v);
    // 0..1 across the range.
    float normalized_value() const;
    void set_normalized_value(float n);

    unsigned pointer_events() const override { return pointer_down_events | drag_events; }
    void pointer_down(const PointerEvent& e) override { follow(e); }
    void drag(const PointerEvent& e) override { follow(e); }
    bool drag_threshold() const override { return false; }
    void before_layout() override;
    static void bind(TypeBuilder<Slider>& t);

  private:
    float clamp_value(float v) const;
    void follow(const PointerEvent& e);
    float value_ = 0, min_ = 0, max_ = 1;
};

// Calls its bindings when tapped (pressed and released on it) while interactable.
class Button : public Widget {
  public:
    bool interactable = true;
    std::vector<Binding> on_click;
    Color normal_color{1, 1, 1, 1};
    Color pressed_color{0.78f, 0.78f, 0.78f, 1};
    Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};

    bool pressed() const { return pressed_; }
    unsigned pointer_events() const override {
        return pointer_down_events | pointer_up_events | click_events;
    }
    void pointer_down(const PointerEvent&) override { pressed_ = true; }
    void pointer_up(const PointerEvent&) override { pressed_ = false; }
    void pointer_click(const PointerEvent&) override;
    void before_layout() override;
    void on_disable() override { pressed_ = false; }
    static void bind(TypeBuilder<Button>& t);

  private:
    bool pressed_ = false;
};

// Press and release bindings (a hold button).
class PointerEvents : public Widget {
  public:
    std::vector<Binding> on_pointer_down;
    std::vector<Binding> on_pointer_up;

    unsigned pointer_events() const override { return pointer_down_events | pointer_up_events; }
    void pointer_down(const PointerEvent&) override { invoke(on_pointer_down); }
    void pointer_up(const PointerEvent&) override { invoke(on_pointer_up); }
    static void bind(TypeBuilder<PointerEvents>& t);
};

enum class ScrollbarDirection { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

// A value 0..1 with a handle of `size` (fraction of the bar); linked both ways to a scroll view
// that names it.
class Scrollbar : public Widget {
  public:
    bool interactable = true;
    ScrollbarDirection direction = ScrollbarDirection::left_to_right;
    float size = 0.2f;
    Ref<UiRect> handle_rect;

    float value() const { return clamp01(value_); }
    // Clamped to 0..1; moves the linked scroll view.
    void set_value(float v);
    void set_value_without_notify(float v);
    bool horizontal() const {
        return direction == ScrollbarDirection::left_to_right ||
               direction == ScrollbarDirection::right_to_left;
    }

    unsigned pointer_events() const override { return drag_events; }
    void drag(const PointerEvent& e) override;
    bool drag_threshold() const override { return false; }
    void before_layout() override;
    static void bind(TypeBuilder<Scrollbar>& t);

  private:
    friend class ScrollView;
    float value_ = 0;
    Ref<ScrollView> linked_;
};

enum class MovementType { unrestricted, elastic, clamped };

// Moves its content inside its viewport by dragging, with inertia and elastic edges. Normalized
// positions run 0..1: horizontal from the content's left end, vertical from its bottom end.
class ScrollView : public Widget {
  public:
    Ref<UiRect> content;
    Ref<UiRect> viewport;  // empty: the scroll view's own rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movement_type = MovementType::elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float deceleration_rate = 0.135f;  // velocity kept after one second
    Ref<Scrollbar> horizontal_scrollbar;
    Ref<Scrollbar> vertical_scrollbar;
    std::vector<Binding> on_drag;
    std::vector<Binding> on_end_drag;

    float horizontal_normalized_position() const { return normalized(0); }
    void set_horizontal_normalized_position(float v) { set_normalized(0, v); }
    float vertical_normalized_position() const { return normalized(1); }
    void set_vertical_normalized_position(float v) { set_normalized(1, v); }
    Vec2 velocity() const { return velocity_; }
    void set_velocity(Vec2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }

    unsigned pointer_events() const override { return drag_events; }
    void potential_drag(const PointerEvent&) override { velocity_ = Vec2(0); }
    void begin_drag(const PointerEvent& e) override;
    void drag(const PointerEvent& e) override;
    void end_drag(const PointerEvent& e) override;
    // Links the scrollbars while enabled.
    void on_enable() override;
    void on_late_frame() override;
    void on_disable() override;
    static void bind(TypeBuilder<ScrollView>& t);

  private:
    struct Bounds {
        Vec2 min{0}, max{0};
        Vec2 size() const { return max - min; }
    };
    Bounds view_bounds() const;
    // In the viewport's own space; padded: grown to the view's size about the content's pivot.
    Bounds content_bounds(bool padded = true) const;
    Vec2 offset_for(Vec2 delta) const;
    float normalized(int axis) const;
    void set_normalized(int axis, float v);
    // Moves the content by a delta in the viewport's space, on the enabled axes only.
    void move_content(Vec2 delta, bool all_axes = false);
    Vec2 content_position() const;  // content min corner, viewport space
    void update_scrollbars(Vec2 offset);
    bool local_point(Vec2 screen, Vec2& out) const;

    Vec2 velocity_{0};
    bool dragging_ = false;
    Vec2 pointer_start_{0};
    Vec2 content_start_{0};
    Vec2 previous_position_{0};
};

// Properties an animation track drives.
enum class AnimProperty { alpha, color, active, position, scale, anchored_position };

struct AnimKey {
    float time = 0;
    Vec4 value{0};
};
struct AnimTrack {
    Ref<SceneObject> target;  // empty: the animator's own object
    AnimProperty property = AnimProperty::alpha;
    std::vector<AnimKey> keys;  // in ascending time
};
struct AnimEvent {
    float time = 0;
    std::string call;  // a method of a component on the animator's object
    Json args = Json::array();
};
struct AnimState {
    std::string name;
    float length = 1;  // seconds of game time
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
};
struct AnimTransition {
    std::string from;     // empty: from any state
    std::string trigger;  // empty: when `from` has played to its end
    std::string to;
};

template <>
struct Codec<AnimTrack> {
    static std::string name() { return "animation track"; }
    static bool decode(const Json& j, AnimTrack& v, const CodecContext& ctx, std::string& e);
    static Json encode(const AnimTrack& v, const CodecContext& ctx);
};
template <>
struct Codec<AnimEvent> {
    static std::string name() { return "animation event"; }
    static bool decode(const Json& j, AnimEvent& v, const CodecContext& ctx, std::string& e);
    static Json encode(const AnimEvent& v, const CodecContext& ctx);
};
template <>
struct Codec<AnimState> {
    static std::string name() { return "animation state"; }
    static bool decode(const Json& j, AnimState& v, const CodecContext& ctx, std::string& e);
    static Json encode(const AnimState& v, const CodecContext& ctx);
};
template <>
struct Codec<AnimTransition> {
    static std::string name() { return "animation transition"; }
    static bool decode(const Json& j, AnimTransition& v, const CodecContext& ctx, std::string& e);
    static Json encode(const AnimTransition& v, const CodecContext& ctx);
};

// Plays named states of keyed tracks; triggers move between states. Enabling starts it in the
// default state; disabling stops it where it is.
class Animator : public Component {
  public:
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string default_state;  // empty: the first state

    // Stays set until a transition takes it.
    void set_trigger(const std::string& name);
    void reset_trigger(const std::string& name);
    bool trigger_set(const std::string& name) const { return triggers_.count(name) > 0; }
    // Jumps to a state at its start.
    void play(const std::string& state);
    const std::string& current_state() const;
    double state_time() const { return time_; }

    void on_create() override;
    void on_enable() override;
    void on_late_frame() override;
    static void bind(TypeBuilder<Animator>& t);

  private:
    int index_of(const std::string& name) const;
    void enter(int index);
    void fire_events(double after, double up_to);
    void apply() const;
    int state_ = -1;
    double time_ = 0;
    double fired_to_ = -1;  // events up to this state time have fired
    std::set<std::string> triggers_;
};

// Widgets under it show only inside its rect, and pointers outside that rect pass them by (a scroll
// view's viewport). Quads are cut to the rect; labels that reach outside it show while their centre
// lies inside; turned widgets are kept or dropped whole.
class RectMask : public Widget {};

// An on-screen texture outside any canvas at a pixel rect (origin lower-left), drawn after the
// canvases; colour tints it and its alpha fades it.
class GuiTexture : public Component {
  public:
    TextureRef texture;
    Color color;
    Rect pixel_inset;  // pixels, origin lower-left of the screen

    Rect screen_rect() const { return pixel_inset; }
    // Whether the screen point (pixels, origin lower-left) lies on the texture.
    bool hit_test(Vec2 point) const { return pixel_inset.contains(point); }
    void on_create() override;
    static void bind(TypeBuilder<GuiTexture>& t);
};

// Lays out the canvases, dispatches pointers from Input's touches (and the mouse as finger 0),
// and draws the widgets.
class Ui : public Service {
  public:
    explicit Ui(Engine& engine) : Service(engine) {}

    // The topmost object whose raycast-target graphic lies at a screen point (pixels, lower-left).
    SceneObject* hit(Vec2 point);
    // A press and a release at a point now, through hit testing; the object whose widgets took
    // the click, or null.
    SceneObject* click_at(Vec2 point);
    // Overlay items of every showing canvas, then the on-screen textures; the canvases drawn
    // above the GUI pass come from draw_above_gui_pass.
    void draw(std::vector<OverlayItem>& out);
    void draw_above_gui_pass(std::vector<OverlayItem>& out);

    void add(Canvas& canvas) { canvases_.emplace_back(&canvas); }
    void add(GuiTexture& texture) { textures_.emplace_back(&texture); }

    void begin_frame() override;
    void app_reset() override;

  private:
    struct Entry {
        const Graphic* graphic;
        UiPlacement at;
        const Rect* clip;  // screen pixels, origin lower-left; null: not masked
        bool above_gui_pass;
    };
    struct Pointer {
        Vec2 press_position{0};
        Vec2 position{0};
        Ref<SceneObject> pressed;  // the down handler, or the click handler when none
        Ref<SceneObject> dragged;  // the drag handler
        bool dragging = false;
        bool eligible_for_click = true;
    };
    void layout();
    void draw_entries(std::vector<OverlayItem>& out, bool above_gui_pass) const;
    void layout_object(SceneObject& o, const UiPlacement& at, float scale, const Rect* clip,
                       std::vector<Ref<SceneObject>>& resized);
    SceneObject* hit_laid_out(Vec2 point);
    void press(int id, Vec2 position);
    void move(int id, Vec2 position);
    SceneObject* release(int id, Vec2 position, bool cancelled);

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<GuiTexture>> textures_;
    std::vector<Entry> entries_;
    std::deque<Rect> clips_;  // the masks' rects of the last layout (stable addresses)
    std::map<int, Pointer> pointers_;
    bool dirty_ = true;  // widgets ran handlers since the last layout
    bool laying_above_gui_pass_ = false;
    bool mouse_down_ = false;  // pointer 0 is the mouse's
};

// The widget's placement: the object's UiRect, or the parent's when it has none.
UiPlacement placement_of(const SceneObject& object);

// Names that scene files use for the enum values.
template <>
struct EnumNames<SliderDirection> {
    static constexpr std::pair<SliderDirection, const char*> values[] = {
        {SliderDirection::left_to_right, "left_to_right"},
        {SliderDirection::right_to_left, "right_to_left"},
        {SliderDirection::bottom_to_top, "bottom_to_top"},
        {SliderDirection::top_to_bottom, "top_to_bottom"}};
};

template <>
struct EnumNames<ScrollbarDirection> {
    static constexpr std::pair<ScrollbarDirection, const char*> values[] = {
        {ScrollbarDirection::left_to_right, "left_to_right"},
        {ScrollbarDirection::right_to_left, "right_to_left"},
        {ScrollbarDirection::bottom_to_top, "bottom_to_top"},
        {ScrollbarDirection::top_to_bottom, "top_to_bottom"}};
};

template <>
struct EnumNames<MovementType> {
    static constexpr std::pair<MovementType, const char*> values[] = {
        {MovementType::unrestricted, "unrestricted"},
        {MovementType::elastic, "elastic"},
        {MovementType::clamped, "clamped"}};
};

template <>
struct EnumNames<AnimProperty> {
    static constexpr std::pair<AnimProperty, const char*> values[] = {
        {AnimProperty::alpha, "alpha"},   {AnimProperty::color, "color"},
        {AnimProperty::active, "active"}, {AnimProperty::position, "position"},
        {AnimProperty::scale, "scale"},   {AnimProperty::anchored_position, "anchored_position"}};
};

}  // namespace rf
