// Engine and game log: leveled lines to stderr, capturable line by line by tests and the console.
#pragma once
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace rf {

enum class LogLevel { info, warning, error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Writes one line. Engine lines start with their subsystem ("scenes: ..."); game lines are verbatim.
void log(LogLevel level, std::string_view text);
inline void log_info(std::string_view text) {
    log(LogLevel::info, text);
}
inline void log_warning(std::string_view text) {
    log(LogLevel::warning, text);
}
inline void log_error(std::string_view text) {
    log(LogLevel::error, text);
}

// Concatenates anything streamable: str("scenes: ", n, " objects").
template <class... Args>
std::string str(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

// Keeps every line written while it lives; nested captures each see all lines.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // The lines since the last take(), then forgets them.
    std::vector<LogLine> take();
    bool contains(std::string_view fragment) const;
    size_t count(std::string_view fragment) const;

  private:
    friend void log(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

// Whether lines also go to stderr (on by default; the console turns it off to keep stdout clean).
void set_log_echo(bool echo);

}  // namespace rf
