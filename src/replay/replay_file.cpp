/*
 * Turns a ReplayRun into chunked bytes and back. Writer and Reader mirror each other, and what an
 * encode function writes is read back in the same order and width, so both sides must change
 * together. Payloads are built in a Writer of their own, because the size in front and the
 * checksum behind need the finished bytes. Decoding rebuilds the run chunk by chunk and checks
 * most lists against what was read before, so chunks have to be appended in the order they were
 * made.
 */
#include "replay/replay_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace rf {
namespace {

constexpr char k_magic[4] = {'R', 'F', 'R', 'P'};
constexpr size_t k_max_chunk = size_t(64) << 20;  // far above any run; bounds what a bad size costs

// Runs over a and then b as if they were one string, so the kind byte and the payload need not be
// copied together. Two empty parts give 0, as the first and last inversions cancel.
uint32_t crc32(std::string_view a, std::string_view b) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (std::string_view part : {a, b})
        for (unsigned char ch : part) c = table[(c ^ ch) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

class Writer {
  public:
    std::string out;
    void u8(uint8_t v) { out.push_back(char(v)); }
    // Seven bits a byte, lowest group first, with the top bit set on each byte but the last: 300
    // becomes AC 02. Zero still takes one byte.
    void varint(uint64_t v) {
        while (v >= 0x80) {
            u8(uint8_t(v | 0x80));
            v >>= 7;
        }
        u8(uint8_t(v));
    }
    // Interleaves the signs so small negative values stay short: 0, -1, 1, -2 become 0, 1, 2, 3.
    // The right shift spreads the sign bit into a mask that flips the doubled value.
    void zigzag(int64_t v) { varint((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    template <class T>
    void raw(T v) {  // little-endian
        auto bits = std::bit_cast<std::array<unsigned char, sizeof(T)>>(v);
        if constexpr (std::endian::native == std::endian::big) std::reverse(bits.begin(), bits.end());
        out.append(reinterpret_cast<const char*>(bits.data()), bits.size());
    }
    void text(std::string_view s) {
        varint(s.size());
        out.append(s);
    }
};

// Running out of input sets failed and yields zeros or empty text, so a caller can read several
// fields and test once; nothing here clears the flag. It holds a view, so the bytes must outlive
// it.
class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool failed = false;
    bool done() const { return pos_ >= in_.size(); }
    size_t left() const { return in_.size() - pos_; }
    uint8_t u8() {
        if (done()) return fail(), 0;
        return uint8_t(in_[pos_++]);
    }
    // Takes ten bytes at most; a tenth that still asks for more is a failure. At the end of input
    // u8() gives 0, which has no continuation bit, so the loop stops there with failed set.
    uint64_t varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = u8();
            v |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return fail(), 0;
    }
    int64_t zigzag() {
        uint64_t v = varint();
        return int64_t(v >> 1) ^ -int64_t(v & 1);
    }
    template <class T>
    T raw() {
        std::array<unsigned char, sizeof(T)> bits{};
        if (left() < sizeof(T)) return fail(), T{};
        std::memcpy(bits.data(), in_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        if constexpr (std::endian::native == std::endian::big) std::reverse(bits.begin(), bits.end());
        return std::bit_cast<T>(bits);
    }
    std::string_view bytes(size_t n) {
        if (left() < n) return fail(), std::string_view();
        std::string_view s = in_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    std::string text() {
        uint64_t n = varint();
        // A length beyond the input is lowered to one more than what is left, which is enough to
        // make bytes() fail and keeps the cast to size_t from cutting a huge value down to a
        // plausible one. With 5 bytes left, a length of 1000 asks for 6.
        return std::string(bytes(size_t(std::min<uint64_t>(n, left() + 1))));
    }

  private:
    void fail() { failed = true; }
    std::string_view in_;
    size_t pos_ = 0;
};

// The checksum covers the kind too: a damaged kind byte would otherwise pass for an unknown chunk
// and be skipped silently.
void chunk(Writer& w, char kind, const std::string& payload) {
    w.u8(uint8_t(kind));
    w.varint(payload.size());
    w.out += payload;
    w.raw(crc32(std::string_view(&kind, 1), payload));
}

// Frame flags: how the time step is stored, and which kinds of input follow.
enum : uint8_t {
    dt_same = 0,
    dt_nanoseconds = 1,
    dt_raw = 2,
    // The low two bits hold one of the three values above; 3 is none of them and decode_frame
    // refuses it.
    dt_mask = 3,
    has_touches = 1 << 2,
    has_buttons = 1 << 3,
    has_keys = 1 << 4,
    has_mouse = 1 << 5,
    has_acceleration = 1 << 6,
    has_more = 1 << 7,  // a second flags byte follows
};
// The second flags byte.
enum : uint8_t {
    has_axes = 1 << 0,
    has_focus_lost = 1 << 1,
};

// Touches, buttons and keys are written whenever the frame has them; mouse, acceleration and axes
// only when they differ from the previous frame. The decoder must therefore hold the same previous
// frame, or it fills the gaps with wrong values.
void encode_frame(Writer& w, const ReplayFrame& f, const ReplayFrame& previous) {
    uint8_t flags = 0;
    const auto ns = int64_t(std::llround(f.dt * 1e9));
    // Picks the shortest form that gives back exactly the same double, since a replay has to step
    // by the very same times. A step of 16666667 ns takes four varint bytes instead of the eight
    // of a raw double.
    if (f.dt == previous.dt)
        flags = dt_same;
    else if (ns >= 0 && std::chrono::duration<double>(std::chrono::nanoseconds(ns)).count() == f.dt)
        flags = dt_nanoseconds;  // what a steady clock's frame loop gives: a few bytes
    else
        flags = dt_raw;
    const InputEvents& e = f.events;
    if (!e.touches.empty()) flags |= has_touches;
    if (!e.buttons.empty()) flags |= has_buttons;
    if (!e.keys.empty()) flags |= has_keys;
    if (e.mouse != previous.events.mouse) flags |= has_mouse;
    if (e.acceleration != previous.events.acceleration) flags |= has_acceleration;
    uint8_t more = 0;
    if (e.axes != previous.events.axes) more |= has_axes;
    if (e.focus_lost) more |= has_focus_lost;
    if (more) flags |= has_more;
    w.u8(flags);
    if (more) w.u8(more);
    if ((flags & dt_mask) == dt_nanoseconds) w.varint(uint64_t(ns));
    if ((flags & dt_mask) == dt_raw) w.raw(f.dt);
    if (flags & has_touches) {
        w.varint(e.touches.size());
        for (const auto& t : e.touches) {
            // Signed ids go through zigzag: -1 takes one byte here, but would take ten as a plain
            // varint.
            w.zigzag(t.finger);
            w.u8(uint8_t(t.phase));
            w.raw(t.position.x);
            w.raw(t.position.y);
        }
    }
    if (flags & has_buttons) {
        w.varint(e.buttons.size());
        for (auto [button, down] : e.buttons) {
            w.zigzag(button);
            w.u8(down);
        }
    }
    if (flags & has_keys) {
        w.varint(e.keys.size());
        for (const auto& [name, down] : e.keys) {
            w.text(name);
            w.u8(down);
        }
    }
    if (flags & has_mouse) {
        w.raw(e.mouse.x);
        w.raw(e.mouse.y);
    }
    if (flags & has_acceleration)
        for (int i = 0; i < 3; ++i) w.raw(e.acceleration[i]);
    // One changed axis writes the whole map, and the decoder clears its copy first, so an axis
    // that has gone disappears there too.
    if (more & has_axes) {
        w.varint(e.axes.size());
        for (const auto& [name, value] : e.axes) {
            w.text(name);
            w.raw(value);
        }
    }
}

// Returns false on damage and may leave f half filled, so the caller must drop it then.
bool decode_frame(Reader& r, ReplayFrame& f, const ReplayFrame& previous) {
    const uint8_t flags = r.u8();
    const uint8_t more = (flags & has_more) ? r.u8() : 0;
    // An unknown bit could announce data whose length is not known here, and everything after it
    // would be misread.
    if (more & ~(has_axes | has_focus_lost)) return false;
    f.dt = previous.dt;
    if ((flags & dt_mask) == dt_nanoseconds)
        f.dt = std::chrono::duration<double>(std::chrono::nanoseconds(int64_t(r.varint()))).count();
    else if ((flags & dt_mask) == dt_raw)
        f.dt = r.raw<double>();
    else if ((flags & dt_mask) != dt_same)
        return false;
    // Also catches a nanosecond count too large for int64_t, which turns negative in the cast
    // above.
    if (!std::isfinite(f.dt) || f.dt < 0 || f.dt > 3600) return false;
    InputEvents& e = f.events;
    // The lists start empty for each frame, while mouse, acceleration and axes carry over until
    // their flags below say they changed.
    e = {};
    e.mouse = previous.events.mouse;
    e.acceleration = previous.events.acceleration;
    e.axes = previous.events.axes;
    e.focus_lost = (more & has_focus_lost) != 0;
    // Each entry takes at least a byte, so no count can ask for more than what is left.
    auto count = [&] {
        uint64_t n = r.varint();
        if (n > r.left()) r.failed = true;
        return r.failed ? size_t(0) : size_t(n);
    };
    if (flags & has_touches)
        for (size_t i = 0, n = count(); i < n && !r.failed; ++i) {
            InputEvents::TouchEvent t{};
            t.finger = int(r.zigzag());
            const uint8_t phase = r.u8();
            // Checked as a plain byte first, so that no number past the last phase is ever cast to
            // TouchPhase.
            if (phase > uint8_t(TouchPhase::cancelled)) return false;
            t.phase = TouchPhase(phase);
            t.position.x = r.raw<float>();
            t.position.y = r.raw<float>();
            e.touches.push_back(t);
        }
    if (flags & has_buttons)
        for (size_t i = 0, n = count(); i < n && !r.failed; ++i) {
            const int button = int(r.zigzag());
            e.buttons.emplace_back(button, r.u8() != 0);
        }
    if (flags & has_keys)
        for (size_t i = 0, n = count(); i < n && !r.failed; ++i) {
            // Read in a statement of its own: function arguments have no fixed order of
            // evaluation, so the flag could otherwise be read before the name.
            std::string name = r.text();
            e.keys.emplace_back(std::move(name), r.u8() != 0);
        }
    if (flags & has_mouse) {
        e.mouse.x = r.raw<float>();
        e.mouse.y = r.raw<float>();
    }
    if (flags & has_acceleration)
        for (int i = 0; i < 3; ++i) e.acceleration[i] = r.raw<float>();
    if (more & has_axes) {
        e.axes.clear();
        for (size_t i = 0, n = count(); i < n && !r.failed; ++i) {
            std::string name = r.text();
            const float value = r.raw<float>();
            if (!std::isfinite(value)) return false;
            e.axes[std::move(name)] = value;
        }
    }
    return !r.failed;
}

Json start_json(const ReplayRun& run) {
    // Made an object from the start, so a run without settings stores {} and not null.
    Json prefs = Json::object();
    for (const auto& [key, value] : run.prefs) prefs[key] = value;
    return Json{{"program", run.program},
                {"missions", run.missions},
                {"scene", run.scene},
                {"mission", run.mission},
                {"aircraft", run.aircraft},
                {"seed", run.seed},
                {"prefs", prefs},
                {"statics", run.statics},
                {"clock", run.clock},
                {"mouse", {run.mouse.x, run.mouse.y}},
                {"built_before_first_frame", run.built_before_first_frame},
                {"ads", run.ads},
                {"platform", run.platform},
                {"screen", {run.screen_width, run.screen_height}}};
}

// Fields fetched with at() are required, and a missing one or a wrong type throws and becomes the
// error below. The ones fetched with value() or find() may be absent. On failure run is left
// partly filled.
Result<void> read_start(const Json& j, ReplayRun& run) {
    try {
        run.program = j.at("program").get<std::string>();
        run.missions = j.value("missions", std::string());  // not in the first recordings
        run.scene = j.at("scene").get<int>();
        run.mission = j.at("mission").get<int>();
        run.aircraft = j.at("aircraft").get<int>();
        run.seed = j.at("seed").get<uint64_t>();
        for (const auto& [key, value] : j.at("prefs").items()) run.prefs[key] = value.get<int32_t>();
        run.statics = j.at("statics");
        run.clock = j.at("clock").get<std::vector<uint64_t>>();
        run.mouse = {j.at("mouse").at(0).get<float>(), j.at("mouse").at(1).get<float>()};
        run.built_before_first_frame = j.at("built_before_first_frame").get<bool>();
        if (auto ads = j.find("ads"); ads != j.end()) run.ads = *ads;  // runs recorded before it: none
        run.platform = j.at("platform").get<int>();
        run.screen_width = j.at("screen").at(0).get<int>();
        run.screen_height = j.at("screen").at(1).get<int>();
    } catch (const Json::exception& e) {
        return bad(std::string("the run's start is incomplete: ") + e.what());
    }
    // The JSON types let any number through, so the ranges are checked separately, after the
    // fields are in place.
    if (run.scene != 2 && run.scene != 3) return bad("the run's start names no mission scene");
    if (!run.statics.is_object()) return bad("the run's start holds no class-level state");
    if (!run.ads.is_null() && !run.ads.is_object()) return bad("the run's ad state is not an object");
    if (run.platform < 0 || run.platform > 2) return bad("the run's start names no platform");
    if (run.screen_width < 1 || run.screen_height < 1 || run.screen_width > 16384 ||
        run.screen_height > 16384)
        return bad("the run's screen size is out of range");
    return {};
}

}  // namespace

// Needs nothing about how the run goes on or ends, so it can be written before the first frame is
// flown. Version 1 is stored as 01 00, which puts the 'R' chunk at byte 6.
std::string encode_replay_start(const ReplayRun& run) {
    Writer w;
    w.out.append(k_magic, 4);
    w.raw(uint16_t(ReplayRun::format_version));
    chunk(w, 'R', start_json(run).dump());
    return w.out;
}

// Writes only what lies past the counts in from, and no chunk for a list that has not grown; with
// nothing new the result is empty. The caller has to raise its counts after each append. With 10
// hashes written and 12 in the run, the 'H' chunk says first 10, count 2.
std::string encode_replay_frames(const ReplayRun& run, ReplayWritten from) {
    const size_t first_frame = from.frames, first_hash = from.hashes;
    Writer w;
    if (first_frame < run.frames.size()) {
        Writer f;
        f.varint(run.frames.size() - first_frame);
        // Each frame chunk starts from a known previous frame, so chunks decode on their own.
        ReplayFrame previous;
        if (first_frame > 0) previous = run.frames[first_frame - 1];
        // The chunk's head carries the time step, mouse and acceleration but no axes, and the
        // decoder begins with none. Clearing them here makes the first frame write its axes in
        // full if it has any.
        previous.events.axes.clear();
        f.raw(previous.dt);
        f.raw(previous.events.mouse.x);
        f.raw(previous.events.mouse.y);
        for (int i = 0; i < 3; ++i) f.raw(previous.events.acceleration[i]);
        for (size_t i = first_frame; i < run.frames.size(); ++i) {
            encode_frame(f, run.frames[i], previous);
            previous = run.frames[i];
        }
        chunk(w, 'F', f.out);
    }
    if (first_hash < run.hashes.size()) {
        Writer h;
        h.varint(first_hash);
        h.varint(run.hashes.size() - first_hash);
        for (size_t i = first_hash; i < run.hashes.size(); ++i) h.raw(run.hashes[i]);
        chunk(w, 'H', h.out);
    }
    if (from.poses < run.poses.size()) {
        Writer p;
        p.varint(from.poses);
        p.varint(run.poses.size() - from.poses);
        for (size_t i = from.poses; i < run.poses.size(); ++i) {
            const ReplayPose& pose = run.poses[i];
            // The rotation goes w first, the order in which decode_replay hands the numbers to
            // Quat. Seven floats make the 28 bytes a pose that it checks for.
            for (float f : {pose.position.x, pose.position.y, pose.position.z, pose.rotation.w,
                            pose.rotation.x, pose.rotation.y, pose.rotation.z})
                p.raw(f);
        }
        chunk(w, 'P', p.out);
    }
    // Stays behind the frames: the decoder refuses an event whose frame it has not read yet.
    if (from.ad_events < run.ad_events.size()) {
        Writer a;
        a.varint(from.ad_events);
        a.varint(run.ad_events.size() - from.ad_events);
        for (size_t i = from.ad_events; i < run.ad_events.size(); ++i) {
            a.varint(run.ad_events[i].frame);
            a.varint(run.ad_events[i].words.size());
            for (const std::string& word : run.ad_events[i].words) a.text(word);
        }
        chunk(w, 'A', a.out);
    }
    return w.out;
}

// For finished runs only, and last in the file: the decoder refuses an empty result, and any whole
// chunk that follows this one.
std::string encode_replay_end(const ReplayRun& run) {
    Writer w;
    chunk(w, 'E', Json{{"result", run.result}, {"mission_seconds", run.mission_seconds}}.dump());
    return w.out;
}

std::string encode_replay(const ReplayRun& run) {
    std::string out = encode_replay_start(run) + encode_replay_frames(run, {});
    if (run.finished()) out += encode_replay_end(run);
    return out;
}

// Tells two kinds of broken file apart. Input that stops inside a chunk ends the loop and keeps
// the chunks before it; a chunk that is all there but does not check out fails the whole file.
Result<ReplayRun> decode_replay(std::string_view bytes) {
    Reader r(bytes);
    // Input shorter than four bytes gives an empty view here, which fails the comparison just as a
    // wrong magic does.
    if (r.bytes(4) != std::string_view(k_magic, 4)) return bad("not a replay file");
    const auto version = r.raw<uint16_t>();
    if (r.failed) return bad("not a replay file");
    if (version != ReplayRun::format_version)
        return bad("replay format " + std::to_string(version) + ", this program reads format " +
                   std::to_string(ReplayRun::format_version));
    ReplayRun run;
    bool started = false;
    for (int index = 0; !r.done(); ++index) {
        const std::string where = "chunk " + std::to_string(index) + ": ";
        const char kind = char(r.u8());
        const uint64_t size = r.varint();
        // A size with too many continuation bytes can fail while input is left; that is damage and
        // goes on to the next check.
        if (r.failed && r.done()) break;  // cut short inside the chunk's head
        if (r.failed || size > k_max_chunk) return bad(where + "damaged size");
        // The 4 is the checksum. The size cap has to be tested before this, as it keeps size + 4
        // from wrapping round.
        if (r.left() < size + 4) break;  // cut short while it was written: keep what is whole
        const std::string_view payload = r.bytes(size_t(size));
        // Tested before the kind is looked at, so no byte of a damaged chunk gets into the run.
        if (r.raw<uint32_t>() != crc32(std::string_view(&kind, 1), payload))
            return bad(where + "damaged (checksum)");
        if (!started && kind != 'R') return bad(where + "the run's start is missing");
        if (run.finished()) return bad(where + "data after the run's end");
        // Sees this payload alone, so a wrong count inside it cannot read on into the next chunk.
        Reader p(payload);
        if (kind == 'R') {
            if (started) return bad(where + "a second start");
            Json j = Json::parse(payload, nullptr, false);
            if (j.is_discarded() || !j.is_object()) return bad(where + "the run's start is not JSON");
            if (auto ok = read_start(j, run); !ok) return bad(where + ok.error().message);
            started = true;
        } else if (kind == 'F') {
            const uint64_t n = p.varint();
            ReplayFrame previous;
            previous.dt = p.raw<double>();
            previous.events.mouse.x = p.raw<float>();
            previous.events.mouse.y = p.raw<float>();
            for (int i = 0; i < 3; ++i) previous.events.acceleration[i] = p.raw<float>();
            // A frame takes at least its flags byte, so a count above the bytes left must be wrong
            // and is refused before the loop.
            if (p.failed || n > p.left()) return bad(where + "damaged frames");
            for (uint64_t i = 0; i < n; ++i) {
                ReplayFrame f;
                if (!decode_frame(p, f, previous)) return bad(where + "damaged frame " + std::to_string(i));
                run.frames.push_back(f);
                previous = std::move(f);
            }
            // Bytes left over mean that the count and the contents disagree.
            if (!p.done()) return bad(where + "damaged frames");
        } else if (kind == 'H') {
            const uint64_t first = p.varint();
            const uint64_t n = p.varint();
            // The first index must equal the number of hashes read so far, which shows a lost or
            // repeated chunk: after 10 hashes the next chunk has to say 10.
            if (p.failed || first != run.hashes.size() || n * 8 != p.left())
                return bad(where + "damaged second hashes");
            for (uint64_t i = 0; i < n; ++i) run.hashes.push_back(p.raw<uint64_t>());
        } else if (kind == 'P') {
            const uint64_t first = p.varint();
            const uint64_t n = p.varint();
            if (p.failed || first != run.poses.size() || n * 28 != p.left())
                return bad(where + "damaged poses");
            for (uint64_t i = 0; i < n; ++i) {
                float f[7];
                for (float& v : f) v = p.raw<float>();
                for (float v : f)
                    if (!std::isfinite(v)) return bad(where + "damaged poses");
                run.poses.push_back({{f[0], f[1], f[2]}, Quat(f[3], f[4], f[5], f[6])});
            }
        } else if (kind == 'A') {
            const uint64_t first = p.varint();
            const uint64_t n = p.varint();
            if (p.failed || first != run.ad_events.size() || n > p.left())
                return bad(where + "damaged ad events");
            for (uint64_t i = 0; i < n; ++i) {
                ReplayAdEvent event;
                event.frame = size_t(p.varint());
                const uint64_t words = p.varint();
                // Delivered at a frame start: that frame is in the file before its events.
                const size_t last = run.ad_events.empty() ? 0 : run.ad_events.back().frame;
                // Events keep their order of delivery, and several may share a frame: after one at
                // frame 120, another at 120 passes and one at 119 does not.
                if (p.failed || words == 0 || words > p.left() || event.frame >= run.frames.size() ||
                    event.frame < last)
                    return bad(where + "damaged ad event " + std::to_string(i));
                for (uint64_t k = 0; k < words && !p.failed; ++k) event.words.push_back(p.text());
                if (p.failed) return bad(where + "damaged ad event " + std::to_string(i));
                run.ad_events.push_back(std::move(event));
            }
            if (!p.done()) return bad(where + "damaged ad events");
        } else if (kind == 'E') {
            Json j = Json::parse(payload, nullptr, false);
            // An empty result is refused because finished() would stay false and chunks after the
            // end would be accepted.
            if (j.is_discarded() || !j.is_object() || !j.value("result", Json()).is_string() ||
                j.value("result", std::string()).empty() || !j.value("mission_seconds", Json()).is_number())
                return bad(where + "the run's end is damaged");
            run.result = j["result"].get<std::string>();
            run.mission_seconds = j["mission_seconds"].get<double>();
        }
    }
    // Reached when the input ends before a whole first chunk, for instance right after the
    // version.
    if (!started) return bad("the run's start is missing");
    return run;
}

Result<ReplayRun> read_replay_file(const std::string& path) {
    // Binary mode matters on Windows, where text mode would alter line-ending bytes and break the
    // checksums. An empty file opens fine and is then refused by decode_replay for its magic.
    std::ifstream in(path, std::ios::binary);
    if (!in) return BadData{path, {}, {}, "cannot be read"};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Result<ReplayRun> run = decode_replay(bytes.str());
    if (!run) return std::move(run.take_error()).in_file(path);
    return run;
}

}  // namespace rf
