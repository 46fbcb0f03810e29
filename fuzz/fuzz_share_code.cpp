// Share code fuzzing: any text, and any packed bytes under a right checksum, must give a mission or
// one line, never a crash, a hang or a mission the reader would refuse.
#include <cstddef>
#include <cstdint>
#include <string>

#include "mission/share_code.h"
#include "platform/core/codec.h"

namespace {
void check(const rf::Result<rf::Mission>& m) {
    if (m.ok()) {
        if (!rf::parse_mission("again", rf::mission_json(*m).dump()).ok()) __builtin_trap();
    } else if (m.error().text().find('\n') != std::string::npos || m.error().message.empty()) {
        __builtin_trap();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check(rf::read_share_code(std::string(reinterpret_cast<const char*>(data), size)));
    check(rf::read_share_code(rf::share_code_of_bytes(std::vector<uint8_t>(data, data + size))));
    return 0;
}
