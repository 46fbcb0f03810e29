// Mesh renderers, cameras, the light and the environment: their scene fields.
#include "platform/render/render.h"

namespace rf {

// Each component hands itself to the Renderer service once, on creation, and its bind lists the
// fields that scene files can set. The service drops destroyed components and passes over disabled
// ones each frame, so nothing here signs off.
void MeshRenderer::on_create() {
    engine().service<Renderer>().add(*this);
}

void MeshRenderer::bind(TypeBuilder<MeshRenderer>& t) {
    RF_FIELDS(t, mesh, far_mesh, far_distance, color, texture, lit, transparent, layer, surface, specular);
}
RF_COMPONENT(MeshRenderer)

void Camera::on_create() {
    engine().service<Renderer>().add(*this);
}

void Camera::bind(TypeBuilder<Camera>& t) {
    RF_FIELDS(t, depth, field_of_view, near_clip, far_clip, clear_flag, clear_color, viewport, culling_mask);
}
RF_COMPONENT(Camera)

void Light::on_create() {
    // Only the first active and enabled light, in creation order, lights the frame.
    engine().service<Renderer>().add(*this);
}

void Light::bind(TypeBuilder<Light>& t) {
    RF_FIELDS(t, color, intensity);
}
RF_COMPONENT(Light)

void Environment::on_create() {
    engine().service<Renderer>().add(*this);
}

void Environment::bind(TypeBuilder<Environment>& t) {
    RF_FIELDS(t, sky_color, ambient, fog, fog_color, fog_start, outdoor, sky_fill, ground_bounce, haze);
}
RF_COMPONENT(Environment)

}  // namespace rf
