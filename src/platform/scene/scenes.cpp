// The scene service: build table, background loads, activation and instantiation.
#include "platform/scene/scenes.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/scene/assets.h"
#include "platform/scene/data_root.h"
#include "platform/scene/scene_file.h"

namespace rf {
namespace {
// Turns a "#id" text into an object. The ids of the description being built win over those in
// `outside`, so a reused id means the new object. Both maps are held by reference and must outlive
// the context.
class LoadContext final : public CodecContext {
  public:
    LoadContext(const std::unordered_map<std::string, SceneObject*>& ids, const SceneIds& outside)
        : ids_(ids), outside_(outside) {}
    Result<SceneObject*> resolve_object(const std::string& text) const override {
        // An empty text and a lone "#" are both rejected here. "#ring1/glow" passes and is looked
        // up as "ring1/glow".
        if (text.size() < 2 || text[0] != '#')
            return bad("expected a reference \"#id\", found \"" + text + "\"");
        auto it = ids_.find(text.substr(1));
        if (it != ids_.end()) return it->second;
        auto there = outside_.find(text.substr(1));
        // An entry whose reference has become null counts as not found.
        if (there != outside_.end() && there->second) return there->second.get();
        return bad("no object with id \"" + text.substr(1) + "\"");
    }

  private:
    const std::unordered_map<std::string, SceneObject*>& ids_;
    const SceneIds& outside_;
};

// One component whose fields are still to be set. `desc` and `object` point into the scene
// description, which must stay alive and unchanged until the fields have been applied.
struct PendingFields {
    Component* component;
    const TypeInfo* type;
    const ComponentDesc* desc;
    const ObjectDesc* object;
};

// Creates an object and then, depth first, its children, but sets no component fields. Those are
// queued in `pending`, because a field may refer to an object that is created later in the walk.
SceneObject* build(Engine& engine, const ObjectDesc& o, SceneObject* parent,
                   std::unordered_map<std::string, SceneObject*>& ids, std::vector<PendingFields>& pending) {
    SceneObject* object = engine.create_object(o.name, parent);
    object->set_tag(o.tag);
    object->transform().set_local_position(o.position);
    object->transform().set_local_euler(o.euler);
    object->transform().set_local_scale(o.scale);
    // Objects without an id can't be referred to. If an id occurs twice, the object built later
    // takes it over.
    if (!o.id.empty()) ids[o.id] = object;
    for (const ComponentDesc& c : o.components) {
        const TypeInfo* type = TypeRegistry::instance().find(c.type);
        if (!type) continue;  // reported while parsing
        Component* component = object->add_component(*type);
        // A component that could not be added is skipped together with its fields, and no problem
        // is recorded for it.
        if (!component) continue;
        component->set_enabled(c.enabled);
        pending.push_back({component, type, &c, &o});
    }
    for (const ObjectDesc& child : o.children) build(engine, child, object, ids, pending);
    object->set_active(o.active);
    return object;
}
}  // namespace

Scenes::Scenes(Engine& engine) : Service(engine), root_(data_root().string()) {
    // Zero means that a load activates once its worker is ready. Three means that it activates
    // three frames after the request, however fast the worker was.
    minimum_load_frames_ = engine.options().headless ? 3 : 0;
    load_table();
}

Scenes::~Scenes() {
    abandon_loads();
}

// Raises every flag before joining any worker, so that all of them wind down at the same time
// instead of one after another. The queue itself is left as it is.
void Scenes::abandon_loads() {
    for (auto& load : loads_) load->abandoned_ = true;
    for (auto& load : loads_)
        if (load->worker.joinable()) load->worker.join();
}

void Scenes::set_root(std::string root) {
    root_ = std::move(root);
    load_table();
}

namespace {
// scenes/build.json: {"scenes": ["scenes/x.json", ...]}, the scene files in build-index order.
Result<std::vector<std::string>> read_build_table(const std::string& root) {
    const std::string file = "scenes/build.json";
    std::ifstream in(root + "/" + file);
    if (!in) return bad("cannot read the file").in_file(root + "/" + file);
    // No callback, no exceptions, comments allowed: malformed text gives a discarded value, which
    // the next line tests.
    Json doc = Json::parse(in, nullptr, false, true);
    if (doc.is_discarded()) return bad("malformed JSON").in_file(file);
    auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
    if (!doc.is_object() || scenes == doc.end() || !scenes->is_array())
        return bad("expected {\"scenes\": [\"scenes/x.json\", ...]}").in_file(file);
    std::vector<std::string> table;
    for (const Json& entry : *scenes) {
        if (!entry.is_string())
            return bad(str("entry ", table.size(), " is not a scene file name"))
                .in_field("scenes")
                .in_file(file);
        table.push_back(entry.get<std::string>());
    }
    return table;
}
}  // namespace

// On failure the table ends up empty, so every build index is then refused by the range checks of
// the load functions.
void Scenes::load_table() {
    Result<std::vector<std::string>> table = read_build_table(root_);
    table_ = table ? std::move(table).value() : std::vector<std::string>{};
    if (!table) log_error("scenes: " + table.error().text());
}

void Scenes::report(const std::vector<SceneProblem>& problems) {
    for (const SceneProblem& p : problems) log_error("scenes: " + p.text());
}

bool Scenes::instantiate(const SceneDesc& desc, std::vector<SceneProblem>& problems,
                         std::vector<SceneObject*>* roots, SceneObject* parent) {
    std::unordered_map<std::string, SceneObject*> ids;
    return instantiate(desc, problems, roots, parent, ids);
}

// Works in two passes inside one batch: first all objects are built and `ids` is filled, then
// fields are set, so references may point forwards or backwards. On failure `roots` is left
// untouched.
bool Scenes::instantiate(const SceneDesc& desc, std::vector<SceneProblem>& problems,
                         std::vector<SceneObject*>* roots, SceneObject* parent,
                         std::unordered_map<std::string, SceneObject*>& ids) {
    // The caller's list may already hold entries, so only growth counts as failure: 2 before and 3
    // after fails, 2 and 2 succeeds.
    const size_t before = problems.size();
    std::vector<PendingFields> pending;
    std::vector<Ref<SceneObject>> made;
    engine_.begin_batch();
    for (const ObjectDesc& o : desc.objects) made.emplace_back(build(engine_, o, parent, ids, pending));
    // Objects added to a running scene may refer to the scene's own ids.
    const SceneIds none;
    // Without a parent the description stands alone, and ids of the running scene must not
    // resolve. `none` has to be a named object: a temporary in its place would make the
    // conditional yield a copy, leaving the context with a dangling reference.
    LoadContext context(ids, parent ? scene_ids_ : none);
    for (const PendingFields& p : pending) {
        context.self = &p.component->object();
        // In the type's order: the plain fields, then the properties, whose setters see the file's
        // own values of the plain fields. Unknown names were reported while parsing.
        for (const FieldInfo& field : p.type->fields) {
            auto value = p.desc->fields.find(field.name);
            // A field the file does not mention keeps the value the component was created with.
            if (value == p.desc->fields.end()) continue;
            // A failure does not end the loop, so one attempt lists every bad field.
            if (auto r = field.set(*p.component, *value, context); !r)
                problems.push_back(
                    {p.object->file, p.object->path, p.type->name + "." + field.name, r.error().message});
        }
    }
    if (problems.size() > before) {
        // Nothing of a half-resolved scene may run: drop it before any hook.
        for (auto& ref : made) engine_.destroy_immediate(ref.get());
        engine_.end_batch();
        return false;
    }
    if (roots)
        for (auto& ref : made) roots->push_back(ref.get());
    engine_.end_batch();
    return true;
}

// Builds the new scene beside the old one and removes the old only after that worked. On failure
// the old scene, `current_` and `scene_ids_` stay as they were.
bool Scenes::activate(const SceneDesc& desc, std::vector<SceneProblem>& problems, int build_index) {
    engine_.begin_batch();
    std::vector<SceneObject*> fresh;
    std::unordered_map<std::string, SceneObject*> ids;
    if (!instantiate(desc, problems, &fresh, nullptr, ids)) {
        engine_.end_batch();
        report(problems);
        return false;
    }
    // Gathered first and destroyed afterwards, so that the list of roots is not changed while it
    // is being walked. The fresh roots are in that list too and have to be left out.
    std::vector<Ref<SceneObject>> old;
    for (auto& root : engine_.roots())
        if (!engine_.kept_alive(root.get()) &&
            std::find(fresh.begin(), fresh.end(), root.get()) == fresh.end())
            old.emplace_back(root.get());
    for (auto& ref : old) engine_.destroy_immediate(ref.get());
    current_ = build_index;
    // Only ids of the new scene remain. Objects kept alive from the old one survive, but can no
    // longer be found by their id here.
    scene_ids_.clear();
    for (auto& [id, object] : ids) scene_ids_.emplace(id, object);
    engine_.end_batch();
    log_info(str("scenes: ", desc.file, " is active (", fresh.size(), " root objects)"));
    return true;
}

namespace {
// Builds a scene's named assets on a few threads at once, from the first name the parser meets, so
// that building overlaps parsing (each asset still builds once, whoever asks). Results keep the
// scene's own order.
class AssetBuilds {
  public:
    explicit AssetBuilds(const std::atomic<bool>* stop) : stop_(stop) {}
    AssetBuilds(const AssetBuilds&) = delete;
    AssetBuilds& operator=(const AssetBuilds&) = delete;
    // Returns at once if finish has already run. Otherwise it closes the queue and joins the
    // helpers, since destroying a joinable std::thread terminates the program.
    ~AssetBuilds() {
        finish([](size_t, size_t) {});
    }

