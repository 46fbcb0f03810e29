// The Renderer service: one RenderFrame per frame from the live cameras, meshes, light and
// environment, with the widgets and the GUI pass on top.
#include <algorithm>
#include <cstdio>

#include "platform/render/gui.h"
#include "platform/render/mesh_instances.h"
#include "platform/render/notice.h"
#include "platform/render/render.h"
#include "platform/render/ribbons.h"
#include "platform/services/prefs_service.h"
#include "platform/ui/pad_focus.h"
#include "platform/ui/ui.h"

namespace rf {
namespace {
// Drops the handles of destroyed components; the live, enabled ones go to `out` in creation order.
template <class T>
void collect_live(std::vector<Ref<T>>& list, std::vector<T*>& out) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (auto& r : list)
        if (r->active_and_enabled()) out.push_back(r.get());
}
template <class T>
inline void live(std::vector<Ref<T>>& list, std::vector<T*>& out) {
    out.clear();
    if (!list.empty()) collect_live(list, out);
}

// The first of them only.
template <class T>
T* first_live(std::vector<Ref<T>>& list) {
    if (list.empty()) return nullptr;
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (auto& r : list)
        if (r->active_and_enabled()) return r.get();
    return nullptr;
}

// Emptied lists keep their capacity, so a frame like the last allocates nothing.
void empty_lists(RenderFrame& frame) {
    frame.overlay.clear();
    for (CameraView& view : frame.cameras) {
        view.draws.clear();
        view.ribbons.clear();
    }
}

// `built` becomes `shown`; `built` keeps the older frame's lists for the next build to reuse (its
// other members are all set again by then). Member by member: the generated move of a whole frame
// costs more than building an empty one. A new member of RenderFrame is taken here too.
void take_frame(RenderFrame& built, RenderFrame& shown) {
    shown.width = built.width;
    shown.height = built.height;
    shown.time = built.time;
    shown.render_scale = built.render_scale;
    shown.antialias = built.antialias;
    shown.lighting = built.lighting;
    shown.cameras.swap(built.cameras);
    shown.overlay.swap(built.overlay);
}

void restart(CameraView& view) {
    std::vector<MeshDraw> draws = std::move(view.draws);
    std::vector<Ribbon> ribbons = std::move(view.ribbons);
    view = CameraView{};
    view.draws = std::move(draws);
    view.ribbons = std::move(ribbons);
}
}  // namespace

