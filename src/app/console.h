// The automation console: drives the engine headless from commands, one per line, and answers each
// with exactly one line (ok, ok <json>, error: <message>). Subsystems add their own commands through
// platform/console_commands.h.
#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/result.h"

namespace rf {

class Engine;

class Console {
  public:
    explicit Console(Engine& engine);

    // Runs every line of `in`, answering on `out`, until the end or `quit`. Returns the exit code:
    // 0 when no command answered an error, 1 otherwise.
    int run(std::istream& in, std::ostream& out);
    // One line: the answer, or an empty string for a blank or comment line.
    std::string execute(const std::string& line);
    bool quit_requested() const { return quit_; }

    // A command line split at blanks; quoted JSON strings and bracketed JSON values stay whole.
    // A '#' outside them starts a comment. Quoted strings arrive unquoted.
    struct Words {
        std::vector<std::string> words;
        std::vector<bool> quoted;
    };
    static Result<Words> split(const std::string& line);

  private:
    Engine& engine_;
    LogCapture log_;
    bool quit_ = false;
};

}  // namespace rf
