// The console's `ads` command: answers, errors for missing objects or bad words, and `ads state`.
#include "ads_fixture.h"

namespace rf::test {
namespace {

// One row pairs the words typed after `ads` with the whole reply line, so the "error: " prefix and
// the list of allowed words are compared exactly.
struct ErrorCase {
    const char* command;
    const char* answer;
};

// AdsFixture is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
struct ConsoleErrors : AdsFixture, ::testing::WithParamInterface<ErrorCase> {};

// build(false) leaves the ad ids empty, so the adapters hold no ads. Rows with a valid event
// therefore end in "there is no banner" or "there is no rewarded".
TEST_P(ConsoleErrors, AnswerWithTheProblem) {
    build(false);
    EXPECT_EQ(ads(GetParam().command), GetParam().answer);
}

// The rows also fix the order of the checks. With no ad present, "google interstitial earned"
// still complains about the event word and "facebook interstitial loaded now" about the extra
// message, so the words are checked before the ad is looked up.
INSTANTIATE_TEST_SUITE_P(
    Commands, ConsoleErrors,
    ::testing::Values(
        ErrorCase{"myspace banner loaded",
                  "error: unknown network \"myspace\" (google, facebook or videonet)"},
        ErrorCase{"google banner loaded", "error: google: there is no banner"},
        ErrorCase{"google rewarded closed", "error: google: there is no rewarded"},
        ErrorCase{"google popup loaded", "error: google: unknown ad kind \"popup\""},
        ErrorCase{"facebook rewarded loaded", "error: facebook: unknown ad kind \"rewarded\""},
        ErrorCase{
            "google interstitial earned",
            "error: google interstitial: unknown event \"earned\" (loaded, failed, opening, closed, left)"},
        ErrorCase{"facebook banner closed",
                  "error: facebook banner: unknown event \"closed\" (loaded, failed, impression, clicked)"},
        ErrorCase{"facebook interstitial loaded now",
                  "error: facebook interstitial loaded: takes no message"},
        ErrorCase{"facebook orientation sideways",
                  "error: facebook orientation: expected portrait or landscape, not \"sideways\""},
        ErrorCase{"videonet finish video maybe",
                  "error: videonet finish: unknown result \"maybe\" (failed, skipped or finished)"},
        ErrorCase{"videonet ready", "error: videonet ready: which placement?"},
        ErrorCase{"videonet dance x",
                  "error: videonet: unknown event \"dance\" (ready, start, finish or error)"}));

// A bare Engine has no adapter to register a listener. The command itself is well formed, so the
// missing listener is the only thing left to report.
TEST(ConsoleNoListener, VideoEventsNeedARegisteredListener) {
    Engine engine;
    auto reply = console_commands().at("ads").run(engine, {"videonet", "ready", "video"});
    EXPECT_EQ(reply.line(), "error: videonet: no listener is registered");
}

// The state has an entry per network. An ad that was never requested is null, as Google's banner
// is here, and so is the video being shown when there is none.
TEST_F(AdsFixture, StateDescribesEachNetwork) {
    build();
    deliver("google interstitial loaded");
    deliver("videonet ready video");
    facebook->ShowInterstitial();  // not loaded: a new load
    auto reply = console_commands().at("ads").run(engine, {"state"});
    ASSERT_TRUE(reply.ok);
    Json s = reply.value;
    EXPECT_EQ(s["google"]["interstitial"]["loaded"], true);
    EXPECT_EQ(s["google"]["interstitial"]["showing"], false);
    EXPECT_TRUE(s["google"]["banner"].is_null());
    EXPECT_EQ(s["facebook"]["banner"]["id"], "1180423979384560_1180424439384514");
    EXPECT_EQ(s["facebook"]["interstitial"]["loading"], true);
    EXPECT_EQ(s["videonet"]["ready"], Json::array({"video"}));
    EXPECT_TRUE(s["videonet"]["showing"].is_null());
}

// The command only queues the event and answers "ok" at once; the handler runs in the next step. A
// test that calls ads() directly must step before it looks at the result.
TEST_F(AdsFixture, EventsReachTheGameAtTheNextFrameStart) {
    build();
    ASSERT_EQ(ads("google interstitial loaded"), "ok");
    EXPECT_FALSE(has_line("HandleInterstitialLoaded event received"));
    step();
    EXPECT_TRUE(has_line("HandleInterstitialLoaded event received"));
}

TEST_F(AdsFixture, AScriptedAdNeverEndsByItself) {
    build();
    deliver("google interstitial loaded");
    google->ShowInterstitial();
    // 600 frames of 0.1 s are a minute of real time. The negative seconds_left marks an ad without
    // an end time, which stays up until a console event ends it.
    frames(engine, 600, 0.1);
    EXPECT_TRUE(engine.game_held());
    EXPECT_LT(networks.full_screen_ad()->seconds_left, 0);
    EXPECT_FALSE(has_line("HandleInterstitialClosed event received"));
}

}  // namespace
}  // namespace rf::test
