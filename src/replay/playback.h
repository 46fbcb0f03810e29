// `ringflight --replay FILE` without a window: plays a recorded run as fast as it goes, checks
// every second's state hash and says in one line how it ended.
#pragma once
#include <ostream>
#include <string>

namespace rf {

class Engine;

// 0 when every hash matched, 1 when the run diverged (the line names the second), 2 when the
// file cannot be read as a replay.
int replay_headless(Engine& engine, const std::string& file, std::ostream& out);

}  // namespace rf