    // Called by the one thread that parses.
    void add(const std::string& name) {
        {
            // Both vectors grow under one lock, so `built_[i]` is always the slot for `names_[i]`.
            std::lock_guard lock(mutex_);
            names_.push_back(name);
            built_.emplace_back();
        }
        wake_.notify_one();
        // Helpers start one per added name up to the limit, so a scene with a single asset starts
        // a single thread.
        if (helpers_.size() < max_helpers()) helpers_.emplace_back([this] { work(); });
    }

    // Builds what is left on this thread too and waits for every build; `done(k, n)` hears the
    // finished count k of all n names from then on.
    std::vector<Result<void>> finish(std::function<void(size_t, size_t)> done) {
        {
            std::lock_guard lock(mutex_);
            if (closed_) return {};
            closed_ = true;
            // Set under the same lock as `closed_`, so a thread that sees the queue closed also
            // finds the callback. It is called with the mutex held and must not call back into
            // this object.
            done_ = std::move(done);
            done_(finished_, names_.size());
        }
        wake_.notify_all();
        work();
        // After the joins nothing else writes to the results, so they can be moved out without the
        // lock.
        for (auto& t : helpers_) t.join();
        helpers_.clear();
        return std::move(built_);
    }

    // Takes no lock, so while helpers run it must not be used from another thread than the adding
    // one; after finish it matches the results by index.
    const std::vector<std::string>& names() const { return names_; }

