// The replay file: what is written reads back the same; a file cut short reads up to its last
// whole chunk; damage, another format version or another kind of file gives one clear line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "replay/replay_file.h"

namespace rf {
namespace {

// Builds one run with a value of nearly every kind the format holds, then encodes and decodes it
// in several ways. The run goes through the encoder whole, or as a start, frame chunks and an end,
// and has to come back equal. The other tests cut the bytes short, alter them or encode a run that
// breaks a rule, and look at the error the decoder returns. The run's sizes belong together: 300
// frames are five seconds of 60, with one hash and ten poses for each second.
ReplayRun sample_run() {
    ReplayRun run;
    run.program = "1.0.0";
    run.scene = 2;
    run.mission = 4;
    run.aircraft = 2;
    run.seed = 0x0123456789abcdefull;
    run.platform = 1;
    run.screen_width = 1280;
    run.screen_height = 720;
    run.prefs = {{"LevelLoad", 4}, {"SelectedVehicle", 2}};
    run.statics = {{"Game_Manager", {{"score", 0}, {"isThrotle", false}}}};
    run.clock = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 60};
    run.mouse = {10.5f, -3};
    run.ads = {{"videonet", {{"ready", {"rewardedVideo"}}}}};
    Random random(5);
    double dt = 1.0 / 60;
    for (int i = 0; i < 300; ++i) {
        ReplayFrame f;
        if (i % 7 == 0) dt = 0.016 + random.range(0.0f, 0.004f);  // a window's frame: not whole ns
        if (i % 11 == 0) dt = 0.016667;                           // whole nanoseconds
        f.dt = dt;
        if (i % 5 == 0)
            f.events.touches.push_back({i % 3, TouchPhase(i % 5), {random.range(0.0f, 1280.0f), 3}});
        if (i % 13 == 0) f.events.buttons.emplace_back(i % 3, i % 2 == 0);
        if (i % 17 == 0) f.events.keys.emplace_back(i % 2 ? "left shift" : "w", i % 4 == 1);
        f.events.mouse = {float(i / 30), 2};
        f.events.acceleration = i > 100 ? Vec3(0.1f, 0, -1) : Vec3(0, 0, -1);
        run.frames.push_back(f);
    }
    for (int i = 0; i < 5; ++i) run.hashes.push_back(uint64_t(i) * 0x9e3779b97f4a7c15ull);
    for (int i = 0; i < 50; ++i)
        run.poses.push_back({{float(i), 2, -3}, glm::angleAxis(float(i) * 0.1f, Vec3(0, 1, 0))});
    // A rewarded video ends at frame 130 (a message with blanks stays one word), and a load answer.
    run.ad_events = {{120, {"videonet", "start", "rewardedVideo"}},
                     {130, {"videonet", "finish", "rewardedVideo", "skipped"}},
                     {130, {"google", "interstitial", "failed", "No fill at all"}},
                     {250, {"videonet", "ready", "rewardedVideo"}}};
    run.result = "completed";
    run.mission_seconds = 23.25;
    return run;
}

// Compares field by field, so a failure names the part that differs. The frame counts are asserted
// first because the loop indexes both runs by the same number.
void expect_same(const ReplayRun& a, const ReplayRun& b) {
    EXPECT_EQ(a.program, b.program);
    EXPECT_EQ(a.mission, b.mission);
    EXPECT_EQ(a.aircraft, b.aircraft);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.platform, b.platform);
    EXPECT_EQ(a.screen_width, b.screen_width);
    EXPECT_EQ(a.prefs, b.prefs);
    EXPECT_EQ(a.statics, b.statics);
    EXPECT_EQ(a.clock, b.clock);
    EXPECT_EQ(a.mouse, b.mouse);
    EXPECT_EQ(a.ads, b.ads);
    EXPECT_EQ(a.ad_events, b.ad_events);
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (size_t i = 0; i < a.frames.size(); ++i) EXPECT_TRUE(a.frames[i] == b.frames[i]) << "frame " << i;
    EXPECT_EQ(a.hashes, b.hashes);
    EXPECT_EQ(a.poses, b.poses);
    EXPECT_EQ(a.result, b.result);
    EXPECT_EQ(a.mission_seconds, b.mission_seconds);
}

TEST(ReplayFile, ReadsBackWhatWasWrittenWholeOrSecondBySecond) {
    const ReplayRun run = sample_run();
    const std::string whole = encode_replay(run);
    Result<ReplayRun> back = decode_replay(whole);
    ASSERT_TRUE(back) << back.error().text();
    expect_same(run, *back);

    // As the recorder writes it: the start, then a chunk a second, then the end.
    std::string grown = encode_replay_start(run);
    // Every round encodes only what its second adds. In round 2 the run is cut to 180 frames, 3
    // hashes and 30 poses, and the start position is frame 120, hash 2, pose 20 and event 0, so
    // the chunk carries frames 120 to 179.
    for (size_t second = 0; second < 5; ++second) {
        ReplayRun part = run;
        part.frames.resize((second + 1) * 60);
        part.hashes.resize(second + 1);
        part.poses.resize((second + 1) * 10);
        // The events are in frame order, so the number before a frame is also the length of the
        // prefix to keep. Before frame 120 it is 0 and before frame 180 it is 3: an event at a
        // boundary frame belongs to the second that begins there.
        const auto events_before = [&](size_t frame) {
            return size_t(std::count_if(run.ad_events.begin(), run.ad_events.end(),
                                        [&](const ReplayAdEvent& e) { return e.frame < frame; }));
        };
        part.ad_events.resize(events_before(part.frames.size()));
        grown += encode_replay_frames(part, {second * 60, second, second * 10, events_before(second * 60)});
    }
    grown += encode_replay_end(run);
    Result<ReplayRun> again = decode_replay(grown);
    ASSERT_TRUE(again) << again.error().text();
    expect_same(run, *again);
    // The 50 poses take seven floats, 28 bytes, each and are subtracted; what is left has to stay
    // below 3000 bytes, ten for each of the 300 frames with everything else included.
    EXPECT_LT(whole.size() - 50 * 28, 3000u) << "a few bytes a frame";
}

