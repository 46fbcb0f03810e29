// Ribbons in the world: a component that hands ribbons made by code to the frame, and the trail that
// its object leaves behind while it moves.
#pragma once
#include <deque>
#include <vector>

#include "platform/render/render.h"

namespace rf {

// Draws the ribbons that code puts in it, while enabled on an active object. World positions.
class RibbonRenderer : public Component {
  public:
    std::vector<Ribbon> ribbons;
    int32_t layer = 0;  // 0..31, matched against a camera's culling mask

    void on_create() override;
    static void bind(TypeBuilder<RibbonRenderer>& t);
};

// While `emitting`, leaves a ribbon behind its object: every point lives `lifetime` seconds of game
// time while its width and colour go from the start values to the end ones. A pause in the emission
// starts a new strand. At the low graphics quality the ribbon is coarser and shorter.
class TrailRenderer : public Component {
  public:
    bool emitting = true;
    float lifetime = 1.5f;     // seconds
    float min_distance = 2;    // world units between kept points
    float start_width = 0.4f;  // world units
    float end_width = 1.2f;
    Color start_color{1, 1, 1, 0.6f}, end_color{1, 1, 1, 0};
    bool additive = false;
    int32_t layer = 0;

    void on_start() override;
    void on_late_frame() override;
    void on_disable() override;
    // Forgets every point (the trail vanishes at once).
    void clear();
    static void bind(TypeBuilder<TrailRenderer>& t);

  private:
    // The strands as drawn, newest point first, for points that live `life` seconds.
    std::vector<Ribbon> strands(float life) const;
    struct Point {
        Vec3 position;
        float age;
        bool starts_strand;  // not joined to the point before it
    };
    std::deque<Point> points_;  // oldest first
    bool was_emitting_ = false;
    Ref<RibbonRenderer> out_;
};

}  // namespace rf