  private:
    // Three besides the parsing thread: each more thread's heap arena adds to the peak memory more
    // than it takes off a load.
    static size_t max_helpers() {
        // Counting the parsing thread as one: 2 cores give 1 helper, 4 give 3, 16 still give 3. An
        // unknown count, reported as 0, is treated as 2.
        static const size_t n = std::min(3u, std::max(2u, std::thread::hardware_concurrency()) - 1);
        return n;
    }

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            const auto stopped = [&] { return stop_ && *stop_; };
            // Once `stop_` is set, helpers take no more names, but they sleep until finish closes
            // the queue; only then do they return.
            wake_.wait(lock, [&] { return closed_ || (next_ < names_.size() && !stopped()); });
            if (next_ >= names_.size() || stopped()) {
                if (closed_) return;
                continue;
            }
            const size_t i = next_++;
            // Copied because add may reallocate `names_` while the lock is released for the build.
            const std::string name = names_[i];
            lock.unlock();
            Result<void> result = Assets::instance().prepare(name);
            lock.lock();
            built_[i] = std::move(result);
            ++finished_;
            // Before closing, the total still grows and `done_` is empty; calling an empty
            // std::function would throw.
            if (closed_) done_(finished_, names_.size());
        }
    }

    const std::atomic<bool>* stop_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::string> names_;
    std::vector<Result<void>> built_;
    size_t next_ = 0, finished_ = 0;
    bool closed_ = false;
    std::function<void(size_t, size_t)> done_;
    std::vector<std::thread> helpers_;
};

