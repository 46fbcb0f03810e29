// Resuming a run the game was killed in. The splash asks offer() for the record the data folder
// holds; accept() resumes it on the next frame, which the service holds (nothing of the splash runs
// or is drawn), playing the record from its start as fast as it goes, silently, up to its last
// recorded second. The run then goes on being recorded, and pauses as the back key pauses it.
// decline() removes the record. Either answer consumes it: a record is never offered twice.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/service.h"
#include "replay/resume_record.h"

namespace rf {

class Resume : public Service {
  public:
    // Settings that are not part of a recording but that the game reads while it flies (the
    // audio switches, the ghost): the played-back part reads the player's own values.
    static const std::vector<std::string>& carried_prefs();

    explicit Resume(Engine& engine);

    // The record to offer, looked for once per app start (a recording engine only).
    const ResumeRecord* offer();
    // What offer() found, without looking again.
    const ResumeRecord* offered() const { return offered_ ? &*offered_ : nullptr; }
    // False when the record cannot be removed first (it is then not resumed either).
    bool accept();
    void decline();

    // Where the last resume in this process reached: the second and the state hash there.
    struct Point {
        size_t second = 0;
        uint64_t hash = 0;
    };
    std::optional<Point> resumed() const { return resumed_; }

    bool holds_game() const override { return accepted_; }
    void held_frame() override;
    void app_reset() override;

  private:
    // Removes the record file; false (with one line) when it stays.
    bool consume();
    void resume(ResumeRecord record);
    void give_up(const ResumeRecord& record, const std::string& why);

    bool looked_ = false;
    bool accepted_ = false;
    std::optional<ResumeRecord> offered_;
    std::optional<Point> resumed_;
};

}  // namespace rf
