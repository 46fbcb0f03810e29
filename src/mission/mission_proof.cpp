/*
 * Produces and carries the verdict on whether a mission can be flown. In the child process,
 * fly_proof() runs the flight in simulated frames, judge() turns its end state into a ProofOutcome
 * and proof_line() renders that as text. In the parent, ProofRunner::poll() starts the child with
 * its output going to proof.txt, and a later poll() reads that file back through
 * read_proof_output(). The two sides share only the line format, so proof_line() and
 * read_proof_output() have to change together.
 */
#include "mission/mission_proof.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "bots/autopilot.h"
#include "mission/custom_mission_run.h"
#include "mission/free_flight.h"
#include "platform/core/engine.h"
#include "platform/scene/scenes.h"

namespace rf {
namespace {
constexpr int k_fps = 60;
constexpr double k_child_seconds = 300;  // real seconds before a stuck proof is stopped
const char* const k_prefix = "proof: ";

// Names the ring the aircraft was heading for, counted from 1 and capped at the last: with 5
// rings, 0 passed gives "ring 1" and 5 passed still gives "ring 5".
std::string ring_text(int passed, size_t count) {
    return "ring " + std::to_string(std::min<size_t>(size_t(passed) + 1, count));
}

// Only a completed flight within the limit is proven. `flown` is the length of the whole attempt
// and appears only in the text for a flight that never ended.
ProofOutcome judge(const CustomMissionRun& run, double flown) {
    const std::string next = ring_text(run.passed(), run.ring_count());
    switch (run.outcome()) {
        case CustomOutcome::completed:
            // A flight can complete after its limit, because the proof keeps flying past the
            // clock; that case is reported as a clock problem, not a ring problem.
            if (run.elapsed() <= run.time_limit()) return {true, run.elapsed(), {}};
            return {false, 0,
                    "clock too short: needs " + seconds_text(run.elapsed()) + " of " +
                        seconds_text(run.time_limit())};
        case CustomOutcome::crashed:
            return {false, 0, next + " unreachable: crashed on the way"};
        case CustomOutcome::out_of_fuel:
            return {false, 0, "out of fuel before " + next};
        // Reached when the frame cap ran out while the run was still flying.
        default:
            return {false, 0, next + " unreachable: not reached in " + seconds_text(flown)};
    }
}
}  // namespace

ProofOutcome fly_proof(Engine& engine, const std::string& file) {
    engine.reset_app();
    // Handed over through statics before the scene loads, because the run component can only be
    // looked up afterwards.
    CustomMissionRun::file = file;
    CustomMissionRun::proving = true;
    if (!engine.service<Scenes>().load_now(k_free_flight_scene)) return {false, 0, "the scene did not start"};
    engine.step_frame(1.0 / k_fps);
    CustomMissionRun* run = engine.find_component<CustomMissionRun>();
    if (!run) return {false, 0, "the scene has no custom mission run"};
    if (!run->problem().empty()) return {false, 0, run->problem()};
    // Long enough past the clock to tell a clock too short from a ring out of reach.
    const double cap = run->time_limit() * 2 + 30;
    engine.service<Autopilot>().set_enabled(true);
    // The cap counts simulated time in fixed steps, so the machine's speed does not change it: a
    // limit of 60 s gives a cap of 150 s, or 9000 frames.
    for (int f = 0; f < int(cap * k_fps) && run->outcome() == CustomOutcome::flying; ++f)
        engine.step_frame(1.0 / k_fps);
    engine.service<Autopilot>().set_enabled(false);
    ProofOutcome outcome = judge(*run, cap);
    CustomMissionRun::proving = false;
    return outcome;
}

// The time is rounded to thousandths, so 42.3167 becomes "proof: proven 42.317".
std::string proof_line(const ProofOutcome& outcome) {
    if (!outcome.proven) return k_prefix + std::string("unproven ") + outcome.reason;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%sproven %.3f", k_prefix, outcome.author_time);
    return buf;
}

// Lines without the prefix are skipped, so other output may surround the answer. If several valid
// answers appear, the last one wins.
std::optional<ProofOutcome> read_proof_output(const std::string& output) {
    std::istringstream lines(output);
    std::optional<ProofOutcome> found;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(k_prefix, 0) != 0) continue;
        const std::string rest = line.substr(std::string(k_prefix).size());
        if (rest.rfind("unproven ", 0) == 0) {
            // 9 is the length of "unproven ", as 7 below is that of "proven ".
            found = ProofOutcome{false, 0, rest.substr(9)};
        } else if (rest.rfind("proven ", 0) == 0) {
            char* end = nullptr;
            const double t = std::strtod(rest.c_str() + 7, &end);
            // The number must use up the rest of the line, so "42.317x" is ignored; the range test
            // also drops NaN, infinity and negative times.
            if (end && *end == '\0' && t >= 0 && t < 1e6) found = ProofOutcome{true, t, {}};
        }
    }
    return found;
}

