// The Ui service: layout, pointer dispatch and drawing of every canvas.
#pragma once
#include <deque>
#include <map>

#include "platform/ui/gui_texture.h"
#include "platform/ui/widget.h"

namespace rf {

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
    // No canvas and nothing left of the last layout: nothing to do, not even a call.
    void layout() {
        if (canvases_.empty() && entries_.empty() && clips_.empty())
            dirty_ = false;
        else
            lay_out_canvases();
    }
    void lay_out_canvases();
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

}  // namespace rf
