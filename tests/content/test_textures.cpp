// Every code-drawn texture has its declared size and visible content; PNG output round-trips.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/render/png.h"
#include "platform/scene/assets.h"

namespace rf {
namespace {

// The sizes the GUI code and scenes are laid out against.
const std::map<std::string, std::pair<int, int>> k_declared = {
    {"handle", {128, 128}},        {"radar", {256, 256}},          {"blip_red", {64, 64}},
    {"blip_green", {64, 64}},      {"blip_blue", {64, 64}},        {"blip_yellow", {64, 64}},
    {"blip_white", {64, 64}},      {"heading", {32, 32}},          {"compass", {128, 128}},
    {"dial", {256, 256}},          {"needle", {128, 16}},          {"button", {128, 52}},
    {"button_pressed", {128, 52}}, {"button_disabled", {128, 52}}, {"panel", {128, 128}},
    {"icon_pause", {64, 64}},      {"icon_play", {64, 64}},        {"icon_sound_on", {64, 64}},
    {"icon_sound_off", {64, 64}},  {"icon_music_on", {64, 64}},    {"icon_music_off", {64, 64}},
    {"icon_lock", {64, 64}},       {"icon_boost_1", {64, 64}},     {"icon_boost_2", {64, 64}},
    {"icon_fuel", {64, 64}},       {"icon_star", {64, 64}},        {"white", {1, 1}},
    {"pad", {256, 256}},           {"deck", {128, 896}},           {"props", {64, 64}},
    {"checker", {64, 64}},         {"island", {256, 256}},
    {"livery_trainer", {16, 16}},  {"livery_biplane", {16, 16}},   {"livery_racer", {16, 16}},
    {"propeller_blur", {64, 64}},
};

// Pixels are stored row by row, four bytes each, with alpha last. There is no range check, so x
// and y must lie inside the image.
uint8_t alpha(const Image& image, int x, int y) {
    return image.rgba[size_t(y * image.width + x) * 4 + 3];
}

TEST(Textures, EveryRegisteredTextureHasItsDeclaredSizeAndContent) {
    Assets& assets = Assets::instance();
    const auto names = assets.names(AssetKind::texture);
    // Equal counts, together with the lookup of each registered name below, mean that a texture
    // missing on either side fails the test.
    EXPECT_EQ(names.size(), k_declared.size());
    for (const std::string& name : names) {
        auto declared = k_declared.find(name);
        // Stops the test before the lookup result is dereferenced when the name is not in the
        // table.
        ASSERT_NE(declared, k_declared.end()) << "tex:" << name << " has no declared size here";
        const Image& image = *assets.image(name);
        EXPECT_EQ(image.width, declared->second.first) << name;
        EXPECT_EQ(image.height, declared->second.second) << name;
        ASSERT_EQ(image.rgba.size(), size_t(image.width * image.height * 4)) << name;
        size_t opaque = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) opaque += alpha(image, x, y) > 128;
        }
        // At least a twentieth of the pixels must be mostly opaque: over 204 of the 4096 in a 64 x
        // 64 icon. For the 1 x 1 "white" the division gives 0, so its single pixel has to be
        // opaque.
        EXPECT_GT(opaque, size_t(image.width * image.height) / 20) << name << " is nearly empty";
    }
}

TEST(Textures, RoundTexturesAreClearOutsideTheCircle) {
    // The corners of the image lie outside a circle drawn within it, so they must be fully clear,
    // while the middle must show something. This catches a shape that spills into the corners as
    // well as one that was never drawn.
    for (const char* name : {"handle", "radar", "dial", "blip_red", "compass"}) {
        const Image& image = *Assets::instance().image(name);
        const int w = image.width - 1, h = image.height - 1;
        for (auto [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}})
            EXPECT_EQ(alpha(image, x, y), 0) << name;
        EXPECT_GT(alpha(image, w / 2, h / 2), 0) << name;
    }
}

TEST(Textures, RadarBackgroundIsTranslucent) {
    const Image& radar = *Assets::instance().image("radar");
    // About 30 pixels from the centre of the 256 x 256 image. The point is given in pixels, so it
    // has to move if the texture's size or its rings change.
    const uint8_t middle = alpha(radar, 100, 140);  // between the range rings
    // The two bounds rule out a background too faint to see as well as one that hides what lies
    // behind it.
    EXPECT_GT(middle, 40);
    EXPECT_LT(middle, 200);
}

TEST(Textures, IconsAreWhiteSoATintColoursThem) {
    for (const std::string& name : Assets::instance().names(AssetKind::texture)) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (name.rfind("icon_", 0) != 0) continue;
        const Image& image = *Assets::instance().image(name);
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            // The colour of a fully clear pixel does not show. Partly clear pixels are still
            // checked: soft edges must be carried by alpha alone, or a tint would leave them with
            // a dark rim.
            if (image.rgba[i + 3] == 0) continue;
            ASSERT_EQ(image.rgba[i], 255) << name;
            ASSERT_EQ(image.rgba[i + 1], 255) << name;
            ASSERT_EQ(image.rgba[i + 2], 255) << name;
        }
    }
}

TEST(Textures, IconsDifferFromEachOther) {
    // The off variants must show their cross or slash.
    Assets& assets = Assets::instance();
    EXPECT_NE(assets.image("icon_sound_on")->rgba, assets.image("icon_sound_off")->rgba);
    EXPECT_NE(assets.image("icon_music_on")->rgba, assets.image("icon_music_off")->rgba);
    EXPECT_NE(assets.image("icon_boost_1")->rgba, assets.image("icon_boost_2")->rgba);
}

TEST(Png, WritesWhatReadsBack) {
    const Image& image = *Assets::instance().image("icon_star");
    const std::string path = (std::filesystem::temp_directory_path() / "rf_test_star.png").string();
    write_png(path, image);
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so the buffer has the same layout as
    // image.rgba; channels receives the file's own count.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, image.width);
    EXPECT_EQ(h, image.height);
    // PNG is lossless and keeps colour apart from alpha, so the bytes must match exactly, even
    // under clear pixels.
    EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.end(), pixels));
    stbi_image_free(pixels);
    std::remove(path.c_str());
}

TEST(Png, BadImagesAndPathsAreReportedWithThePath) {
    Image broken;
    broken.width = 4;
    broken.height = 4;
    // A 4 x 4 image needs 64 bytes, so the size and the data disagree.
    broken.rgba.resize(10);
    try {
        write_png("/tmp/broken.png", broken);
        // FAIL returns from the test instead of throwing, so the handler below does not swallow
        // it.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/tmp/broken.png"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("4x4"), std::string::npos) << e.what();
    }
    try {
        // The image is a registered one and the folder does not exist, so the error has to come
        // from opening the file.
        write_png("/nonexistent-folder/x.png", *Assets::instance().image("white"));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/x.png"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace rf
