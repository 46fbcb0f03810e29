/*
 * Follows a failure as a plain value: a small parser gives back either a digit or a BadData,
 * callers add the field, objects and file on the way out, and text() joins whichever parts are
 * filled in. The last test covers the other kind of failure, a broken RF_CHECK, which ends the
 * process with its condition and place.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/check.h"
#include "platform/core/result.h"

namespace rf {
namespace {

Result<int> parse_digit(char c) {
    if (c < '0' || c > '9') return bad(std::string("expected a digit, got '") + c + "'");
    return c - '0';
}

TEST(Result, CarriesAValueOrWhereTheDataWasBad) {
    Result<int> good = parse_digit('7');
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 7);

    Result<int> wrong = parse_digit('x');
    ASSERT_FALSE(wrong);
    // Context is added from the inside out, so a later in_object goes in front of the earlier one:
    // Panel, then Canvas, reads "Canvas/Panel".
    BadData where = wrong.take_error()
                        .in_field("Slider.value")
                        .in_object("Panel")
                        .in_object("Canvas")
                        .in_file("scenes/menu.json");
    EXPECT_EQ(where.text(),
              "scenes/menu.json: object \"Canvas/Panel\": Slider.value: expected a digit, got 'x'");
}

TEST(Result, TextLeavesOutWhatIsNotKnown) {
    const struct {
        BadData bad;
        const char* text;
    } cases[] = {
        {{"", "", "", "no such object"}, "no such object"},
        {{"", "Aircraft", "", "missing"}, "object \"Aircraft\": missing"},
        {{"config/game.json", "", "links.rate", "expected a string"},
         "config/game.json: links.rate: expected a string"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.bad.text(), c.text);
    // An outer file does not replace the one the failure was found in.
    EXPECT_EQ(BadData(cases[2].bad).in_file("other.json").file, "config/game.json");
}

TEST(CheckDeathTest, NamesTheConditionFileAndLine) {
    const int slots = 3;
    EXPECT_DEATH(RF_CHECK(slots > 4, "only ", slots, " slots"),
                 "check failed: .*test_result.cpp:[0-9]+: slots > 4: only 3 slots");
}

}  // namespace
}  // namespace rf
