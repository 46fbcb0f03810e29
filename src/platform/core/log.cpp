// Log sink: stderr echo plus the stack of live captures.
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace rf {
namespace {
// Sends each line to stderr while echo is on and copies it into every live capture. A capture
// joins the shared list when built and leaves it when destroyed. The list is built on first use.
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> list;
    return list;
}
bool g_echo = true;
const char* level_name(LogLevel level) {
    switch (level) {
        case LogLevel::info:
            return "info";
        case LogLevel::warning:
            return "warning";
        case LogLevel::error:
            return "error";
    }
    return "?";
}
}  // namespace

void log(LogLevel level, std::string_view text) {
    // The view may lack a terminating zero, so the precision bounds what fprintf reads.
    if (g_echo) std::fprintf(stderr, "[%s] %.*s\n", level_name(level), int(text.size()), text.data());
    for (LogCapture* capture : captures()) capture->lines_.push_back({level, std::string(text)});
}

void set_log_echo(bool echo) {
    g_echo = echo;
}

LogCapture::LogCapture() {
    captures().push_back(this);
}
LogCapture::~LogCapture() {
    std::erase(captures(), this);
}

std::vector<LogLine> LogCapture::take() {
    std::vector<LogLine> out;
    // Swapping leaves lines_ empty, ready for the next batch.
    out.swap(lines_);
    return out;
}

bool LogCapture::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

size_t LogCapture::count(std::string_view fragment) const {
    // Counts lines, not occurrences: "a" in "banana" adds one.
    return size_t(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace rf
