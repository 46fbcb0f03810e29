// Scenes: the build-index table (scenes/build.json), loading a scene by build index in the
// background, activation at a frame start (replacing every object but the kept-alive ones), and
// instantiating scene files.
#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/result.h"
#include "platform/core/service.h"

namespace rf {

class SceneObject;
struct SceneDesc;  // scene_file.h: parsed scene files carry JSON, which this header keeps out
using SceneProblem = BadData;
using SceneIds = std::unordered_map<std::string, Ref<SceneObject>>;

// A background load: progress runs 0 -> 1, done is set once the scene is active (or failed).
class SceneLoad {
  public:
    SceneLoad();
    ~SceneLoad();
    float progress() const { return progress_.load(); }
    bool done() const { return done_.load(); }
    bool failed() const { return failed_.load(); }
    int build_index() const { return build_index_; }

  private:
    friend class Scenes;
    int build_index_ = -1;
    std::string file;
    std::atomic<float> progress_{0};         // what the game sees; changes at frame starts
    std::atomic<float> worker_progress_{0};  // what the worker has done
    std::atomic<bool> prepared_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> abandoned_{false};  // the app quits or restarts: build nothing more
    std::unique_ptr<SceneDesc> desc;
    std::vector<SceneProblem> problems;
    uint64_t requested_frame = 0;
    std::thread worker;
};

class Scenes : public Service {
  public:
    explicit Scenes(Engine& engine);
    ~Scenes() override;

    // Folder the scene and template paths are relative to (the project root by default).
    const std::string& root() const { return root_; }
    void set_root(std::string root);
    const std::vector<std::string>& build_table() const { return table_; }
    // -1 until a scene of the table is active.
    int current_build_index() const { return current_; }

    // Starts loading a build index on a worker thread; the scene replaces the current one at the
    // first frame start after it is ready.
    std::shared_ptr<SceneLoad> load_async(int build_index);
    // Loads and activates at once (app start, tests). False, with every problem logged, on failure.
    bool load_now(int build_index);
    // Loads a scene file that is not in the table (fixtures), replacing the current scene.
    bool load_file_now(const std::string& file);
    // Validates a scene without running it: every problem found, empty when it would start.
    std::vector<SceneProblem> check(const std::string& file);
    // Headless back ends finish a load no earlier than this many frames after the request, so that
    // runs are repeatable whatever the worker's speed.
    void set_minimum_load_frames(int frames) { minimum_load_frames_ = frames; }
    int minimum_load_frames() const { return minimum_load_frames_; }

    // Builds the objects of a description inside an open batch; on problems nothing remains.
    // Under a `parent` (objects added to the running scene), references may also name the active
    // scene's ids.
    bool instantiate(const SceneDesc& desc, std::vector<SceneProblem>& problems,
                     std::vector<SceneObject*>* roots = nullptr, SceneObject* parent = nullptr);

    void begin_frame() override;
    void app_reset() override;

  private:
    void load_table();
    void prepare(SceneLoad& load);
    // Stops the workers from starting further assets and waits for what they are building.
    void abandon_loads();
    bool activate(const SceneDesc& desc, std::vector<SceneProblem>& problems, int build_index);
    void report(const std::vector<SceneProblem>& problems);
    bool instantiate(const SceneDesc& desc, std::vector<SceneProblem>& problems,
                     std::vector<SceneObject*>* roots, SceneObject* parent,
                     std::unordered_map<std::string, SceneObject*>& ids);

    std::string root_;
    std::vector<std::string> table_;
    int current_ = -1;
    int minimum_load_frames_ = 0;
    std::deque<std::shared_ptr<SceneLoad>> loads_;
    SceneIds scene_ids_;  // the active scene's "#id"s
};

}  // namespace rf
