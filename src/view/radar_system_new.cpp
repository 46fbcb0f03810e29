/*
 * Draws a square map around Player with blips for the objects found by tag. on_frame works out the
 * square's corner in inposition, and on_gui draws from it, with DrawNav dropping what is out of
 * range and ConvertToNavPosition turning world positions into screen points. on_frame has to come
 * first, as it fills in an unset Player and resets a Scale that could not be divided by.
 */
#include "view/radar_system_new.h"

#include <algorithm>

namespace rf {

// Replaces whatever Size and PositionOffset held. A 1700 by 1000 screen gives Size 200 and an
// offset of -550 in y; neither follows a later change of screen size.
void RadarSystemNew::on_create() {
    const Screen& screen = engine().service<Screen>();
    Size = float(screen.width()) / 8.5f;
    // The height is negated as an integer, then scaled as a float.
    PositionOffset = Vec2(0, float(-screen.height()) * 0.55f);
}

void RadarSystemNew::on_frame() {
    if (!Player) Player = &object();
    if (Scale <= 0) Scale = 1;
    const Screen& screen = engine().service<Screen>();
    const int w = screen.width(), h = screen.height();
    const float s = Size;
    switch (PositionAlignment) {
        case Alignment::None:
            inposition = PositionOffset;
            break;
        case Alignment::LeftTop:
            inposition = Vec2(0, 0) + PositionOffset;
            break;
        case Alignment::RightTop:
            inposition = Vec2(float(w) - s - 75, 0) + PositionOffset;
            break;
        case Alignment::LeftBot:
            inposition = Vec2(0, float(h) - s) + PositionOffset;
            break;
        case Alignment::RightBot:
            inposition = Vec2(float(w) - s, float(h) - s) + PositionOffset;
            break;
        case Alignment::MiddleTop:
            inposition = Vec2(float(w / 2) - 0.5f * s, s) + PositionOffset;
            break;
        case Alignment::MiddleBot:
            inposition = Vec2(float(w / 2) - 0.5f * s, float(h) - s) + PositionOffset;
            break;
        default:
            break;
    }
}

// Comes down to the square's centre plus the offset divided by Scale, with +z pointing up the
// screen and height ignored. For Size 200 and Scale 2, an object 60 along x and 40 along z lands
// at (130, 80) from the corner.
Vec2 RadarSystemNew::ConvertToNavPosition(Vec3 pos) const {
    if (!Player) return Vec2(0);
    const Vec3 p = Player->transform().position();
    return {inposition.x + ((pos.x - p.x) + Size * Scale * 0.5f) / Scale,
            inposition.y + (Size * Scale * 0.5f - (pos.z - p.z)) / Scale};
}

void RadarSystemNew::DrawNav(const std::vector<SceneObject*>& enemylists,
                             const TextureRef& navtexture) const {
    if (!Player) return;
    const Vec3 p = Player->transform().position();
    const Vec2 centre = inposition + Vec2(0.5f * Size, 0.5f * Size);
    // A Scale below 1 spreads the blips apart but does not enlarge them.
    const float s = std::max(Scale, 1.0f);
    for (SceneObject* o : enemylists) {
        const Vec3 at = o->transform().position();
        // Measured in three dimensions, so height counts here although the map does not show it.
        if (glm::length(at - p) > Distance * Scale) continue;
        const Vec2 n = ConvertToNavPosition(at);
        // Keeps blips inside the circle within the square: at Size 200 a texture 16 wide must lie
        // less than 92 from the centre.
        if (glm::length(n - centre) + float(navtexture.width() / 2) >= 0.5f * Size) continue;
        const float side = float(gui::screen_width()) * 0.05f / s;
        gui::draw_texture(Rect{n.x - (float(navtexture.width()) / s) * 0.5f,
                               n.y - (float(navtexture.height()) / s) * 0.5f, side, side},
                          navtexture);
    }
}

void RadarSystemNew::on_gui() {
    // Drawn before Show is tested, so the background stays when the rest is hidden.
    if (NavBG) gui::draw_texture(Rect{inposition.x, inposition.y, Size, Size}, NavBG);
    if (!Show) return;
    gui::set_color(Color{ColorMult.r, ColorMult.g, ColorMult.b, Alpha});
    const Vec2 centre = inposition + Vec2(0.5f * Size, 0.5f * Size);
    const float yaw = transform().euler().y;
    if (MapRotation) gui::rotate_around_pivot(-yaw, centre);
    for (size_t i = 0; i < EnemyTag.size(); ++i)
        DrawNav(engine().find_all_with_tag(EnemyTag[i]), Navtexture.at(i));
    gui::rotate_around_pivot(yaw, centre);
    if (NavCompass)
        gui::draw_texture(Rect{inposition.x + 0.5f * Size - 0.5f * float(NavCompass.width()),
                               inposition.y + 0.5f * Size - 0.5f * float(NavCompass.height()),
                               float(NavCompass.width()), float(NavCompass.height())},
                          NavCompass);
}

void RadarSystemNew::bind(TypeBuilder<RadarSystemNew>& t) {
    RF_FIELDS(t, inposition, Size, Distance, Alpha, Navtexture, EnemyTag, NavCompass, NavBG, PositionOffset,
              Scale, PositionAlignment, MapRotation, Player, Show, ColorMult);
    RF_METHODS(t, ConvertToNavPosition);
}
RF_COMPONENT(RadarSystemNew)

}  // namespace rf
