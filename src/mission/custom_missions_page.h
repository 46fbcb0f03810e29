// The menu's Custom Missions page: the files of the data folder's missions/, each read by the
// mission reader and proven by the autopilot (mission_proof.h) before it can be played; the author
// time and the player's best beside each; share codes copied to and pasted from the clipboard.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mission/custom_records.h"
#include "mission/mission_proof.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace rf {

class CustomMissionsPage : public Component {
  public:
    Ref<SceneObject> rowTemplate;  // a row to copy: Name, Status, Play and Code under it
    Ref<UiRect> list;              // the rows go here, one under the other
    Ref<Text> status;              // one line: what the last copy or paste did
    Ref<SceneObject> loading;      // shown until the mission's scene replaces the menu
    Ref<SceneObject> mainPage;     // where the back key leaves for
    float rowHeight = 76;

    void on_enable() override;
    void on_frame() override;
    void on_destroy() override;
    // Reads missions/ again and queues a proof for every file not proven on its present layout.
    void refresh();
    void play(int row);
    void exportCode(int row);
    void importCode();
    void back();
    static void bind(TypeBuilder<CustomMissionsPage>& t);

    // Whether proofs are still running or waiting.
    bool proving() const { return runner_ && runner_->busy(); }

    // At most this many files are listed (in name order).
    static constexpr size_t k_max_rows = 100;

  private:
    struct Row {
        std::string name, path;
        std::optional<Mission> mission;  // empty: the file did not read
        std::string problem;             // why it did not
        Ref<SceneObject> object;
    };
    void show_row(const Row& row);
    void say(const std::string& line);

    std::vector<Row> rows_;
    std::unique_ptr<ProofRunner> runner_;
    std::unique_ptr<CustomRecords> records_;
    bool leaving_ = false;
};

}  // namespace rf
