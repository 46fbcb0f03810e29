// Free flight (its own scene): the island with no clock, no mission rules and no pay, and a recorder
// that drops rings, a pad and fuel where the aircraft is and saves them as a mission file in the
// data folder's missions/.
#pragma once
#include <string>
#include <vector>

#include "mission/mission_file.h"
#include "platform/core/engine.h"

namespace rf {

// Starts the flight with the mission flags cleared, starts it again after a crash, leaves for the
// menu (its button, Escape).
class FreeFlightManager : public Component {
  public:
    Ref<SceneObject> plane;
    std::vector<Ref<SceneObject>> planes;  // the aircraft models; the hangar's choice is shown

    void on_create() override;
    void on_frame() override;
    void menu();
    void restart();
    static void bind(TypeBuilder<FreeFlightManager>& t);

  private:
    void leave(int build_index);
    double crashed_at_ = -1;
    bool leaving_ = false;
};

// Keys: R drops a ring, P the pad, F fuel, F5 saves; the HUD's buttons do the same.
class RingRecorder : public Component {
  public:
    Ref<SceneObject> plane;
    Ref<SceneObject> marks;   // the dropped objects' markers go under it
    Ref<SceneObject> status;  // a Text saying what was last recorded

    void on_start() override;
    void on_frame() override;
    void dropRing();
    void dropPad();
    void dropFuel();
    // Writes missions/free-flight-N.json (the first free N) in the data folder.
    void save();
    static void bind(TypeBuilder<RingRecorder>& t);

    const Mission& recorded() const { return mission_; }
    const std::string& saved_file() const { return saved_; }

  private:
    bool here(MissionPoint& at);
    // `look` is the marker's MeshRenderer fields.
    void mark(const std::string& name, Json look, const MissionPoint& at, Json euler, Json scale);
    void say(const std::string& line);

    Mission mission_;
    double started_at_ = 0, last_drop_at_ = 0;
    std::string saved_;
};

// The menu's Free Flight entry.
class FreeFlightEntry : public Component {
  public:
    Ref<SceneObject> loading;  // shown until the scene replaces the menu
    void open();
    static void bind(TypeBuilder<FreeFlightEntry>& t);
};

// The free flight scene's build index.
inline constexpr int k_free_flight_scene = 8;

}  // namespace rf
