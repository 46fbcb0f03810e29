// A failed invariant: one error line naming the place, then abort (a core file for the debugger).
#include "platform/core/check.h"

#include <cstdlib>

namespace rf::detail {

void check_failed(const char* file, int line, const char* condition, std::string_view message) {
    std::string text = str("check failed: ", file, ":", line, ": ", condition);
    if (!message.empty()) text += str(": ", message);
    log_error(text);
    std::abort();
}

}  // namespace rf::detail
