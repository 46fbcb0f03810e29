// A custom mission flown in the free flight scene: its layout built from a file of the data
// folder's missions/, a clock, fuel, and a result that pays nothing and unlocks nothing. The player's
// best time goes to the custom missions' own records (custom_records.h).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "mission/free_flight.h"
#include "mission/mission_file.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"

namespace rf {

// How a run ended.
enum class CustomOutcome { flying, completed, crashed, out_of_fuel, time_up, cannot_fly };

class CustomMissionRun : public Component {
  public:
    // The mission file to fly when the scene loads; empty: free flight with the recorder.
    static inline std::string file;
    // The autopilot's proof: the clock does not end the run, so the flight shows how long it needs.
    static inline bool proving = false;

    Ref<SceneObject> plane;
    Ref<SceneObject> course;                 // the layout is built under it
    std::vector<Ref<SceneObject>> recorder;  // free flight's own widgets, hidden here
    Ref<FreeFlightManager> manager;          // free flight's rules and its recorder, switched off here
    Ref<RingRecorder> ringRecorder;
    Ref<SceneObject> hud;  // the clock, rings and fuel, shown here
    Ref<Text> timer, rings, fuel;
    Ref<SceneObject> result;  // the end panel
    Ref<Text> resultTitle, resultText;
    float fuelCapacity = 60;     // a full tank
    float fuelPerSecond = 0.5f;  // as the shipped missions' gauge: 120 s on a full tank
    double defaultClock = 120;   // for a file without a clock

    void on_create() override;
    void on_frame() override;
    void retry();
    void menu();
    static void bind(TypeBuilder<CustomMissionRun>& t);

    CustomOutcome outcome() const { return outcome_; }
    // Mission-clock seconds from the start, to the last ring once completed.
    double elapsed() const { return elapsed_; }
    double time_limit() const { return limit_; }
    size_t ring_count() const { return ring_count_; }
    // Rings passed so far.
    int passed() const;
    // Set when the file could not be flown (bad, or a kind of layout this scene cannot fly).
    const std::string& problem() const { return problem_; }

  private:
    bool build(const Mission& mission);
    void finish(CustomOutcome outcome);
    void show_result(const std::string& title, const std::string& text);
    void leave(int build_index);

    CustomOutcome outcome_ = CustomOutcome::flying;
    double elapsed_ = 0, limit_ = 0;
    float fuel_left_ = 0;
    bool fuel_used_ = false, leaving_ = false;
    size_t ring_count_ = 0;
    std::string problem_;
    std::string flying_;    // the file flown
    std::string identity_;  // its layout's
};

// Why this scene cannot fly a mission that reads well ("a carrier landing ..."); empty when it can.
std::string cannot_fly_reason(const Mission& mission);

// "12.3 s": times as the pages show them.
std::string seconds_text(double seconds);

}  // namespace rf
