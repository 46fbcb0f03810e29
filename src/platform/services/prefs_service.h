// The preference store as an engine service: one store per engine, in the data folder of the
// engine's options, or in memory when that folder is empty.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/service.h"
#include "platform/render/render_frame.h"
#include "platform/services/preferences.h"

namespace rf {

class Prefs final : public Service {
  public:
    static constexpr std::string_view notice_text = "Progress could not be saved";
    // How long the notice shows, and how often values kept in memory are written again.
    static constexpr double notice_seconds = 4;
    static constexpr double retry_seconds = 2;

    explicit Prefs(Engine& engine);

    // 0 when the key is absent.
    int32_t get_int(std::string_view key) const { return store_.get_int(key); }
    // False when the value is kept in memory only for now; the player is told once per run.
    bool set_int(std::string_view key, int32_t value) {
        changed();
        return noted(store_.set_int(key, value));
    }
    bool has_key(std::string_view key) const { return store_.has_key(key); }
    bool flush() { return noted(store_.flush()); }

    // Another copy of the game holds the data folder: this one must not run.
    bool folder_in_use() const { return store_.folder_in_use(); }
    // Adds the "could not be saved" notice to a frame's overlay while it shows.
    void draw_notice(std::vector<OverlayItem>& overlay, int screen_width) const;
    bool notice_showing() const;

    // Writes the values kept in memory again, every retry_seconds of real time.
    void end_frame() override;
    void app_reset() override;

    Preferences& store() {
        changed();  // the caller may open another store
        return store_;
    }
    // Changes whenever a value may have changed, and differs between stores: what a frame reads
    // from the store can be kept until it moves.
    uint64_t revision() const { return revision_; }

  private:
    bool noted(bool took);
    void changed();

    Preferences store_;
    bool told_ = false;
    double notice_until_ = 0;
    double next_retry_ = 0;
    uint64_t revision_ = 0;
};

}  // namespace rf