void Renderer::render() {
    // Every other member is set below; the views and the overlay are the emptied ones of an older
    // frame, filled again.
    building_.lighting = Lighting{};
    const Screen& screen = engine_.service<Screen>();
    building_.width = screen.width();
    building_.height = screen.height();

    Lighting& lighting = building_.lighting;
    Color sky{0.45f, 0.65f, 0.9f, 1};
    bool outdoor = false;
    building_.time = float(engine_.clock().frame_time());
    const GraphicsQuality quality = graphics_quality(engine_);
    const QualityPreset preset = quality_preset(quality);
    building_.render_scale = std::clamp(
        std::min(render_scale, scene_scale(preset, building_.width, building_.height)), 0.25f, 1.0f);
    // A smaller picture is stretched as it is: the stretch's filter already softens its edges (a
    // smoothing pass changed a medium frame on a 2340x1080 screen by 55 dB) for about an eighth of
    // the frame's time on a software renderer.
    building_.antialias = preset.antialias && building_.render_scale >= 1;
    if (const Light* light = first_live(lights_)) {
        const Light& l = *light;
        lighting.light_direction = l.transform().forward();
        lighting.light_color = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1};
    }
    if (const Environment* environment = first_live(environments_)) {
        const Environment& env = *environment;
        sky = env.sky_color;
        lighting.ambient = env.ambient;
        lighting.fog = env.fog;
        lighting.fog_color = env.fog_color;
        lighting.fog_start = env.fog_start;
        outdoor = env.outdoor;
        if (outdoor) {
            lighting.sky_fill = env.sky_fill;
            lighting.ground_bounce = env.ground_bounce;
            lighting.haze = env.fog ? env.haze : 0.0f;
            lighting.filmic = true;
            lighting.clouds = preset.clouds;
            lighting.shadow_size = preset.shadow_size;
            lighting.shadow_taps = preset.shadow_taps;
        }
    }

    live(meshes_, live_meshes_);
    for (MeshRenderer* m : live_meshes_)
        if (m->mesh)
            draws_.push_back({m->layer,
                              {m->mesh.mesh(), m->transform().local_to_world(), m->material(), nullptr,
                               Vec3(0), 0, m->far_mesh.mesh(), m->far_distance}});
    live(instances_, live_instances_);
    for (MeshInstances* m : live_instances_) {
        if (!m->mesh) continue;
        const Mat4 model = m->transform().local_to_world();
        const Vec3 scale = m->transform().lossy_scale();
        const float grow = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        for (const MeshInstances::Cell& cell : m->cells(int(quality)))
            draws_.push_back(
                {m->layer,
                 {m->mesh.mesh(), model, m->material(), cell.transforms, Vec3(model * Vec4(cell.centre, 1)),
                  cell.radius * grow, m->far_mesh.mesh(), m->far_distance}});
    }
    live(ribbons_, live_ribbons_);
    for (RibbonRenderer* r : live_ribbons_)
        for (const Ribbon& ribbon : r->ribbons)
            if (ribbon.points.size() >= 2) ribbon_draws_.push_back({r->layer, &ribbon});

    std::vector<Camera*>& cameras = live_cameras_;
    live(cameras_, cameras);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    building_.cameras.resize(cameras.size());
    for (size_t i = 0; i < cameras.size(); ++i) {
        Camera* c = cameras[i];
        CameraView& view = building_.cameras[i];
        restart(view);
        view.position = c->transform().position();
        view.rotation = c->transform().rotation();
        view.fov_degrees = c->field_of_view;
        view.near_clip = c->near_clip;
        view.far_clip = c->far_clip;
        view.clear = c->clear_flag != ClearFlag::depth_only;
        view.clear_color = c->clear_flag == ClearFlag::solid_color ? c->clear_color : sky;
        view.sky = outdoor && c->clear_flag == ClearFlag::sky;
        view.viewport = c->viewport;
        const auto sees = [c](int32_t layer) {
            return layer >= 0 && layer < 32 && (uint32_t(c->culling_mask) >> layer) & 1u;
        };
        for (auto& [layer, draw] : draws_)
            if (sees(layer)) view.draws.push_back(draw);
        for (auto& [layer, ribbon] : ribbon_draws_)
            if (sees(layer)) view.ribbons.push_back(*ribbon);
    }
    draws_.clear();  // the views hold what they draw
    ribbon_draws_.clear();

    if (Ui* ui = engine_.find_service<Ui>()) ui->draw(building_.overlay);
}

void Renderer::add(MeshInstances& instances) {
    instances_.emplace_back(&instances);
}

void Renderer::add(RibbonRenderer& ribbons) {
    ribbons_.emplace_back(&ribbons);
}

void Renderer::end_gui() {
    if (Gui* gui = engine_.find_service<Gui>())
        building_.overlay.insert(building_.overlay.end(), gui->draw_list().begin(), gui->draw_list().end());
    if (Ui* ui = engine_.find_service<Ui>()) ui->draw_above_gui_pass(building_.overlay);
    if (PadFocus* focus = engine_.find_service<PadFocus>()) focus->draw(building_.overlay);
    if (show_frame_time) draw_frame_time();
    if (Prefs* prefs = engine_.find_service<Prefs>()) prefs->draw_notice(building_.overlay, building_.width);
    if (!notice_.empty())
        add_notice(building_.overlay, building_.width, notice_, {0.3f, 0.05f, 0.05f, 0.85f});
    // The last frame's buffers, emptied, are the next frame's.
    take_frame(building_, frame_);
    empty_lists(building_);
    if (present) present(frame_);
}

void Renderer::draw_frame_time() {
    // Real frame time, eased so the figure can be read.
    const double ms = engine_.clock().unscaled_delta_time() * 1000;
    frame_time_ms_ = frame_time_ms_ == 0 ? ms : frame_time_ms_ + (ms - frame_time_ms_) * 0.1;
    char text[48];
    std::snprintf(text, sizeof text, "%.1f ms  %.0f fps", frame_time_ms_,
                  frame_time_ms_ > 0 ? 1000 / frame_time_ms_ : 0.0);
    OverlayQuad back;
    back.rect = {8, 8, 200, 30};
    back.color = {0, 0, 0, 0.6f};
    building_.overlay.emplace_back(back);
    OverlayText t;
    t.text = text;
    t.rect = back.rect;
    t.size = 20;
    t.color = {0.9f, 1, 0.6f, 1};
    t.alignment = TextAnchor::middle_center;
    building_.overlay.emplace_back(t);
}

void Renderer::app_reset() {
    frame_ = {};
    building_ = {};
    notice_.clear();
}

RF_SERVICE(Renderer, 90)

}  // namespace rf
