#include "bots/explorer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <sstream>

#include "frontend/scene_entry.h"
#include "platform/core/codec.h"
#include "platform/core/engine.h"
#include "platform/scene/scenes.h"
#include "platform/services/app_service.h"
#include "platform/services/prefs_service.h"

namespace rf {
namespace {
constexpr double k_frame = 1.0 / 60;
constexpr int k_boot_frames = 15;
constexpr size_t k_stuck_printed = 12;  // the shortest sequences of each kind are enough to act on

// One JSON message a line-free frame: its length, then its text.
bool send(int fd, const Json& message) {
    const std::string text = message.dump();
    const uint32_t n = uint32_t(text.size());
    std::string frame(reinterpret_cast<const char*>(&n), sizeof n);
    frame += text;
    for (size_t done = 0; done < frame.size();) {
        ssize_t w = ::write(fd, frame.data() + done, frame.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += size_t(w);
    }
    return true;
}

bool read_all(int fd, char* into, size_t n) {
    for (size_t done = 0; done < n;) {
        ssize_t r = ::read(fd, into + done, n - done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        done += size_t(r);
    }
    return true;
}

bool receive(int fd, Json& message) {
    uint32_t n = 0;
    if (!read_all(fd, reinterpret_cast<char*>(&n), sizeof n)) return false;
    std::string text(n, '\0');
    if (!read_all(fd, text.data(), n)) return false;
    message = Json::parse(text, nullptr, false);
    return !message.is_discarded();
}

// A first start of the app in the root's scene, with what the menu sets before it opens it.
bool boot_root(Engine& engine, const ExploreAction& root) {
    engine.reset_app();
    Prefs& prefs = engine.service<Prefs>();
    prefs.store().open_in_memory();  // a first start, every time
    engine.service<App>().set_url_launcher([](const std::string&) { return true; });
    if (root.mission > 0) prefs.set_int("LevelLoad", root.mission);
    enter_scene_from_menu(root.scene);
    if (!engine.service<Scenes>().load_now(root.scene)) return false;
    for (int i = 0; i < k_boot_frames; ++i) engine.step_frame(k_frame);
    return true;
}

// The side of the exploration that plays: every process holds one state of the game and tries
// each action in a forked copy of itself. Only one process of a tree runs at a time (the others
// wait for their child), so the two pipes to the coordinator are never shared at once.
class Walker {
  public:
    Walker(Engine& engine, const HomeTest& home, int up, int down)
        : engine_(engine), home_(home), up_(up), down_(down) {}

    [[noreturn]] void run_root(const ExploreAction& root) {
        boot(root);
        report(-1, root, observe(engine_, home_));
    }

  private:
    void boot(const ExploreAction& root) {
        if (!boot_root(engine_, root)) _exit(3);
    }

    // Tells the coordinator what this process now shows; explores it when it is new.
    [[noreturn]] void report(int from, const ExploreAction& via, const ExploreSight& sight) {
        Json reply;
        if (!send(up_, {{"from", from}, {"action", via.to_json()}, {"sight", sight.to_json()}}) ||
            !receive(down_, reply))
            _exit(2);
        if (reply.value("explore", false)) explore_state(reply.at("id").get<int>(), sight);
        _exit(0);
    }

    void explore_state(int id, const ExploreSight& sight) {
        for (const ExploreAction& action : sight.actions) {
            std::fflush(nullptr);
            pid_t pid = fork();
            if (pid < 0) _exit(4);
            if (pid == 0) {
                perform(engine_, action, home_);
                report(id, action, observe(engine_, home_));
            }
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
                const std::string how = WIFSIGNALED(status)
                                            ? std::string("signal ") + strsignal(WTERMSIG(status))
                                            : "exit code " + std::to_string(WEXITSTATUS(status));
                Json ignored;
                if (!send(up_, {{"from", id}, {"action", action.to_json()}, {"crashed", how}}) ||
                    !receive(down_, ignored))
                    _exit(2);
            }
        }
    }

    Engine& engine_;
    const HomeTest& home_;
    int up_, down_;
};

struct Node {
    ExploreSight sight;
    int parent = -1;
    ExploreAction via;                                // the action from the parent (the boot for a root)
    std::vector<std::pair<int, ExploreAction>> next;  // the states each action led to
};

// The side that keeps the graph: it hears every transition and decides which states are new.
class Coordinator {
  public:
    explicit Coordinator(const ExploreOptions& options) : options_(options) {}

    // Serves one root's tree of processes until the last of them is gone.
    void serve(int up, int down) {
        Json message;
        while (receive(up, message)) {
            const int from = message.at("from").get<int>();
            const ExploreAction action = ExploreAction::from_json(message.at("action"));
            Json reply = {{"id", -1}, {"explore", false}};
            if (message.contains("crashed")) {
                crashes_.push_back({from, action.label(), message.at("crashed").get<std::string>()});
            } else {
                reply = arrive(from, action, ExploreSight::from_json(message.at("sight")));
            }
            if (!send(down, reply)) break;
        }
    }

    ExploreResult result() const {
        ExploreResult r;
        r.states = nodes_.size();
        r.transitions = transitions_;
        r.complete = complete_;
        // A state with a fault is reported on its own and not explored further: it counts as a way
        // out here, so the states before it are judged by their other ways.
        auto leaf = [](const Node& n) { return !n.sight.faults.empty(); };
        const std::vector<int> to_goal =
            distances([&](const Node& n) { return n.sight.home || n.sight.playing || leaf(n); });
        const std::vector<int> to_home = distances([&](const Node& n) { return n.sight.home || leaf(n); });
        for (size_t i = 0; i < nodes_.size(); ++i) {
            const Node& n = nodes_[i];
            auto stuck = [&](std::string why) {
                r.stuck.push_back({std::move(why), n.sight.key, sequence(int(i)), int(i)});
            };
            for (const std::string& fault : n.sight.faults) stuck(fault);
            if (n.sight.quit || !n.sight.faults.empty()) continue;
            if (to_goal[i] < 0)
                stuck("neither the main menu nor a running mission can be reached from here");
            else if (to_goal[i] > options_.max_actions)
                stuck("the main menu or a running mission is " + std::to_string(to_goal[i]) +
                      " actions away");
            else if (to_home[i] < 0)
                stuck("the main menu can never be reached again from here");
        }
        for (const Crash& c : crashes_) {
            std::vector<std::string> seq = sequence(c.from);
            seq.push_back(c.action);
            r.stuck.push_back({"the game ended with " + c.how, "", seq, -1});
        }
        return r;
    }

  private:
    struct Crash {
        int from;
        std::string action;
        std::string how;
    };

    Json arrive(int from, const ExploreAction& action, ExploreSight sight) {
        if (from >= 0) ++transitions_;
        auto known = ids_.find(sight.key);
        if (known != ids_.end()) {
            link(from, known->second, action);
            return {{"id", known->second}, {"explore", false}};
        }
        if (nodes_.size() >= options_.max_states) {
            complete_ = false;
            return {{"id", -1}, {"explore", false}};
        }
        const int id = int(nodes_.size());
        // A state that shows a fault is reported; what follows from it would only repeat it.
        const bool leaf = sight.quit || !sight.faults.empty();
        ids_[sight.key] = id;
        if (options_.trace)
            *options_.trace << "state " << id << " (from " << from << ", " << action.label()
                            << "): " << sight.key << '\n';
        nodes_.push_back({std::move(sight), from, action, {}});
        link(from, id, action);
        return {{"id", id}, {"explore", !leaf}};
    }

    void link(int from, int to, const ExploreAction& action) {
        if (from < 0) return;
        auto& next = nodes_[size_t(from)].next;
        for (auto& [id, ignored] : next)
            if (id == to) return;
        next.emplace_back(to, action);
    }

    // Fewest actions from each state to one that passes the test (-1: none).
    template <class Test>
    std::vector<int> distances(Test goal) const {
        std::vector<std::vector<int>> before(nodes_.size());
        for (size_t i = 0; i < nodes_.size(); ++i)
            for (auto& [j, label] : nodes_[i].next) before[size_t(j)].push_back(int(i));
        std::vector<int> d(nodes_.size(), -1);
        std::deque<int> queue;
        for (size_t i = 0; i < nodes_.size(); ++i)
            if (goal(nodes_[i])) {
                d[i] = 0;
                queue.push_back(int(i));
            }
        while (!queue.empty()) {
            int at = queue.front();
            queue.pop_front();
            for (int p : before[size_t(at)])
                if (d[size_t(p)] < 0) {
                    d[size_t(p)] = d[size_t(at)] + 1;
                    queue.push_back(p);
                }
        }
        return d;
    }

    // The actions that first led to the state from its boot: following them repeats it exactly.
    std::vector<std::string> sequence(int id) const {
        std::vector<std::string> out;
        for (int at = id; at >= 0; at = nodes_[size_t(at)].parent)
            out.push_back(nodes_[size_t(at)].via.label());
        std::reverse(out.begin(), out.end());
        return out;
    }

  public:
    // The fewest actions from a boot to the state over the transitions seen: the boot first. Each
    // step was seen from its state's first copy only, so it must be tried before it is printed.
    std::vector<ExploreAction> shortest(int id) const {
        std::vector<int> before(nodes_.size(), -2);
        std::vector<const ExploreAction*> how(nodes_.size(), nullptr);
        std::deque<int> queue;
        for (size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].parent < 0) {
                before[i] = -1;
                how[i] = &nodes_[i].via;
                queue.push_back(int(i));
            }
        while (!queue.empty()) {
            int at = queue.front();
            queue.pop_front();
            for (auto& [to, action] : nodes_[size_t(at)].next)
                if (before[size_t(to)] == -2) {
                    before[size_t(to)] = at;
                    how[size_t(to)] = &action;
                    queue.push_back(to);
                }
        }
        std::vector<ExploreAction> out;
        for (int at = id; at >= 0 && how[size_t(at)]; at = before[size_t(at)])
            out.push_back(*how[size_t(at)]);
        std::reverse(out.begin(), out.end());
        return out;
    }

  private:
    const ExploreOptions& options_;
    std::vector<Node> nodes_;
    std::map<std::string, int> ids_;
    std::vector<Crash> crashes_;
    size_t transitions_ = 0;
    bool complete_ = true;
};

// Builds every asset once here, so each forked tree starts with them.
void warm_up(Engine& engine, const std::vector<ExploreAction>& roots) {
    std::vector<int> done;
    for (const ExploreAction& r : roots) {
        if (std::find(done.begin(), done.end(), r.scene) != done.end()) continue;
        done.push_back(r.scene);
        engine.reset_app();
        engine.service<Scenes>().load_now(r.scene);
        engine.step_frame(k_frame);
    }
    engine.reset_app();
}
}  // namespace

std::vector<ExploreAction> default_roots() {
    std::vector<ExploreAction> roots;
    auto boot = [&](int scene, int mission) {
        ExploreAction a;
        a.kind = ExploreAction::boot;
        a.scene = scene;
        a.mission = mission;
        roots.push_back(a);
    };
    boot(0, 0);
    boot(1, 0);
    for (int mission = 1; mission <= 10; ++mission) boot(2, mission);
    boot(3, -1);
    for (int scene = 4; scene <= 7; ++scene) boot(scene, 0);
    return roots;
}

namespace {
// Follows a sequence from its boot in a forked copy: the state key it ends in.
std::string replay_key(Engine& engine, const std::vector<ExploreAction>& path, const HomeTest& home) {
    int up[2];
    if (path.empty() || pipe(up) != 0) return {};
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        ::close(up[0]);
        boot_root(engine, path[0]);
        for (size_t i = 1; i < path.size(); ++i) perform(engine, path[i], home);
        send(up[1], {{"key", state_key(engine, home)}});
        _exit(0);
    }
    ::close(up[1]);
    Json answer;
    const bool heard = pid > 0 && receive(up[0], answer);
    ::close(up[0]);
    int status = 0;
    if (pid > 0)
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    return heard ? answer.value("key", std::string()) : std::string();
}
}  // namespace