// The one child in flight. The folder holds both its data directory and proof.txt, so removing it
// clears everything the proof was given to write to.
struct ProofRunner::Running {
    Job job;
    std::filesystem::path folder;
    ChildProcess child;
    std::chrono::steady_clock::time_point started;
};

// An explicit program wins, then default_program, then this process's own executable.
ProofRunner::ProofRunner(std::string data_root, std::string scene_root, std::string program)
    : data_root_(std::move(data_root)), scene_root_(std::move(scene_root)), program_(std::move(program)) {
    if (program_.empty()) program_ = default_program.empty() ? own_executable().string() : default_program;
}

// The child is killed before its folder is removed, and the error_code overload keeps a failed
// removal from throwing out of the destructor. Jobs still waiting are dropped.
ProofRunner::~ProofRunner() {
    if (!running_) return;
    running_->child.kill();
    std::error_code ec;
    std::filesystem::remove_all(running_->folder, ec);
}

// Jobs are matched by name alone: one with the same name but another layout counts as already
// present until the first has finished.
bool ProofRunner::has(const std::string& name) const {
    if (running_ && running_->job.name == name) return true;
    for (const Job& j : waiting_)
        if (j.name == name) return true;
    return false;
}

void ProofRunner::queue(Job job) {
    if (!has(job.name)) waiting_.push_back(std::move(job));
}

// Finishes the current child first and then fills the free slot, so one call can both report a
// proof and start the next. Nothing advances between calls, so the owner has to keep calling while
// busy().
std::vector<ProofRunner::Done> ProofRunner::poll() {
    std::vector<Done> done;
    if (running_) {
        std::optional<int> exit = running_->child.poll();
        const bool stuck = std::chrono::steady_clock::now() - running_->started >
                           std::chrono::duration<double>(k_child_seconds);
        if (!exit && stuck) running_->child.kill();
        if (exit || stuck) {
            std::ifstream in(running_->folder / "proof.txt", std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            // Read even after a timeout: an answer the child wrote before it hung still counts.
            std::optional<ProofOutcome> outcome = read_proof_output(text.str());
            if (!outcome)
                outcome = ProofOutcome{false, 0,
                                       stuck ? "the proof took too long"
                                             : "the proof stopped without an answer (exit " +
                                                   std::to_string(exit.value_or(-1)) + ")"};
            done.push_back({running_->job, *outcome});
            std::error_code ec;
            std::filesystem::remove_all(running_->folder, ec);
            running_.reset();
        }
    }
    // Goes round again only when a job fails to start; each such job is reported as done with its
    // reason, so one failure does not block the queue.
    while (!running_ && !waiting_.empty()) {
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        std::string pattern = (std::filesystem::temp_directory_path() / "ringflight-proof-XXXXXX").string();
        // mkdtemp() replaces the X's in place and creates the directory, so `pattern` holds the
        // real path afterwards.
        if (!mkdtemp(pattern.data())) {
            done.push_back({job, {false, 0, "no temporary folder for the proof"}});
            continue;
        }
        const std::filesystem::path folder = pattern;
        std::vector<std::string> argv = {program_, "--prove-mission", job.path, "--data-dir",
                                         (folder / "data").string()};
        if (!data_root_.empty()) argv.insert(argv.end(), {"--data-root", data_root_});
        if (!scene_root_.empty()) argv.insert(argv.end(), {"--scene-root", scene_root_});
        Result<ChildProcess> child = ChildProcess::start(argv, folder / "proof.txt");
        if (!child) {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
            done.push_back({job, {false, 0, child.error().message}});
            continue;
        }
        // The job is moved only here, since the failure paths above still need it for their
        // report.
        running_ = std::make_unique<Running>(
            Running{std::move(job), folder, std::move(child.value()), std::chrono::steady_clock::now()});
    }
    return done;
}

}  // namespace rf
