// A square radar in the GUI pass: a background, one blip per tagged object in range, and a centre
// texture; north-up or heading-up.
#pragma once
#include <string>
#include <vector>

#include "platform/render/gui.h"

namespace rf {

enum class Alignment {
    None = 0,
    LeftTop = 1,
    RightTop = 2,
    LeftBot = 3,
    RightBot = 4,
    MiddleTop = 5,
    MiddleBot = 6
};
template <>
struct EnumNames<Alignment> {
    static constexpr std::pair<Alignment, const char*> values[] = {
        {Alignment::None, "None"},          {Alignment::LeftTop, "LeftTop"},
        {Alignment::RightTop, "RightTop"},  {Alignment::LeftBot, "LeftBot"},
        {Alignment::RightBot, "RightBot"},  {Alignment::MiddleTop, "MiddleTop"},
        {Alignment::MiddleBot, "MiddleBot"}};
};

class RadarSystemNew : public Component {
  public:
    // Top left corner in GUI pixels; on_frame overwrites it from PositionAlignment and
    // PositionOffset, so move the radar through those.
    Vec2 inposition{0};
    float Size = 0;
    float Distance = 100;
    // Used in place of the alpha in ColorMult.
    float Alpha = 0.5f;
    // Paired with EnemyTag by index and needs at least as many entries, because on_gui reads it
    // with at(), which throws past the end.
    std::vector<TextureRef> Navtexture;
    std::vector<std::string> EnemyTag;
    TextureRef NavCompass;
    TextureRef NavBG;
    Vec2 PositionOffset{0};
    // World units per GUI pixel, which also stretches the range: Distance 100 at Scale 2 reaches
    // 200 units.
    float Scale = 1;
    Alignment PositionAlignment = Alignment::None;
    bool MapRotation = false;
    Ref<SceneObject> Player;
    bool Show = true;
    Color ColorMult{1, 1, 1, 1};

    void on_create() override;
    void on_frame() override;
    void on_gui() override;
    Vec2 ConvertToNavPosition(Vec3 pos) const;
    void DrawNav(const std::vector<SceneObject*>& enemylists, const TextureRef& navtexture) const;
    static void bind(TypeBuilder<RadarSystemNew>& t);
};

}  // namespace rf
