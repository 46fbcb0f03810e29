// A recorded run: how it started (mission, aircraft, seed, settings, the clock and class-level
// state), each frame's time step and raw input, and the state hash at every second of it.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/services/input_events.h"

namespace rf {

struct ReplayFrame {
    double dt = 0;  // the frame's real seconds, as the frame loop gave them
    InputEvents events;
    bool operator==(const ReplayFrame&) const = default;
};

// An event the ad networks delivered (the words of an `ads` console command), at the start of
// frame `frame`: a replay sends it again just before that frame.
struct ReplayAdEvent {
    size_t frame = 0;
    std::vector<std::string> words;
    bool operator==(const ReplayAdEvent&) const = default;
};

// Where the aircraft was: what a ghost of the run shows.
struct ReplayPose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    bool operator==(const ReplayPose&) const = default;
};

struct ReplayRun {
    // Raised when the file layout or what the state hash covers changes (older hashes would differ).
    static constexpr int format_version = 1;
    static constexpr double pose_interval = 0.1;  // game seconds between two poses

    std::string program;  // the version of the game that recorded it
    int scene = 2;        // build index: 2 the missions, 3 the tutorial
    int mission = 0;      // "LevelLoad" (0 for the tutorial)
    int aircraft = 0;     // "SelectedVehicle"
    uint64_t seed = 0;    // the random generator's seed at the start
    int platform = 0;     // PlatformKind: 0 phone, 1 desktop player, 2 editor
    int screen_width = 0, screen_height = 0;
    std::map<std::string, int32_t> prefs;  // the stored settings the run reads
    Json statics;                          // class-level state by type and name at the start
    std::vector<uint64_t> clock;           // the frame clock just before the first frame
    Vec2 mouse{0};                         // where the pointer was before the first frame
    // The scene was already built before the first frame (started at once, as tests and the
    // autopilot do), rather than activated at that frame's start by a background load.
    bool built_before_first_frame = false;
    // The mission table it was flown on (mission_table_fingerprint), empty in older recordings. A
    // new run being recorded has it only in its file, where the writer's thread puts it.
    std::string missions;
    // The ad networks at the start: ready videos and loaded full-screen ads (null when not recorded).
    Json ads;

    // Every frame, those held by a full-screen ad too (they advance real time only).
    std::vector<ReplayFrame> frames;
    std::vector<ReplayAdEvent> ad_events;  // in delivery order
    std::vector<uint64_t> hashes;          // hashes[i]: the state after second i + 1 of real time
    std::vector<ReplayPose> poses;         // poses[i]: the aircraft after i * pose_interval of game time

    // Set when the run ended: "completed", "failed" or "left"; empty while it runs.
    std::string result;
    double mission_seconds = 0;  // mission-clock seconds used until the end

    bool finished() const { return !result.empty(); }
};

}  // namespace rf
