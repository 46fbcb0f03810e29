// Opening a web address with the system's handler. The front end installs the handler (which opens
// only configured links); until one is installed an address is logged and not opened.
#pragma once
#include <functional>
#include <string>

namespace rf {

using LinkHandler = std::function<void(const std::string& url)>;
void set_link_handler(LinkHandler handler);
void open_url(const std::string& url);

}  // namespace rf
