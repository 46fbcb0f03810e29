// The clipboard service (in memory until a front end gives it the system's) and the console's "clipboard"
// command.
#include "platform/services/clipboard.h"

#include "platform/backend/headless/memory_clipboard.h"
#include "platform/console/console_commands.h"
#include "platform/core/engine.h"

namespace rf {

Clipboard::Clipboard(Engine& engine) : Service(engine), store_(std::make_unique<MemoryClipboard>()) {}

bool Clipboard::set_text(std::string_view text) {
    if (text.size() > k_max_text) {
        log_warning(str("clipboard: ", text.size(), " bytes are too many to copy"));
        return false;
    }
    return store_->set_text(text);
}

std::string Clipboard::text() const {
    std::string text = store_->text();
    if (text.size() > k_max_text) {
        log_warning(str("clipboard: ", text.size(), " bytes are too many to paste"));
        return {};
    }
    return text;
}

RF_SERVICE(Clipboard, 6)

namespace {
// "clipboard" reads the text, "clipboard set WORDS..." puts the words (joined by blanks) on it.
ConsoleReply clipboard_command(Engine& engine, const std::vector<std::string>& args) {
    Clipboard& clipboard = engine.service<Clipboard>();
    if (args.empty()) return ConsoleReply::with(clipboard.text());
    if (args[0] != "set") return ConsoleReply::fail("clipboard: expected nothing, or set TEXT");
    std::string text;
    for (size_t i = 1; i < args.size(); ++i) text += (i > 1 ? " " : "") + args[i];
    if (!clipboard.set_text(text)) return ConsoleReply::fail("clipboard: the text was refused");
    return ConsoleReply::done();
}
}  // namespace

RF_CONSOLE_COMMAND("clipboard", "clipboard [set TEXT]", clipboard_command)

}  // namespace rf
