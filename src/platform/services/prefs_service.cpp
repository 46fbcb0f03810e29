// The preference store service. It survives app resets: saved progress outlives a fresh start.
#include "platform/services/prefs_service.h"

#include <atomic>

#include "platform/core/engine.h"
#include "platform/render/notice.h"

namespace rf {

Prefs::Prefs(Engine& engine) : Service(engine) {
    const std::string& folder = engine.options().data_dir;
    if (!folder.empty()) store_.open(folder);
    changed();
}

void Prefs::changed() {
    static std::atomic<uint64_t> next{1};
    revision_ = next++;
}

bool Prefs::noted(bool took) {
    if (took || told_) return took;
    told_ = true;
    const double now = engine_.clock().realtime_since_startup();
    notice_until_ = now + notice_seconds;
    next_retry_ = now + retry_seconds;
    log_warning(str("preferences: told the player \"", notice_text, "\""));
    return took;
}

void Prefs::end_frame() {
    if (store_.unsaved_count() == 0) return;
    const double now = engine_.clock().realtime_since_startup();
    if (now < next_retry_) return;
    next_retry_ = now + retry_seconds;
    store_.retry();
}

bool Prefs::notice_showing() const {
    return told_ && engine_.clock().realtime_since_startup() < notice_until_;
}

void Prefs::draw_notice(std::vector<OverlayItem>& overlay, int screen_width) const {
    if (!notice_showing()) return;
    add_notice(overlay, screen_width, std::string(notice_text), {0.3f, 0.05f, 0.05f, 0.85f});
}

void Prefs::app_reset() {
    // The clock starts again; the notice does not come back, it was shown once.
    notice_until_ = 0;
    next_retry_ = 0;
}

RF_SERVICE(Prefs, 10)

}  // namespace rf
