// The replay file: a header, then chunks that each carry a checksum, so a run can be extended on
// disk while it is flown and a file cut short (the game killed mid-write) still reads up to its
// last whole chunk.
//
//   "RFRP" u16 version
//   chunk: u8 kind, varint payload size, payload, u32 CRC-32 of kind and payload
//     'R' the run's start as JSON (first, once)     'F' frames
//     'H' second hashes (varint first second, u64 each)   'E' the end as JSON
//     'P' aircraft poses (varint first pose, 7 floats each)
//     'A' ad events (varint first event, then each: varint frame, varint word count, the words)
// Unknown kinds are skipped: later programs may add chunks within a format version.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "replay/replay_run.h"

namespace rf {

// The file's start: magic, version and the 'R' chunk.
std::string encode_replay_start(const ReplayRun& run);
// What the run gained since it was last written (frames, hashes and poses from those counts on)
// as chunks to append.
struct ReplayWritten {
    size_t frames = 0, hashes = 0, poses = 0, ad_events = 0;
};
std::string encode_replay_frames(const ReplayRun& run, ReplayWritten from);
// The 'E' chunk.
std::string encode_replay_end(const ReplayRun& run);
// A whole finished (or unfinished) run.
std::string encode_replay(const ReplayRun& run);

// Reads a replay. A damaged chunk in the middle, a wrong magic or another format version is bad
// data; a last chunk cut short is dropped (the run then reads as unfinished).
Result<ReplayRun> decode_replay(std::string_view bytes);
Result<ReplayRun> read_replay_file(const std::string& path);

}  // namespace rf