TEST(ReplayFile, AFileCutShortReadsUpToItsLastWholeChunk) {
    ReplayRun run = sample_run();
    const std::string start = encode_replay_start(run);
    const std::string frames = encode_replay_frames(run, {});
    const std::string whole = start + frames + encode_replay_end(run);
    // A copy with no hashes, poses or ad events encodes to the frame chunk alone, and its length
    // tells where that chunk ends inside the whole file.
    ReplayRun frames_only = run;
    frames_only.hashes.clear();
    frames_only.poses.clear();
    frames_only.ad_events.clear();
    const size_t frames_end = start.size() + encode_replay_frames(frames_only, {}).size();
    // From the end of the start onward every cut is readable. The frames are all there or none
    // are, as they sit in one chunk, and the run stays unfinished even when a single byte of the
    // end is lacking.
    for (size_t cut = start.size(); cut < whole.size(); ++cut) {
        Result<ReplayRun> r = decode_replay(std::string_view(whole).substr(0, cut));
        ASSERT_TRUE(r) << "cut at " << cut << ": " << r.error().text();
        EXPECT_FALSE(r->finished());
        EXPECT_EQ(r->frames.size(), cut >= frames_end ? run.frames.size() : 0u);
    }
    // Inside the start there is no whole run description yet, so every cut is an error.
    for (size_t cut = 0; cut < start.size(); ++cut) EXPECT_FALSE(decode_replay(whole.substr(0, cut))) << cut;
}

TEST(ReplayFile, DamageAndOtherFilesGiveOneClearLine) {
    const std::string whole = encode_replay(sample_run());
    struct Case {
        std::string bytes, message;
    };
    std::string other_version = whole;
    // Byte 4 carries the format version, which the reader reports by its number.
    other_version[4] = 2;
    ReplayRun early_event = sample_run();
    // The sample has four ad events, so the added one has index 4, the number in the expected
    // message. Its frame 3 comes after frame 250 and breaks the order.
    early_event.ad_events.push_back({3, {"videonet", "ready", "video"}});  // before the frame of the last one
    ReplayRun late_event = sample_run();
    // The frames are numbered 0 to 299, so 300 is the first number that is out of range.
    late_event.ad_events.push_back({300, {"videonet", "ready", "video"}});  // at a frame not in the file
    ReplayRun bad_ads = sample_run();
    bad_ads.ads = "ready";
    std::string flipped = whole;
    // One bit changed in the middle leaves the length as it was, so only the checksum can tell.
    flipped[whole.size() / 2] ^= 0x10;
    const Case cases[] = {
        {"", "not a replay file"},
        {"PNG\x89 and more", "not a replay file"},
        {other_version, "replay format 2, this program reads format 1"},
        {flipped, "damaged (checksum)"},
        {whole + encode_replay_end(sample_run()), "data after the run's end"},
        {encode_replay(early_event), "damaged ad event 4"},
        {encode_replay(late_event), "damaged ad event 4"},
        {encode_replay(bad_ads), "the run's ad state is not an object"},
    };
    for (const Case& c : cases) {
        Result<ReplayRun> r = decode_replay(c.bytes);
        ASSERT_FALSE(r) << c.message;
        EXPECT_NE(r.error().text().find(c.message), std::string::npos) << r.error().text();
        EXPECT_EQ(r.error().text().find('\n'), std::string::npos);
    }
    // A file that cannot be opened is an error value with the path in front, not an exception.
    Result<ReplayRun> missing = read_replay_file("/nonexistent/run.rfreplay");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().text(), "/nonexistent/run.rfreplay: cannot be read");
}

// Random damage anywhere never crashes the reader (the fuzzer goes further).
TEST(ReplayFile, RandomDamageNeverCrashes) {
    const std::string whole = encode_replay(sample_run());
    // The fixed seed damages the same bytes in every run, so a failure can be repeated.
    Random random(11);
    for (int i = 0; i < 2000; ++i) {
        std::string bytes = whole;
        for (int k = random.range(1, 4); k > 0; --k)
            bytes[size_t(random.range(0, int(bytes.size())))] = char(random.range(0, 256));
        Result<ReplayRun> r = decode_replay(bytes);
        // Both outcomes are allowed, since a byte may be overwritten with its own value. A run
        // that is accepted must have finite frame times, and a refusal must say why.
        if (r) {
            for (const ReplayFrame& f : r->frames) EXPECT_TRUE(std::isfinite(f.dt));
        } else {
            EXPECT_FALSE(r.error().message.empty());
        }
    }
}

}  // namespace
}  // namespace rf
