// Replay reader fuzzing: any bytes give a run or one line of bad data, never a crash or a hang;
// a run that reads also writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rf::Result<rf::ReplayRun> run =
        rf::decode_replay(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!run) {
        if (run.error().message.empty()) __builtin_trap();  // a refusal must say why
        return 0;
    }
    rf::Result<rf::ReplayRun> again = rf::decode_replay(rf::encode_replay(*run));
    if (!again || again->frames.size() != run->frames.size() || again->hashes != run->hashes ||
        again->ad_events != run->ad_events)
        __builtin_trap();
    return 0;
}
