/*
 * Lists the mission files, has each new layout proven and starts the ones that passed. refresh
 * reads the folder into rows_, spawns a copy of the row template for each and queues proofs;
 * on_frame polls the runner, stores each result in the records and redraws the matching row.
 * show_row derives a row's text and buttons from the records, and the buttons call play and
 * exportCode with the row's index, so indices are valid only until the next refresh. The console
 * command at the end steps frames until the runner is idle.
 */
#include "mission/custom_missions_page.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "audio/play_sound.h"
#include "mission/custom_mission_run.h"
#include "mission/free_flight.h"
#include "mission/share_code.h"
#include "platform/console/console_commands.h"
#include "platform/core/codec.h"
#include "platform/scene/data_root.h"
#include "platform/scene/scenes.h"
#include "platform/services/clipboard.h"
#include "platform/services/input.h"
#include "platform/ui/button.h"

namespace rf {
namespace {
Text* text_of(SceneObject& row, const char* child) {
    SceneObject* o = row.child(child);
    return o ? o->get_component<Text>() : nullptr;
}

void bind_button(SceneObject& row, const char* child, SceneObject& page, const char* method, int index,
                 bool usable) {
    SceneObject* o = row.child(child);
    Button* button = o ? o->get_component<Button>() : nullptr;
    if (!button) return;
    // Assigning replaces the bindings already there, so show_row can run again on a row without
    // one press calling the method twice. The index travels as a one-element JSON array, the
    // method's argument list.
    button->on_click = {
        Binding{Ref<SceneObject>(&page), method, std::make_shared<const Json>(Json::array({index}))}};
    button->interactable = usable;
}
}  // namespace

void CustomMissionsPage::on_enable() {
    refresh();
}

void CustomMissionsPage::on_destroy() {
    runner_.reset();  // a proof still running is stopped with the menu
}

void CustomMissionsPage::refresh() {
    namespace fs = std::filesystem;
    const std::string& data_dir = engine().options().data_dir;
    records_ = std::make_unique<CustomRecords>(data_dir);
    // Kept across refreshes, unlike the records, so an import doesn't throw away proofs that are
    // queued or running.
    if (!runner_)
        runner_ = std::make_unique<ProofRunner>(data_root().string(), engine().service<Scenes>().root());
    // The spawned copies go before rows_ is cleared, since the rows hold the references needed to
    // destroy them.
    for (Row& r : rows_)
        if (r.object) engine().destroy(r.object.get());
    rows_.clear();
    std::vector<fs::path> files;
    std::error_code ec;
    // The error code overloads don't throw: a missing folder sets ec, the loop ends at once and
    // the list stays empty.
    for (fs::directory_iterator it(missions_folder(data_dir), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
    // Directory order is unspecified, so sorting comes before the cut; with 120 files the first
    // 100 by name are kept.
    std::sort(files.begin(), files.end());
    if (files.size() > k_max_rows) files.resize(k_max_rows);
    for (const fs::path& path : files) {
        Row row{path.filename().string(), path.string(), std::nullopt, {}, {}};
        Result<Mission> m = read_mission_file(row.path, row.name);
        if (!m)
            row.problem = m.error().text();
        else if (const std::string why = cannot_fly_reason(*m); !why.empty())
            row.problem = row.name + ": " + why;
        else
            row.mission = std::move(*m);
        rows_.push_back(std::move(row));
    }
    list->size_delta.y = rowHeight * float(rows_.size());
    // A second pass, because show_row works out the index from the row's address and rows_ must
    // have stopped growing by then.
    for (size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        SceneObject* copy = engine().spawn(*rowTemplate, Vec3(0), Quat(1, 0, 0, 0), &list->object());
        copy->set_name("Row" + std::to_string(i + 1));
        // Places the middle of each row: with a height of 76 the first is at -38 and the second at
        // -114.
        if (auto* r = copy->get_component<UiRect>()) r->anchored_position.y = -rowHeight * (float(i) + 0.5f);
        copy->set_active(true);
        row.object = copy;
        if (row.mission) {
            const std::string layout = mission_identity(*row.mission);
            const CustomRecord& record = records_->of(row.name, layout);
            // A recorded failure counts as settled too, so a mission the autopilot couldn't fly
            // isn't flown again at each refresh while its record stands.
            if (!record.author_time && record.unproven.empty()) runner_->queue({row.name, row.path, layout});
        }
        show_row(row);
    }
    if (rows_.empty()) say("No missions yet: record one in FREE FLIGHT, or paste a share code");
}

void CustomMissionsPage::show_row(const Row& row) {
    SceneObject& o = *row.object;
    // row must be an element of rows_, not a copy, or this subtraction has no meaning.
    const int index = int(&row - rows_.data());
    std::string line;
    bool playable = false;
    if (!row.mission) {
        line = "Bad file: " + row.problem;
    } else {
        // The record gives three states: an author time makes the mission playable, a reason marks
        // it unproven, and neither means its proof is still to come.
        const CustomRecord& r = records_->of(row.name, mission_identity(*row.mission));
        if (r.author_time) {
            playable = true;
            line = "Author " + seconds_text(*r.author_time) +
                   (r.best_time ? "   Your best " + seconds_text(*r.best_time)
                                : std::string("   Not flown yet"));
        } else if (!r.unproven.empty()) {
            line = "Unproven: " + r.unproven;
        } else {
            line = "Proving: the autopilot flies it...";
        }
    }
    if (Text* t = text_of(o, "Name"))
        t->text = row.mission && !row.mission->name.empty() ? row.mission->name : row.name;
    if (Text* t = text_of(o, "Status")) t->text = line;
    bind_button(o, "Play", object(), "play", index, playable);
    // Any mission that was read can be shared, even one that is unproven and can't be played.
    bind_button(o, "Code", object(), "exportCode", index, row.mission.has_value());
}

void CustomMissionsPage::on_frame() {
    // After this frame's hooks: the main page must not see this back key as its own.
    if (engine().service<Input>().back_pressed()) call_later("back", 0);
    if (!runner_) return;
    for (ProofRunner::Done& done : runner_->poll()) {
        for (const Row& row : rows_) {
            // Results are matched by file name, as rows may have been rebuilt since the job was
            // queued. A file that is gone or no longer reads gets nothing stored.
            if (row.name != done.job.name || !row.mission) continue;
            // Filed under the layout that was flown. If the file has changed since, show_row looks
            // up its present layout and doesn't show this result as its own.
            CustomRecord& r = records_->of(row.name, done.job.layout);
            if (done.outcome.proven)
                r.author_time = done.outcome.author_time;
            else
                r.unproven = done.outcome.reason;
            log_info("custom missions: " + row.name + ": " + proof_line(done.outcome));
            if (Result<void> saved = records_->save(); !saved)
                log_error("custom missions: " + saved.error().text());
            show_row(row);
        }
    }
}

void CustomMissionsPage::play(int row) {
    if (row < 0 || size_t(row) >= rows_.size() || leaving_) return;
    const Row& r = rows_[size_t(row)];
    // The same condition that enables the Play button, tested again because play can also be
    // reached by name through its binding.
    if (!r.mission || !records_->of(r.name, mission_identity(*r.mission)).author_time) return;
    PlaySound::Instance().PlayButtonSound();
    leaving_ = true;
    // Must be set before the load: CustomMissionRun takes the path in on_create and treats an
    // empty one as free flight.
    CustomMissionRun::file = r.path;
    if (loading) loading->set_active(true);
    engine().service<Scenes>().load_async(k_free_flight_scene);
}

void CustomMissionsPage::exportCode(int row) {
    if (row < 0 || size_t(row) >= rows_.size() || !rows_[size_t(row)].mission) return;
    PlaySound::Instance().PlayButtonSound();
    const bool copied = engine().service<Clipboard>().set_text(share_code(*rows_[size_t(row)].mission));
    say(copied ? "Share code of " + rows_[size_t(row)].name + " copied to the clipboard"
               : "The clipboard refused the share code");
}

void CustomMissionsPage::importCode() {
    PlaySound::Instance().PlayButtonSound();
    const std::string pasted = engine().service<Clipboard>().text();
    if (pasted.empty()) return say("The clipboard holds no share code");
    Result<Mission> m = read_share_code(pasted);
    if (!m) return say(m.error().text());
    const std::filesystem::path file = next_mission_file(engine().options().data_dir, "imported");
    if (Result<void> written = write_mission_file(file.string(), *m); !written)
        return say(written.error().text());
    // The list is rebuilt first, which shows the new file and queues its proof; the message comes
    // after, so it replaces whatever refresh may have said.
    refresh();
    say("Imported as missions/" + file.filename().string());
}

void CustomMissionsPage::back() {
    // The back key's call is deferred, so the page may already have been closed when it arrives;
    // then there is nothing to do.
    if (!object().active_self()) return;
    PlaySound::Instance().PlayButtonSound();
    object().set_active(false);
    mainPage->set_active(true);
}

void CustomMissionsPage::say(const std::string& line) {
    if (status) status->text = line;
}

void CustomMissionsPage::bind(TypeBuilder<CustomMissionsPage>& t) {
    RF_FIELDS(t, rowTemplate, list, status, loading, mainPage, rowHeight);
    RF_METHODS(t, refresh, play, exportCode, importCode, back);
}
RF_COMPONENT(CustomMissionsPage)

namespace {
// "custom wait": frames go on until the open page's proofs are done (at most a minute of real time),
// so that scripts can read what they showed.
ConsoleReply custom_command(Engine& engine, const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0] != "wait") return ConsoleReply::fail("custom: expected wait");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        // Looked up again on each turn, since a stepped frame may close the page or replace the
        // menu.
        CustomMissionsPage* page = engine.find_component<CustomMissionsPage>();
        if (!page) return ConsoleReply::fail("custom: the Custom Missions page is not open");
        if (!page->proving()) return ConsoleReply::done();
        if (std::chrono::steady_clock::now() > until)
            return ConsoleReply::fail("custom: still proving after a minute");
        // Stepping a frame runs the page's on_frame, which collects finished proofs. The short
        // sleep keeps the loop from spinning while they run; the limit above is measured in real
        // time, not in these frames.
        engine.step_frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
}  // namespace

RF_CONSOLE_COMMAND("custom", "custom wait: until the Custom Missions page has proven its missions",
                   custom_command)

}  // namespace rf