std::string ExploreResult::figure() const {
    std::string out = std::to_string(states) + " states, " + std::to_string(transitions) + " transitions, ";
    out += stuck.empty() ? std::string("none stuck") : std::to_string(stuck.size()) + " stuck";
    if (!complete) out += " (bounded: not every state was explored)";
    return out;
}

void ExploreResult::print(std::ostream& out) const {
    std::map<std::string, std::vector<const StuckState*>> by_why;
    for (const StuckState& s : stuck) by_why[s.why].push_back(&s);
    for (auto& [why, list] : by_why) {
        std::stable_sort(list.begin(), list.end(), [](const StuckState* a, const StuckState* b) {
            return a->sequence.size() < b->sequence.size();
        });
        out << "STUCK (" << list.size() << " state" << (list.size() == 1 ? "" : "s") << "): " << why << '\n';
        for (size_t i = 0; i < list.size() && i < k_stuck_printed; ++i) {
            out << "  state: " << list[i]->state << '\n';
            for (size_t k = 0; k < list[i]->sequence.size(); ++k)
                out << "    " << k + 1 << ". " << list[i]->sequence[k] << '\n';
        }
        if (list.size() > k_stuck_printed) out << "  ... and " << list.size() - k_stuck_printed << " more\n";
    }
}

ExploreResult explore(Engine& engine, const ExploreOptions& options, std::ostream* progress) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<ExploreAction> roots = options.roots.empty() ? default_roots() : options.roots;
    // Before the first fork: a store on disk runs a background thread that a forked copy would not
    // have, and closing it there would wait for that thread for ever.
    engine.service<Prefs>().store().open_in_memory();
    warm_up(engine, roots);
    Coordinator coordinator(options);
    for (const ExploreAction& root : roots) {
        int up[2], down[2];
        if (pipe(up) != 0 || pipe(down) != 0) break;
        std::fflush(nullptr);
        if (progress) progress->flush();
        pid_t pid = fork();
        if (pid == 0) {
            ::close(up[0]);
            ::close(down[1]);
            Walker(engine, options.home, up[1], down[0]).run_root(root);
        }
        ::close(up[1]);
        ::close(down[0]);
        if (pid > 0) coordinator.serve(up[0], down[1]);
        ::close(up[0]);
        ::close(down[1]);
        int status = 0;
        if (pid > 0)
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        if (progress) {
            ExploreResult so_far = coordinator.result();
            *progress << "explorer: " << root.label() << ": " << so_far.states << " states, "
                      << so_far.transitions << " transitions so far\n";
        }
    }
    ExploreResult r = coordinator.result();
    // A shorter way to a stuck state, when following it really ends there, reads better.
    for (StuckState& s : r.stuck) {
        if (s.node < 0) continue;
        std::vector<ExploreAction> path = coordinator.shortest(s.node);
        if (path.size() >= s.sequence.size() || replay_key(engine, path, options.home) != s.state) continue;
        s.sequence.clear();
        for (const ExploreAction& a : path) s.sequence.push_back(a.label());
    }
    r.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return r;
}

