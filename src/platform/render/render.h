// The render model: named texture and mesh handles, mesh renderers, cameras, the light and the
// environment, the screen, and the Renderer service that turns them into one RenderFrame per frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/result.h"
#include "platform/render/quality.h"
#include "platform/render/render_frame.h"
#include "platform/scene/asset_data.h"

namespace rf {

// An image asset by name ("tex:handle"); empty when no texture is set.
class TextureRef {
  public:
    TextureRef() = default;
    TextureRef(std::string name, std::shared_ptr<const Image> image)
        : name_(std::move(name)), image_(std::move(image)) {}
    // The registered image "tex:<name>" (the prefix is optional), or bad data naming what exists.
    static Result<TextureRef> find(std::string_view name);
    // The same for a name written in code: an unknown one is a failed check.
    static TextureRef load(std::string_view name);

    const std::string& name() const { return name_; }
    const std::shared_ptr<const Image>& image() const { return image_; }
    int width() const { return image_ ? image_->width : 0; }
    int height() const { return image_ ? image_->height : 0; }
    explicit operator bool() const { return image_ != nullptr; }
    bool operator==(const TextureRef& other) const { return image_ == other.image_; }

  private:
    std::string name_;
    std::shared_ptr<const Image> image_;
};

// A mesh asset by name ("mesh:torus"); empty when no mesh is set.
class MeshRef {
  public:
    MeshRef() = default;
    MeshRef(std::string name, std::shared_ptr<const MeshData> mesh)
        : name_(std::move(name)), mesh_(std::move(mesh)) {}
    // The registered mesh "mesh:<name>" (the prefix is optional), or bad data naming what exists.
    static Result<MeshRef> find(std::string_view name);
    // The same for a name written in code: an unknown one is a failed check.
    static MeshRef load(std::string_view name);

    const std::string& name() const { return name_; }
    const std::shared_ptr<const MeshData>& mesh() const { return mesh_; }
    explicit operator bool() const { return mesh_ != nullptr; }
    bool operator==(const MeshRef& other) const { return mesh_ == other.mesh_; }

  private:
    std::string name_;
    std::shared_ptr<const MeshData> mesh_;
};

RF_DECLARE_CODEC(TextureRef)
RF_DECLARE_CODEC(MeshRef)

// Draws a mesh at its object's transform while enabled on an active object.
class MeshRenderer : public Component {
  public:
    MeshRef mesh;
    MeshRef far_mesh;          // drawn instead when farther than `far_distance` from the camera
    float far_distance = 300;  // world units
    Color color;         // tint, multiplied with the texture
    TextureRef texture;  // empty: plain colour
    bool lit = true;     // false: colour as is
    bool transparent = false;
    int32_t layer = 0;  // 0..31, matched against a camera's culling mask
    Surface surface = Surface::standard;
    float specular = 0;  // 0..1

    RenderMaterial material() const { return {color, texture.image(), lit, transparent, surface, specular}; }
    void on_create() override;
    static void bind(TypeBuilder<MeshRenderer>& t);
};

enum class ClearFlag {
    sky,          // the environment's sky colour
    solid_color,  // the camera's own clear colour
    depth_only    // draws over what earlier cameras drew
};

// Views the scene from its object; enabled cameras draw in ascending depth.
class Camera : public Component {
  public:
    float depth = 0;
    float field_of_view = 60;  // vertical, degrees
    float near_clip = 0.3f;    // world units
    float far_clip = 1000;     // world units
    ClearFlag clear_flag = ClearFlag::sky;
    Color clear_color{0.19f, 0.3f, 0.47f, 1};
    Rect viewport{0, 0, 1, 1};  // fraction of the screen, origin lower-left
    int32_t culling_mask = -1;  // bit per mesh renderer layer

