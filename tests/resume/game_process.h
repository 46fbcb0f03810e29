// The game as a child process: `ringflight --headless --data-dir DIR`, its console on two pipes.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

// Starts the game with its standard input and output on pipes and talks to it line by line: a
// question is written, then output is read until a newline. The object owns the child and both
// pipe ends, and the process ends either by a kill or by closing its input. After either one, no
// more questions can be asked.
extern char** environ;

namespace rf {

class GameProcess {
  public:
    // Two minutes for each wait on the pipe, not for the answer as a whole.
    static constexpr int answer_timeout_ms = 120000;

    explicit GameProcess(const std::filesystem::path& data_dir) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // The child keeps only descriptors 0 and 1. If it held on to the write end of its own
        // input, closing ours would never give it an end of file.
        for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        const std::string dir = data_dir.string();
        char* argv[] = {const_cast<char*>(RF_GAME_BINARY), const_cast<char*>("--headless"),
                        const_cast<char*>("--data-dir"), const_cast<char*>(dir.c_str()), nullptr};
        const int spawned = ::posix_spawn(&pid_, RF_GAME_BINARY, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        to_ = in[1];
        from_ = out[0];
        if (spawned != 0) throw std::runtime_error("cannot start " + std::string(RF_GAME_BINARY));
    }
    ~GameProcess() {
        // The test matters: a pid of -1 would send the signal to every process we may signal.
        if (pid_ > 0) kill();
        if (to_ >= 0) ::close(to_);
        if (from_ >= 0) ::close(from_);
    }
    // A copy would kill the same child and close the same descriptors again.
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Sends one console line and waits for its answer ("" when the game is gone or too slow).
    std::string ask(const std::string& line) {
        const std::string sent = line + "\n";
        if (::write(to_, sent.data(), sent.size()) != ssize_t(sent.size())) return "";
        for (;;) {
            // A read may bring part of a line or more than one, so what follows the newline stays
            // in the buffer for the next question.
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string answer = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return answer;
            }
            pollfd p{from_, POLLIN, 0};
            if (::poll(&p, 1, answer_timeout_ms) <= 0) return "";
            char chunk[4096];
            const ssize_t n = ::read(from_, chunk, sizeof chunk);
            if (n <= 0) return "";
            buffer_.append(chunk, size_t(n));
        }
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        // The child has been waited for, so its pid may be reused; the destructor must not signal
        // it.
        pid_ = -1;
    }
    // Closes its input, so the console ends; the exit code.
    int finish() {
        ::close(to_);
        to_ = -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        // A child ended by a signal has no exit code and gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    std::string buffer_;
};

}  // namespace rf
