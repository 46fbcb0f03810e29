// Child processes through posix_spawn: no shell, so no argument is ever read as a command.
#include "platform/services/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"
#include "platform/services/spawn_attributes.h"

// Starts a program, tracks its end and makes sure it is reaped exactly once by its owner. A
// non-negative pid_ means this object still has a child to wait for; poll and kill both set it to
// -1 after reaping and keep the result in exit_. Moving hands the pid over, so two objects never
// wait for the same child.
extern char** environ;

namespace rf {

Result<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv,
                                         const std::filesystem::path& output) {
    if (argv.empty()) return bad("no program to start");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // File actions run in the order they were added: stdout is opened first and then duplicated
    // onto stderr, so both share one file offset and don't overwrite each other. Mode 0600 lets
    // only the owner read a newly created file.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The game's own files (the store, the window's connection) stay the game's.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const SpawnAttributes attr(false);
    // args points into these strings, so they must not change or go away before posix_spawn
    // returns. The closing null ends the list.
    std::vector<std::string> copies = argv;
    std::vector<char*> args;
    for (std::string& a : copies) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, copies[0].c_str(), &actions, attr.get(), args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return bad(str("cannot start ", argv[0], ": ", std::strerror(error)));
    return ChildProcess(int(pid));
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_), exit_(other.exit_) {
    // Leaves the source without a child, so its destructor kills nothing.
    other.pid_ = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The child held so far is killed and reaped before its pid is overwritten; otherwise
        // nobody would wait for it.
        kill();
        pid_ = other.pid_;
        exit_ = other.exit_;
        other.pid_ = -1;
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    kill();
}

std::optional<int> ChildProcess::poll() {
    // Once the child is reaped the stored code is returned again, without another waitpid: the
    // system may have given the pid to a different process.
    if (exit_ || pid_ < 0) return exit_;
    int status = 0;
    pid_t done = 0;
    do {
        done = waitpid(pid_, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    // With WNOHANG, 0 means the child is still running.
    if (done == 0) return std::nullopt;
    if (done < 0)
        exit_ = 128;  // already reaped elsewhere: nothing to read back
    else
        exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    pid_ = -1;
    return exit_;
}

void ChildProcess::kill() {
    // Does nothing after a reap, so the signal cannot hit a process that reuses the pid.
    if (pid_ < 0 || exit_) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    // Blocks until the killed child is reaped. The code kept is 128 + 9 = 137, as poll would
    // report for SIGKILL.
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    exit_ = 128 + SIGKILL;
    pid_ = -1;
}

std::filesystem::path own_executable() {
    std::error_code ec;
    // Linux keeps this link pointing at the running binary; the error code overload avoids an
    // exception when it can't be read.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

}  // namespace rf
