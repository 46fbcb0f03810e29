// A mission file: one layout (start, rings, balloons, fuel, a landing pad or carrier) in JSON, read
// by the one reader that the shipped missions, live reload and custom missions share. The format is
// described in docs/mission-format.md.
#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/result.h"

namespace rf {

// Numbers are kept as written (doubles), so that a layout built from a file places its objects
// exactly where a scene file with the same numbers would.
using MissionPoint = std::array<double, 3>;

struct MissionRing {
    MissionPoint position{};
    double heading = 0;  // degrees about the vertical, 0 looks along +z
    double pitch = 0;    // degrees, positive faces downwards
    double size = 1;     // scale of the ring
};

struct MissionBalloon {
    std::string colour;  // "green", "blue" or "red"
    MissionPoint position{};
};

// A pad to land on: its deck at `position`, the zone that counts as landed just above it.
struct MissionPad {
    MissionPoint position{};
};

// A carrier deck with its approach: the gate ring, the trigger that starts the landing and the
// points the landing camera's flight follows.
struct MissionCarrier {
    MissionPoint position{};
    double heading = 0;
    MissionPoint gate{};
    MissionPoint trigger{};
    std::vector<MissionPoint> approach;
};

struct Mission {
    std::string name;
    MissionPoint start{};
    double heading = 0;
    std::optional<double> clock;  // seconds; the shipped missions take the mission table's
    bool guide = false;           // the arrows and pointer at the start (mission 1)
    std::vector<MissionRing> rings;
    std::vector<MissionBalloon> balloons;
    std::vector<MissionPoint> fuel;
    std::optional<MissionPad> pad;
    std::optional<MissionCarrier> carrier;
};

// Bounds of a mission file: the world's square, the clock's range and the number of objects.
inline constexpr double k_mission_world_half = 2048;
inline constexpr double k_mission_ceiling = 1000;
inline constexpr double k_mission_clock_min = 10;
inline constexpr double k_mission_clock_max = 600;
inline constexpr size_t k_mission_max_objects = 300;
inline constexpr size_t k_mission_max_bytes = size_t(1) << 20;

// Reads a mission from text; a failure names `file` and the field ("rings[2].position").
Result<Mission> parse_mission(const std::string& file, const std::string& text);
// The file's JSON for a mission, as parse_mission reads it back.
Json mission_json(const Mission& mission);
// Writes the file through a temporary beside it, so that a failed write leaves no half file.
Result<void> write_mission_file(const std::string& path, const Mission& mission);

// The first free missions/<stem>-N.json of a data folder (an empty folder: the per-user one), with
// missions/ made when it is missing.
std::filesystem::path next_mission_file(const std::string& data_dir, const std::string& stem);

// Reads a mission file from disk (at most k_mission_max_bytes); errors name it `shown` when given.
Result<Mission> read_mission_file(const std::string& path, const std::string& shown = {});

}  // namespace rf
