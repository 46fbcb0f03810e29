// Share codes: every shipped mission travels through a code unchanged; a damaged code (any one
// character changed, cut short, foreign) gives one line; random packed bytes never crash the decoder.
#include <gtest/gtest.h>

#include <random>

#include "mission/share_code.h"
#include "platform/core/codec.h"

namespace rf {
namespace {

Mission shipped(int n) {
    char name[64];
    std::snprintf(name, sizeof name, "%s/scenes/missions/mission-%02d.json", RF_SOURCE_DIR, n);
    Result<Mission> m = read_mission_file(name);
    if (!m) ADD_FAILURE() << m.error().text();
    return m ? *m : Mission{};
}

TEST(ShareCode, EveryShippedMissionComesBackUnchangedFromAShortCode) {
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        Mission m = shipped(n);
        m.clock = 75;
        const std::string code = share_code(m);
        EXPECT_EQ(code.rfind("RF1-", 0), 0u);
        EXPECT_LT(code.size(), 420u) << "short enough to paste";
        Result<Mission> back = read_share_code(code);
        ASSERT_TRUE(back.ok()) << back.error().text();
        EXPECT_EQ(mission_json(*back), mission_json(m));  // numerically: -0 and 0 are one
        // Pasted with line breaks and spaces, it reads the same.
        EXPECT_TRUE(read_share_code("  " + code.substr(0, 20) + "\n" + code.substr(20) + " \n").ok());
    }
}

TEST(ShareCode, ADamagedCodeGivesOneLine) {
    const std::string code = share_code(shipped(4));
    struct Case {
        std::string code, error;
    };
    const std::vector<Case> cases = {
        {"", "share code: not a Ringflight mission code (they start with \"RF1-\")"},
        {"hello", "share code: not a Ringflight mission code (they start with \"RF1-\")"},
        {"RF1-", "share code: damaged (cut short)"},
        {code.substr(0, code.size() / 2), "share code: damaged ("},
        // Cut or grown: short of a byte or a checksum off, as the length falls.
        {code.substr(0, code.size() - 1), "share code: damaged ("},
        {code + "A", "share code: damaged ("},
        {code.substr(0, 10) + "*" + code.substr(11),
         "share code: damaged (a character that is not in the code's alphabet)"},
        {"RF1-" + std::string(70000, 'A'), "share code: damaged (far too long)"},
        // A right checksum over bytes that are no mission.
        {share_code_of_bytes({0, 0}), "share code: damaged (its contents do not add up)"},
        {share_code_of_bytes({0xFF, 0, 0, 0, 0, 0, 0}), "share code: damaged (its contents do not add up)"},
        // A name of bytes that are no text (found by the fuzzer).
        {share_code_of_bytes({1, 7, 0, 0, 0x23, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0x40, 0, 0, 0, 0}),
         "share code: damaged (the name is not UTF-8 text)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.substr(0, 80));
        Result<Mission> m = read_share_code(c.code);
        ASSERT_FALSE(m.ok());
        if (c.error.back() == '(') {
            EXPECT_EQ(m.error().text().substr(0, c.error.size()), c.error);
        } else {
            EXPECT_EQ(m.error().text(), c.error);
        }
    }
    // Any one character changed: refused, or (in the last character's unused bits) the same mission.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    const std::string original = mission_json(*read_share_code(code)).dump();
    for (size_t i = 4; i < code.size(); ++i) {
        std::string changed = code;
        changed[i] = alphabet[(alphabet.find(code[i]) + 1 + i % 60) % 64];
        Result<Mission> m = read_share_code(changed);
        if (m.ok()) {
            EXPECT_EQ(mission_json(*m).dump(), original) << "character " << i;
        }
    }
}

TEST(ShareCode, PackedBytesOutOfRangeAreRefusedByTheMissionChecks) {
    // A ring far outside the world, packed as a code would pack it.
    Mission m = shipped(1);
    m.rings[0].position[1] = 5000;
    Result<Mission> back = read_share_code(share_code(m));
    ASSERT_FALSE(back.ok());
    EXPECT_EQ(back.error().text(), "share code: rings[0].position[1]: 5000 is outside 0 to 1000");

    // Random bytes under a right checksum: a mission the reader accepts or one line, never a crash.
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        std::vector<uint8_t> bytes(random() % 64);
        for (uint8_t& b : bytes) b = uint8_t(random() % (i % 2 ? 256 : 8));
        Result<Mission> r = read_share_code(share_code_of_bytes(bytes));
        if (!r.ok()) {
            EXPECT_EQ(r.error().text().find('\n'), std::string::npos);
        } else {
            EXPECT_TRUE(parse_mission("again", mission_json(*r).dump()).ok());
        }
    }
}

}  // namespace
}  // namespace rf
