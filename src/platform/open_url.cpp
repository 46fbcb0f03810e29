// The installed link handler.
#include "platform/open_url.h"

#include "platform/log.h"

namespace rf {
namespace {
// A function-local static is built on first use, so a handler can be installed even during the
// static initialization of other files.
LinkHandler& handler() {
    static LinkHandler h;
    return h;
}
}  // namespace

void set_link_handler(LinkHandler h) {
    handler() = std::move(h);
}

void open_url(const std::string& url) {
    if (handler())
        handler()(url);
    else
        log_warning(str("app: no link handler is installed; \"", url, "\" is not opened"));
}

}  // namespace rf
