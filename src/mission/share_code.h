// Share codes: a mission as a short text to paste ("RF1-" and URL-safe base64 of the packed mission
// and its CRC-32). Numbers travel in thousandths, positions as differences from the previous one, as
// variable-length integers; a decoded code goes through the mission reader's checks like a file.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "mission/mission_file.h"

namespace rf {

std::string share_code(const Mission& mission);
// A damaged, truncated or foreign code gives one line ("share code: ..."), never a crash.
Result<Mission> read_share_code(std::string_view code);
// The code of any packed bytes (with their checksum): lets tests and the fuzzer reach the unpacking.
std::string share_code_of_bytes(std::vector<uint8_t> bytes);

}  // namespace rf