// Parses a scene file while its assets build. Build problems go to `build_problems`, naming the
// asset's field and the file; `done(k, n)` hears the builds finish once parsing is over.
std::optional<SceneDesc> parse_and_build(const std::string& root, const std::string& file,
                                         std::vector<SceneProblem>& problems,
                                         std::vector<SceneProblem>& build_problems,
                                         std::function<void(size_t, size_t)> done,
                                         const std::atomic<bool>* stop = nullptr) {
    AssetBuilds builds(stop);
    auto desc =
        parse_scene_file(root, file, problems, {[&](const std::string& name) { builds.add(name); }, stop});
    // Runs even when parsing failed, so the helpers are joined on every path.
    std::vector<Result<void>> built = builds.finish(std::move(done));
    for (size_t i = 0; i < built.size(); ++i)
        if (!built[i])
            build_problems.push_back(built[i].take_error().in_field(builds.names()[i]).in_file(file));
    return desc;
}
}  // namespace

// Defined where SceneDesc is complete, which deleting it through the unique_ptr requires.
SceneLoad::SceneLoad() = default;
SceneLoad::~SceneLoad() = default;

void Scenes::prepare(SceneLoad& load) {
    auto progress = [&](size_t k, size_t n) {
        // Builds cover the range from 0.5 to 0.9: 3 of 6 gives 0.7, and a scene without assets
        // gives 0.9 directly.
        load.worker_progress_ = 0.5f + 0.4f * (n > 0 ? float(k) / float(n) : 1.0f);
    };
    // The same list receives both kinds of problem, so a failed asset build fails the whole load.
    if (auto parsed =
            parse_and_build(root_, load.file, load.problems, load.problems, progress, &load.abandoned_))
        load.desc = std::make_unique<SceneDesc>(std::move(*parsed));
    load.worker_progress_ = 0.9f;
    // Set last, as the main thread takes it as the sign that the worker is finished with the load.
    load.prepared_ = true;
}

std::shared_ptr<SceneLoad> Scenes::load_async(int build_index) {
    auto load = std::make_shared<SceneLoad>();
    load->build_index_ = build_index;
    load->requested_frame = engine_.clock().frame_count();
    if (build_index < 0 || size_t(build_index) >= table_.size()) {
        log_error(str("scenes: no scene has build index ", build_index, " (scenes/build.json lists ",
                      table_.size(), ")"));
        // The caller gets a handle that is already done and failed; it never enters the queue.
        load->failed_ = true;
        load->done_ = true;
        return load;
    }
    load->file = table_[size_t(build_index)];
    // A raw pointer is enough, because `loads_` keeps the load alive until its worker has been
    // joined.
    SceneLoad* raw = load.get();
    load->worker = std::thread([this, raw] { prepare(*raw); });
    loads_.push_back(load);
    return load;
}

