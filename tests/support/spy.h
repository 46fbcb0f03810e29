// An event spy for lifecycle tests: components append "name.hook" lines to one shared list.
#pragma once
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace rf::test {

inline std::vector<std::string>& events() {
    static std::vector<std::string> list;
    return list;
}

// Steps `n` frames of `dt` seconds of real time.
inline void frames(Engine& engine, int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine.step_frame(dt);
}

}  // namespace rf::test