std::string explorer_page(const ExploreResult& result, uint64_t seed) {
    std::ostringstream page;
    page
        << "# Explorer\n\n"
        << "Written by `ringflight --explore` (seed " << seed << "); the test command runs it too.\n\n"
        << "**" << result.figure() << ".**\n\n"
        << "The explorer starts every scene (the splash, the menu, missions 1 to 10, the tutorial as its "
           "menu\n"
        << "button starts it, objective levels 4 to 7) and, in every state it reaches, tries each action a\n"
        << "player has: every button that is shown, interactable and on top, the back key, the video\n"
        << "network's events (ready, an end result for the video on screen, an error), the run shortcuts of\n"
        << "the console's `run` command (clock at 1 s, a crash, an empty tank, a completed mission, past "
           "the\n"
        << "sea's edge) and a wait of up to 10 s (it ends when what the screen shows changes).\n\n"
        << "A state is what a player sees: the scene, the dialogs and panels shown, the buttons that can be\n"
        << "pressed, the run's flags and an ad on screen, never a timer. A state is stuck when neither the\n"
        << "main menu nor a running mission is within 6 actions, when the main menu can never be reached\n"
        << "again, or when it shows what a sound game never does (a dialog's buttons under another layer, a\n"
        << "completed run failed or offered a video, the failure dialog over a run that goes on, an "
           "aircraft\n"
        << "fallen through the world).\n\n";
    if (!result.stuck.empty()) {
        std::ostringstream list;
        result.print(list);
        page << "## Stuck states\n\n```\n" << list.str() << "```\n";
    }
    return page.str();
}

}  // namespace rf