// Completes at most one load per call, in the order of request; a slow first load holds back those
// behind it.
void Scenes::begin_frame() {
    if (loads_.empty()) return;
    const uint64_t frame = engine_.clock().frame_count();
    for (auto& load : loads_) {
        if (load->done_) continue;
        if (minimum_load_frames_ > 0) {
            // With a minimum of 3 frames the progress reads 0.3, 0.6 and 0.9, independent of the
            // worker's speed. Taking the maximum keeps it from going backwards.
            float share = std::min(1.0f, float(frame - load->requested_frame) / float(minimum_load_frames_));
            load->progress_ = std::max(load->progress_.load(), 0.9f * share);
        } else {
            load->progress_ = std::max(load->progress_.load(), load->worker_progress_.load());
        }
    }
    auto& next = loads_.front();
    bool old_enough = frame - next->requested_frame >= uint64_t(minimum_load_frames_);
    if (!old_enough || (minimum_load_frames_ == 0 && !next->prepared_)) return;
    if (next->worker.joinable()) next->worker.join();  // headless: wait, so runs repeat exactly
    // `next` refers to the queue's own element, so a copy must be taken before the pop.
    std::shared_ptr<SceneLoad> load = next;
    loads_.pop_front();
    bool ok = load->desc && load->problems.empty();
    if (!ok) report(load->problems);
    // activate reports its own problems, which is why only parsing and asset problems are reported
    // above.
    if (ok) ok = activate(*load->desc, load->problems, load->build_index_);
    if (ok) load->progress_ = 1.0f;
    load->failed_ = !ok;
    // Set after the outcome, so whoever sees the load done can already read whether it failed.
    load->done_ = true;
}

bool Scenes::load_now(int build_index) {
    if (build_index < 0 || size_t(build_index) >= table_.size()) {
        log_error(str("scenes: no scene has build index ", build_index, " (scenes/build.json lists ",
                      table_.size(), ")"));
        return false;
    }
    std::vector<SceneProblem> problems, ignored;
    const std::string& file = table_[size_t(build_index)];
    // Built ahead while parsing; a failure shows again, naming its object and field, when the scene
    // is built.
    auto desc = parse_and_build(root_, file, problems, ignored, [](size_t, size_t) {});
    if (!desc || !problems.empty()) {
        report(problems);
        return false;
    }
    return activate(*desc, problems, build_index);
}

bool Scenes::load_file_now(const std::string& file) {
    std::vector<SceneProblem> problems;
    auto desc = parse_scene_file(root_, file, problems);
    if (!desc || !problems.empty()) {
        report(problems);
        return false;
    }
    auto it = std::find(table_.begin(), table_.end(), file);
    // The name must equal a table entry exactly; a file outside the table becomes active with
    // index -1.
    return activate(*desc, problems, it == table_.end() ? -1 : int(it - table_.begin()));
}

// Tries a file without touching the active scene's index or ids. An empty result means that
// parsing, field values and asset builds all succeeded.
std::vector<SceneProblem> Scenes::check(const std::string& file) {
    std::vector<SceneProblem> problems;
    auto desc = parse_scene_file(root_, file, problems);
    if (!desc) return problems;
    std::vector<SceneObject*> made;
    engine_.begin_batch();
    bool ok = instantiate(*desc, problems, &made);
    // Dropped before the batch closes, so no hook of the checked scene runs.
    if (ok)
        for (SceneObject* o : made) engine_.destroy_immediate(o);
    engine_.end_batch();
    for (const std::string& asset : desc->assets)
        if (Result<void> built = Assets::instance().prepare(asset); !built)
            problems.push_back(built.take_error().in_field(asset).in_file(file));
    return problems;
}

void Scenes::app_reset() {
    // Must come before the clear: the workers still write to their loads, and a joinable thread
    // must not be destroyed. A load dropped here never becomes done.
    abandon_loads();
    loads_.clear();
    current_ = -1;
    scene_ids_.clear();
}

RF_SERVICE(Scenes, 30)

}  // namespace rf