    void on_create() override;
    static void bind(TypeBuilder<Camera>& t);
};

// The directional light; it shines along its object's forward axis.
class Light : public Component {
  public:
    Color color;
    float intensity = 1;
    void on_create() override;
    static void bind(TypeBuilder<Light>& t);
};

// Sky, ambient light and fog of the scene.
class Environment : public Component {
  public:
    Color sky_color{0.45f, 0.65f, 0.9f, 1};
    Color ambient{0.35f, 0.35f, 0.35f, 1};
    bool fog = true;
    Color fog_color{0.7f, 0.75f, 0.8f, 1};
    float fog_start = 0.5f;  // fraction of a camera's far clip where fog begins
    // The outdoor look: a gradient sky with the sun and clouds, sky and ground light, haze thinning
    // with height, filmic colour and sun shadows. Off, the scene has a flat sky and plain light.
    bool outdoor = true;
    Color sky_fill{0.3f, 0.36f, 0.48f, 1};        // linear light from above, cool
    Color ground_bounce{0.12f, 0.11f, 0.06f, 1};  // linear light from below, green-brown
    float haze = 0.0009f;                         // density per world unit at sea level
    void on_create() override;
    static void bind(TypeBuilder<Environment>& t);
};

// The size of the screen (or window) in pixels; back ends and the console set it.
class Screen : public Service {
  public:
    explicit Screen(Engine& engine);
    int width() const { return width_; }
    int height() const { return height_; }
    void set_size(int width, int height);
    bool landscape() const { return width_ >= height_; }
    // Pixels per millimetre, or 0 when the display does not say (headless, screenshots, most
    // virtual displays): sizes in millimetres then keep their layout in pixels.
    float dots_per_mm() const { return dots_per_mm_; }
    void set_dots_per_mm(float dots) { dots_per_mm_ = dots > 0 ? dots : 0; }
    // The pixels that `mm` millimetres take, 0 when the density is unknown.
    float pixels_for_mm(float mm) const { return mm * dots_per_mm_; }

  private:
    int width_, height_;
    float dots_per_mm_ = 0;
};

// Builds the frame: enabled cameras in depth order with the shown meshes they see, then the widgets
// and the GUI pass as overlay. The last frame stays readable; a back end may present each one.
class MeshInstances;
class RibbonRenderer;

class Renderer : public Service {
  public:
    explicit Renderer(Engine& engine) : Service(engine) {}

    const RenderFrame& last_frame() const { return frame_; }
    std::function<void(const RenderFrame&)> present;
    // A line shown over every frame until it is cleared (an empty text clears it).
    void set_notice(std::string text) { notice_ = std::move(text); }
    const std::string& notice() const { return notice_; }

    void render() override;
    void end_gui() override;
    void app_reset() override;

    // Mesh renderers and cameras announce themselves once, when created.
    void add(MeshRenderer& renderer) { meshes_.emplace_back(&renderer); }
    void add(Camera& camera) { cameras_.emplace_back(&camera); }
    void add(Light& light) { lights_.emplace_back(&light); }
    void add(Environment& environment) { environments_.emplace_back(&environment); }
    void add(MeshInstances& instances);
    void add(RibbonRenderer& ribbons);
    // The frame being built, for services that draw over the game (notices) in the GUI pass.
    RenderFrame& frame_in_progress() { return building_; }

    // A small read-out of the frame time in the upper left corner.
    bool show_frame_time = false;
    // The cameras' share of the screen's size per side (the battery saver's lower resolution).
    float render_scale = 1;

  private:
    void draw_frame_time();
    RenderFrame building_;
    double frame_time_ms_ = 0;  // smoothed
    RenderFrame frame_;
    std::vector<Ref<MeshRenderer>> meshes_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<Environment>> environments_;
    std::vector<Ref<MeshInstances>> instances_;
    std::vector<Ref<RibbonRenderer>> ribbons_;
    // Per-frame lists, kept for their capacity.
    std::vector<MeshRenderer*> live_meshes_;
    std::vector<MeshInstances*> live_instances_;
    std::vector<RibbonRenderer*> live_ribbons_;
    std::vector<Camera*> live_cameras_;
    std::vector<std::pair<int32_t, MeshDraw>> draws_;
    std::vector<std::pair<int32_t, const Ribbon*>> ribbon_draws_;
    std::string notice_;
};

// Names that scene files use for the enum values.
template <>
struct EnumNames<ClearFlag> {
    static constexpr std::pair<ClearFlag, const char*> values[] = {{ClearFlag::sky, "sky"},
                                                                   {ClearFlag::solid_color, "solid_color"},
                                                                   {ClearFlag::depth_only, "depth_only"}};
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, const char*> values[] = {
        {TextAnchor::upper_left, "upper_left"},       {TextAnchor::upper_center, "upper_center"},
        {TextAnchor::upper_right, "upper_right"},     {TextAnchor::middle_left, "middle_left"},
        {TextAnchor::middle_center, "middle_center"}, {TextAnchor::middle_right, "middle_right"},
        {TextAnchor::lower_left, "lower_left"},       {TextAnchor::lower_center, "lower_center"},
        {TextAnchor::lower_right, "lower_right"}};
};

template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, const char*> values[] = {
        {FillMethod::none, "none"}, {FillMethod::horizontal, "horizontal"}, {FillMethod::radial, "radial"}};
};

template <>
struct EnumNames<Surface> {
    static constexpr std::pair<Surface, const char*> values[] = {
        {Surface::standard, "standard"}, {Surface::terrain, "terrain"}, {Surface::water, "water"}};
};

}  // namespace rf
