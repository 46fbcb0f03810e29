// Mesh renderers, cameras, the light and the environment: their scene fields.
#include "platform/render/render.h"

namespace rf {

void MeshRenderer::on_create() {
    engine().service<Renderer>().add(*this);
}

void MeshRenderer::bind(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("texture", &MeshRenderer::texture)
        .field("lit", &MeshRenderer::lit)
        .field("transparent", &MeshRenderer::transparent)
        .field("layer", &MeshRenderer::layer)
        .field("surface", &MeshRenderer::surface)
        .field("specular", &MeshRenderer::specular);
}
RF_COMPONENT(MeshRenderer)

void Camera::on_create() {
    engine().service<Renderer>().add(*this);
}

void Camera::bind(TypeBuilder<Camera>& t) {
    t.field("depth", &Camera::depth)
        .field("field_of_view", &Camera::field_of_view)
        .field("near_clip", &Camera::near_clip)
        .field("far_clip", &Camera::far_clip)
        .field("clear_flag", &Camera::clear_flag)
        .field("clear_color", &Camera::clear_color)
        .field("viewport", &Camera::viewport)
        .field("culling_mask", &Camera::culling_mask);
}
RF_COMPONENT(Camera)

void Light::on_create() {
    engine().service<Renderer>().add(*this);
}

void Light::bind(TypeBuilder<Light>& t) {
    t.field("color", &Light::color).field("intensity", &Light::intensity);
}
RF_COMPONENT(Light)

void Environment::on_create() {
    engine().service<Renderer>().add(*this);
}

void Environment::bind(TypeBuilder<Environment>& t) {
    t.field("sky_color", &Environment::sky_color)
        .field("ambient", &Environment::ambient)
        .field("fog", &Environment::fog)
        .field("fog_color", &Environment::fog_color)
        .field("fog_start", &Environment::fog_start)
        .field("outdoor", &Environment::outdoor)
        .field("sky_fill", &Environment::sky_fill)
        .field("ground_bounce", &Environment::ground_bounce)
        .field("haze", &Environment::haze);
}
RF_COMPONENT(Environment)

}  // namespace rf
