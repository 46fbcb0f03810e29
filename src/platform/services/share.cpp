// Headless share sheet.
#include "platform/services/share.h"

#include "platform/core/log.h"

namespace rf {

// Keeps a copy of the latest share in place of the one before, and counts and logs each call.
void RecordingShareSheet::share(std::string_view title, std::string_view text) {
    last_ = SharedItem{std::string(title), std::string(text)};
    ++count_;
    log_info(str("share: \"", title, "\": ", text));
}

}  // namespace rf
