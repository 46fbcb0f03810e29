// Proving a custom mission: the autopilot flies it headless in the free flight scene, in a child
// process with a data folder of its own, and says whether it finished within the clock (its time
// is the mission's author time) or why not: a ring it could not reach, the tank running dry, a clock
// too short for it.
#pragma once
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/child_process.h"

namespace rf {

class Engine;

struct ProofOutcome {
    bool proven = false;
    double author_time = 0;  // seconds, when proven
    std::string reason;      // why not, when not
};

// In this process: flies the mission file with the autopilot and says what the flight showed.
ProofOutcome fly_proof(Engine& engine, const std::string& file);
// The child's answer, one line: "proof: proven 42.317" or "proof: unproven REASON".
std::string proof_line(const ProofOutcome& outcome);
// The answer in a child's output; nothing when it gave none.
std::optional<ProofOutcome> read_proof_output(const std::string& output);

// Proofs in child processes, one at a time, each with a temporary data folder that is removed after.
class ProofRunner {
  public:
    struct Job {
        std::string name;    // the file's name in missions/
        std::string path;    // the file
        std::string layout;  // mission_identity() of what is proven
    };
    struct Done {
        Job job;
        ProofOutcome outcome;
    };

    // `program`: the game's executable (by default this one), started as
    // `program --prove-mission FILE --data-dir TMP --data-root ROOT --scene-root SCENES`.
    ProofRunner(std::string data_root, std::string scene_root, std::string program = {});
    ~ProofRunner();
    ProofRunner(const ProofRunner&) = delete;
    ProofRunner& operator=(const ProofRunner&) = delete;

    // Queued once: a file already waiting or being proven is not queued again.
    void queue(Job job);
    // Collects the proof that ended and starts the next; what ended since the last call.
    std::vector<Done> poll();
    bool busy() const { return running_ != nullptr || !waiting_.empty(); }
    // Whether this file is waiting or being proven.
    bool has(const std::string& name) const;

    // The executable proofs start when none is given (tests set the game's).
    static inline std::string default_program;

  private:
    struct Running;
    std::string data_root_, scene_root_, program_;
    std::deque<Job> waiting_;
    std::unique_ptr<Running> running_;
};

}  // namespace rf
