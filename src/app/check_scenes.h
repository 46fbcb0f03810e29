// `ringflight --check-scenes`: validates every scene of the build table without running it.
#pragma once

namespace rf {
class Engine;
// Prints every problem found; returns the process exit code (1 on any problem).
int check_scenes(Engine& engine);
}  // namespace rf
