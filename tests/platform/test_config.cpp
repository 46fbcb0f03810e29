// Game configuration: the shipped file, and one clear line for each kind of broken file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/config.h"

namespace rf {
namespace {

using nlohmann::json;

// RF_SOURCE_DIR has to expand to a string literal, because the two parts are joined at compile
// time.
const char* const shipped_path = RF_SOURCE_DIR "/config/game.json";

// Hands out a fresh copy of the shipped document on each call, so a test can change one value and
// leave the rest valid. It parses the file directly instead of going through load_config, since
// the tests need an editable document and not a GameConfig.
json shipped_json() {
    std::ifstream in(shipped_path);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The arguments after the text mean no callback, throw on malformed input, and ignore
    // comments. A shipped file with comments is therefore accepted here, and the later dump()
    // writes it back without them.
    return json::parse(text, nullptr, true, true);
}

TEST(Config, ShippedFileLoads) {
    Result<GameConfig> result = load_config(shipped_path);
    // ASSERT ends the test here on failure; going on would dereference a result that holds no
    // config.
    ASSERT_TRUE(result) << config_error_line(result.error());
    const GameConfig& config = *result;
    EXPECT_EQ(config.product_name, "Ringflight");
    EXPECT_TRUE(config.links.store_page.starts_with("https://"));
    EXPECT_FALSE(config.links.cross_promotion.empty());
    EXPECT_EQ(config.google.interstitial_id, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(config.google.simulated.fill, 1.0);
    EXPECT_EQ(config.google.simulated.rewarded, ShowOutcome::rewarded);
    // The comparison is exact, so fill has to be kept as a double: 0.8 rounded to a float would no
    // longer equal the literal.
    EXPECT_EQ(config.facebook.simulated.fill, 0.8);
    EXPECT_EQ(config.video.rewarded_placement, "rewardedVideo");
    EXPECT_EQ(config.video.simulated.show_seconds, 5.0);
}

// Puts many unusual but legal values into one document, which must load as a whole. It is the
// counterpart of the Broken table: these values sit just inside the limits whose far side is
// rejected there.
TEST(Config, AcceptsEmptyUnitIdsFillWordsAndOtherOutcomes) {
    json doc = shipped_json();
    doc["google"]["banner_id"] = "";
    doc["facebook"]["interstitial_id"] = "";
    doc["video"]["video_placement"] = "";
    // The word form becomes a number on loading: "never" is read back below as 0.0.
    doc["google"]["simulated"]["fill"] = "never";
    doc["google"]["simulated"]["seed"] = -5;
    // Zero latency is allowed, while the table rejects -0.5. For show_seconds zero itself is
    // rejected.
    doc["google"]["simulated"]["load_latency"] = 0;
    // The allowed outcomes depend on the section: "failed" fits google's rewarded ad, while
    // "skipped" on the next line is accepted for video.
    doc["google"]["simulated"]["show_outcome"]["rewarded"] = "failed";
    doc["video"]["simulated"]["show_outcome"]["rewarded"] = "skipped";
    doc["links"]["cross_promotion"] = json::array();
    Result<GameConfig> result = parse_config(doc.dump(), "game.json");
    ASSERT_TRUE(result) << config_error_line(result.error());
    EXPECT_EQ(result->google.banner_id, "");
    EXPECT_EQ(result->google.simulated.fill, 0.0);
    EXPECT_EQ(result->google.simulated.seed, -5);
    EXPECT_EQ(result->google.simulated.rewarded, ShowOutcome::failed);
    EXPECT_EQ(result->video.simulated.rewarded, ShowOutcome::skipped);
}

// One table row: a single edit to the shipped document and the line it must produce. The first
// word of error also serves as the expected field, so it must be the key followed by a space, or
// "the" when the fault concerns the whole document.
struct Broken {
    const char* pointer;  // the value to change
    json value;           // its new value; a discarded json removes it
    const char* error;    // the whole expected line after "config: config/game.json: "
};

// A discarded json serves as the marker for removal because it cannot be mistaken for a value to
// store. Null would not do, since it is a legal JSON value that a row could want to set.
json removed() {
    return json(json::value_t::discarded);
}

class BrokenConfig : public ::testing::TestWithParam<Broken> {};

// Applies one row to a fresh document, turns it back into text and parses that, so the edit passes
// through the same parser as a real file. Only one value differs from a file that loads, so the
// error must come from that value.
TEST_P(BrokenConfig, GivesOneLineNamingTheFileAndKey) {
    const Broken& broken = GetParam();
    json doc = shipped_json();
    json::json_pointer pointer(broken.pointer);
    if (broken.value.is_discarded()) {
        // Splits the path into container and member: "/google/test_device_id" erases
        // "test_device_id" from "/google". Erasing by name works on objects only, so a row cannot
        // remove an array element this way.
        doc[pointer.parent_pointer()].erase(pointer.back());
    } else {
        // Indexing by pointer creates a member that does not exist yet, which is how rows such as
        // "/google/simulted" add an unknown key. An empty pointer replaces the whole document.
        doc[pointer] = broken.value;
    }
    Result<GameConfig> result = parse_config(doc.dump(2), "config/game.json");
    ASSERT_FALSE(result);
    EXPECT_EQ(config_error_line(result.error()), std::string("config: config/game.json: ") + broken.error);
    // The key is the failure's field, so other readers of the bad data see where it lies.
    const std::string key = std::string(broken.error).substr(0, std::string(broken.error).find(' '));
    EXPECT_EQ(result.error().file, "config/game.json");
    // For "google.test_device_id is missing" the key is "google.test_device_id". For "the top
    // level must be an object" it is "the", which stands for an empty field because no key is at
    // fault.
    EXPECT_EQ(result.error().field, key == "the" ? "" : key);
}

// One digit short of the 32 required. Rows use it as it is, with "G" for the right length but a
// wrong character, and with "0A" for 33 digits.
const std::string hex31 = "5F2B9C3D41E8A7066B1D2E3F4A5B6C7";

// Rows break one rule each, often by the smallest step: an app id with "/" in place of "~", or a
// rewarded id ending in nine digits instead of ten. The seed 18446744073709551615 is a whole
// number, but too large for a signed 64-bit integer. The row setting rewarded_placement to "video"
// relies on the shipped video_placement having that same value, so changing the shipped file can
// break it.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenConfig,
    ::testing::Values(
        Broken{"/google/test_device_id", removed(), "google.test_device_id is missing"},
        Broken{"/google/test_device_id", hex31, "google.test_device_id must be 32 hexadecimal digits"},
        Broken{"/google/test_device_id", hex31 + "G", "google.test_device_id must be 32 hexadecimal digits"},
        Broken{"/google/test_device_id", hex31 + "0A", "google.test_device_id must be 32 hexadecimal digits"},
        Broken{"/google/test_device_id", 42, "google.test_device_id must be a string"},
        Broken{"/product_name", "", "product_name must not be empty"},
        Broken{"/product_name", removed(), "product_name is missing"},
        Broken{"/links/store_page", "ftp://example.org/ringflight",
               "links.store_page must be an http or https URL"},
        Broken{"/links/privacy_policy", "javascript:alert(1)",
               "links.privacy_policy must be an http or https URL"},
        Broken{"/links/developer_page", "https://", "links.developer_page must be an http or https URL"},
        Broken{"/links/cross_promotion/1/url", "file:///etc/passwd",
               "links.cross_promotion[1].url must be an http or https URL"},
        Broken{"/links/cross_promotion/0/name", "", "links.cross_promotion[0].name must not be empty"},
        Broken{"/links/cross_promotion/0/title", "x", "links.cross_promotion[0].title is not a known key"},
        Broken{"/links/cross_promotion", json::object(), "links.cross_promotion must be an array"},
        Broken{"/google/app_id", "ca-app-pub-3940256099942544/3347511713",
               "google.app_id must look like ca-app-pub-<16 digits>~<10 digits>"},
        Broken{"/google/banner_id", "banner",
               "google.banner_id must look like ca-app-pub-<16 digits>/<10 digits> (or be empty)"},
        Broken{"/google/rewarded_id", "ca-app-pub-3940256099942544/522435491",
               "google.rewarded_id must look like ca-app-pub-<16 digits>/<10 digits> (or be empty)"},
        Broken{"/facebook/interstitial_id", "1180423979384560",
               "facebook.interstitial_id must look like <digits>_<digits> (or be empty)"},
        Broken{"/facebook/banner_id", "_1180424439384514",
               "facebook.banner_id must look like <digits>_<digits> (or be empty)"},
        Broken{"/video/game_id", "44a", "video.game_id must be a string of digits"},
        Broken{"/video/game_id", "", "video.game_id must be a string of digits"},
        Broken{"/video/test_mode", "yes", "video.test_mode must be true or false"},
        Broken{"/video/video_placement", "my video",
               "video.video_placement must look like letters, digits, _ or - (or be empty)"},
        Broken{"/video/rewarded_placement", "video",
               "video.rewarded_placement must differ from video.video_placement"},
        Broken{"/google/simulated/load_latency", -0.5,
               "google.simulated.load_latency must be a number of seconds >= 0"},
        Broken{"/google/simulated/load_latency", "1", "google.simulated.load_latency must be a number"},
        Broken{"/facebook/simulated/fill", 1.5,
               "facebook.simulated.fill must be \"always\", \"never\" or a number from 0 to 1"},
        Broken{"/facebook/simulated/fill", "sometimes",
               "facebook.simulated.fill must be \"always\", \"never\" or a number from 0 to 1"},
        Broken{"/video/simulated/seed", 1.5, "video.simulated.seed must be an integer"},
        Broken{"/video/simulated/seed", 18446744073709551615u, "video.simulated.seed must be an integer"},
        Broken{"/google/simulated/show_seconds", 0,
               "google.simulated.show_seconds must be a number of seconds > 0"},
        Broken{"/google/simulated/show_outcome/rewarded", "finished",
               "google.simulated.show_outcome.rewarded must be one of \"rewarded\", \"closed\", \"failed\""},
        Broken{"/google/simulated/show_outcome/interstitial", "rewarded",
               "google.simulated.show_outcome.interstitial must be one of \"closed\""},
        Broken{"/video/simulated/show_outcome/video", "closed",
               "video.simulated.show_outcome.video must be one of \"finished\", \"skipped\", \"failed\""},
        Broken{"/facebook/simulated/show_outcome/rewarded", "closed",
               "facebook.simulated.show_outcome.rewarded is not a known key"},
        Broken{"/video/simulated/show_outcome", removed(), "video.simulated.show_outcome is missing"},
        Broken{"/google/simulted", json::object(), "google.simulted is not a known key"},
        Broken{"/facebook", "x", "facebook must be an object"},
        Broken{"", json::array(), "the top level must be an object"}));

// The stray brace is on the third line after two spaces, "links" in quotes, a colon and a space,
// which makes column 12. Only the start of the message is compared; what follows is the JSON
// parser's own wording.
TEST(Config, MalformedJsonNamesTheFileAndPosition) {
    Result<GameConfig> result =
        parse_config("{\n  \"product_name\": \"Ringflight\",\n  \"links\": }", "config/game.json");
    EXPECT_FALSE(result);
    EXPECT_TRUE(
        config_error_line(result.error())
            .starts_with("config: config/game.json: malformed JSON: parse error at line 3, column 12"))
        << config_error_line(result.error());
    // The parser's text is embedded in the message, so this checks that it brings no line break
    // along.
    EXPECT_EQ(config_error_line(result.error()).find('\n'), std::string::npos);
}

// Edits the raw text, because 1e400 lies beyond the largest double (about 1.8e308) and so could
// not be put into a json value and dumped.
TEST(Config, NumberBeyondADoubleGivesTheOneLine) {
    std::ifstream in(shipped_path);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string seconds = "\"show_seconds\": ";
    size_t at = text.find(seconds);
    ASSERT_NE(at, std::string::npos);
    // Gives the old number a new key so that the text stays well formed: "show_seconds": 5.0 would
    // become "show_seconds": 1e400, "x": 5.0. The overflow is reported before the unknown key "x"
    // matters.
    text.insert(at + seconds.size(), "1e400, \"x\": ");
    Result<GameConfig> result = parse_config(text, "config/game.json");
    EXPECT_FALSE(result);
    EXPECT_EQ(config_error_line(result.error()),
              "config: config/game.json: number out of range: number overflow parsing '1e400'");
}

// The reason in parentheses is the system's text for a file that does not exist.
TEST(Config, MissingFileNamesTheFile) {
    Result<GameConfig> result = load_config("/nonexistent/ringflight/game.json");
    EXPECT_FALSE(result);
    EXPECT_EQ(config_error_line(result.error()),
              "config: /nonexistent/ringflight/game.json: cannot read the file (No such file or directory)");
}

// The scheme matches in either case, and a port, path, query or fragment may follow the host.
TEST(Config, WebUrls) {
    for (const char* good : {"https://example.org", "http://example.org/a?b=c#d", "HTTPS://Example.org/x",
                             "https://localhost:8080/"})
        EXPECT_TRUE(is_web_url(good)) << good;
    // Among these are a single slash after the scheme, an empty host before a path, query or port,
    // and a space or line break inside an otherwise good address.
    for (const char* bad :
         {"", "example.org", "//example.org", "http:/example.org", "https://", "https:///path", "https://?q",
          "https://:80/", "https://exa mple.org", "https://example.org/\n", "mailto:a@example.org",
          "file:///etc/passwd", "xdg-open"})
        EXPECT_FALSE(is_web_url(bad)) << bad;
}

}  // namespace
}  // namespace rf
