// posix_spawn attributes for a program the game starts: no blocked signals and default dispositions,
// so that what the game blocks or ignores is not passed on; a session of its own when asked.
#pragma once
#include <signal.h>
#include <spawn.h>

namespace rf {

class SpawnAttributes {
  public:
    explicit SpawnAttributes(bool new_session) {
        posix_spawnattr_init(&attr_);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr_, &none);
        posix_spawnattr_setsigdefault(&attr_, &all);
        posix_spawnattr_setflags(&attr_, short((new_session ? POSIX_SPAWN_SETSID : 0) |
                                               POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &attr_; }

  private:
    posix_spawnattr_t attr_;
};

}  // namespace rf
