// Scene parser fuzzing: any input must give a description or problems, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<rf::SceneProblem> problems;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto scene = rf::parse_scene_text(RF_SOURCE_DIR, "fuzz.json", text, problems);
    if (!scene && problems.empty()) __builtin_trap();  // a failure must say why
    for (const auto& p : problems) (void)p.text();
    return 0;
}
