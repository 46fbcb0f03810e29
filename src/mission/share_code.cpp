/*
 * Turns a mission into a short text code and back. share_code() packs the fields into bytes,
 * appends a CRC-32 and writes the result six bits to a character; read_share_code() undoes this in
 * reverse and refuses anything that does not fit. The bytes carry no field names, so pack() and
 * unpack() must keep the same order and the same reference points. A decoded mission still goes
 * through parse_mission(), so a code gets the same checks as a file.
 */
#include "mission/share_code.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/codec.h"

namespace rf {
namespace {
constexpr std::string_view k_prefix = "RF1-";
// 65536 characters, measured before spaces and line breaks are removed.
constexpr size_t k_max_code = size_t(64) << 10;
constexpr double k_quantum = 1000;  // numbers travel in thousandths
// A character's position is its value, from 'A' as 0 to '_' as 63; reordering would make existing
// codes unreadable.
constexpr char k_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Bits for the optional parts. Together they make 15, and unpack() refuses a larger value, so a
// new flag needs that limit raised too.
enum Flags : uint8_t { k_guide = 1, k_clock = 2, k_pad = 4, k_carrier = 8 };

// Positions in whole thousandths, so that differences add up exactly on the way back.
using Grid = std::array<int64_t, 3>;
// Rounds to the nearest thousandth: 12.3456 becomes 12346 and returns as 12.346.
Grid on_grid(const MissionPoint& p) {
    return {std::llround(p[0] * k_quantum), std::llround(p[1] * k_quantum), std::llround(p[2] * k_quantum)};
}
MissionPoint off_grid(const Grid& g) {
    return {double(g[0]) / k_quantum, double(g[1]) / k_quantum, double(g[2]) / k_quantum};
}

// The common reflected CRC-32, with a table that is built once on the first call.
uint32_t crc32(const std::vector<uint8_t>& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

class Packer {
  public:
    std::vector<uint8_t> bytes;

    void byte(uint8_t b) { bytes.push_back(b); }
    // Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02.
    void varint(uint64_t v) {
        for (; v >= 0x80; v >>= 7) byte(uint8_t(v | 0x80));
        byte(uint8_t(v));
    }
    // Maps 0, -1, 1, -2 to 0, 1, 2, 3.
    void whole(int64_t q) {
        varint((uint64_t(q) << 1) ^ uint64_t(q >> 63));
    }  // zigzag: small negatives stay short
    void number(double v) { whole(std::llround(v * k_quantum)); }
    // Writes the point as its offset from `from`; the reader needs the same reference point to
    // restore it.
    void point(const MissionPoint& p, const Grid& from) {
        const Grid g = on_grid(p);
        for (size_t i = 0; i < 3; ++i) whole(g[i] - from[i]);
    }
    void text(const std::string& s) {
        varint(s.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
};

// Every read is bounds-checked; the first failure sticks and later reads return zeros.
class Unpacker {
  public:
    // Keeps a reference, so the bytes must outlive the reader.
    explicit Unpacker(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    bool at_end() const { return at_ == bytes_.size(); }

    uint8_t byte() {
        if (at_ >= bytes_.size()) return ok_ = false, 0;
        return bytes_[at_++];
    }
    // Takes ten bytes at most. Running out of input also ends the loop, because byte() then
    // returns 0, which has no continuation bit.
    uint64_t varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = byte();
            v |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return ok_ = false, 0;
    }
    // Undoes the zigzag: 3 gives 1 ^ -1, which is -2.
    int64_t whole() {
        const uint64_t z = varint();
        return int64_t(z >> 1) ^ -int64_t(z & 1);
    }
    double number() { return double(whole()) / k_quantum; }
    // Unsigned sums: a damaged difference wraps instead of overflowing; the range checks refuse it.
    Grid grid(const Grid& from) {
        Grid g{};
        for (size_t i = 0; i < 3; ++i) g[i] = int64_t(uint64_t(from[i]) + uint64_t(whole()));
        return g;
    }
    MissionPoint point(const Grid& from) { return off_grid(grid(from)); }
    // A count no larger than `most`, so that a damaged count cannot ask for a huge list.
    size_t count(size_t most) {
        const uint64_t n = varint();
        if (n > most) return ok_ = false, 0;
        return size_t(n);
    }
    std::string text(size_t most) {
        const size_t n = count(most);
        // Compares with the bytes that remain before building the string, so a damaged length
        // cannot read past the end.
        if (!ok_ || bytes_.size() - at_ < n) return ok_ = false, std::string();
        std::string s(bytes_.begin() + long(at_), bytes_.begin() + long(at_ + n));
        at_ += n;
        return s;
    }

  private:
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

const char* const k_colours[] = {"green", "blue", "red"};
constexpr Grid k_origin{};

std::vector<uint8_t> pack(const Mission& m) {
    Packer p;
    p.byte(uint8_t((m.guide ? k_guide : 0) | (m.clock ? k_clock : 0) | (m.pad ? k_pad : 0) |
                   (m.carrier ? k_carrier : 0)));
    p.text(m.name);
    p.point(m.start, k_origin);
    p.number(m.heading);
    if (m.clock) p.number(*m.clock);
    p.varint(m.rings.size());
    // Each ring is stored relative to the one before, and the first relative to the start.
    // Neighbours tend to give smaller numbers than full positions: from x = 100 to x = 110 only
    // 10000 is written.
    Grid previous = on_grid(m.start);
    for (const MissionRing& r : m.rings) {
        p.point(r.position, previous);
        previous = on_grid(r.position);
        p.number(r.heading);
        p.number(r.pitch);
        p.number(r.size);
    }
    p.varint(m.balloons.size());
    for (const MissionBalloon& b : m.balloons) {
        // The search stops at 2, so any colour other than green or blue is written as red.
        uint8_t colour = 0;
        while (colour < 2 && b.colour != k_colours[colour]) ++colour;
        p.byte(colour);
        p.point(b.position, k_origin);
    }
    p.varint(m.fuel.size());
    for (const MissionPoint& f : m.fuel) p.point(f, k_origin);
    if (m.pad) p.point(m.pad->position, k_origin);
    if (m.carrier) {
        const MissionCarrier& c = *m.carrier;
        const Grid deck = on_grid(c.position);
        p.point(c.position, k_origin);
        p.number(c.heading);
        p.point(c.gate, deck);
        p.point(c.trigger, deck);
        // No count is written, and unpack() reads exactly three approach points, so the list has
        // to hold three.
        for (const MissionPoint& a : c.approach) p.point(a, deck);
    }
    return p.bytes;
}

// Reads straight through and tests ok() near the end. That works because failed reads return zeros
// and failed counts return 0, so damaged input cannot cause long loops or large lists.
Result<Mission> unpack(const std::vector<uint8_t>& bytes) {
    Unpacker u(bytes);
    Mission m;
    const uint8_t flags = u.byte();
    m.guide = flags & k_guide;
    // The limit is 80 bytes, not characters; a name with accents reaches it sooner.
    m.name = u.text(80);
    const Grid start = u.grid(k_origin);
    m.start = off_grid(start);
    m.heading = u.number();
    if (flags & k_clock) m.clock = u.number();
    m.rings.resize(u.count(k_mission_max_objects));
    // The running position stays in whole thousandths, so rounding errors do not build up from
    // ring to ring.
    Grid previous = start;
    for (MissionRing& r : m.rings) {
        previous = u.grid(previous);
        r.position = off_grid(previous);
        r.heading = u.number();
        r.pitch = u.number();
        r.size = u.number();
    }
    m.balloons.resize(u.count(k_mission_max_objects));
    for (MissionBalloon& b : m.balloons) {
        const uint8_t colour = u.byte();
        // The index is kept in range here because the refusal only comes on the next line.
        b.colour = k_colours[colour < 3 ? colour : 0];
        if (colour >= 3) return std::move(bad("damaged (a balloon's colour)")).in_file("share code");
        b.position = u.point(k_origin);
    }
    m.fuel.resize(u.count(k_mission_max_objects));
    for (MissionPoint& f : m.fuel) f = u.point(k_origin);
    if (flags & k_pad) m.pad = MissionPad{u.point(k_origin)};
    if (flags & k_carrier) {
        MissionCarrier c;
        const Grid deck = u.grid(k_origin);
        c.position = off_grid(deck);
        c.heading = u.number();
        c.gate = u.point(deck);
        c.trigger = u.point(deck);
        for (int i = 0; i < 3; ++i) c.approach.push_back(u.point(deck));
        m.carrier = std::move(c);
    }
    // Leftover bytes are refused as well as missing ones.
    if (!u.ok() || !u.at_end() || flags > 15)
        return std::move(bad("damaged (its contents do not add up)")).in_file("share code");
    std::string text;
    // dump() throws when a string is not valid UTF-8, and the name's bytes have not been checked
    // until now.
    try {
        text = mission_json(m).dump();
    } catch (const Json::exception&) {
        return std::move(bad("damaged (the name is not UTF-8 text)")).in_file("share code");
    }
    // The same checks as a file's: ranges, counts, the pad or the carrier.
    return parse_mission("share code", text);
}

// Stops at 64 so that the array's terminating zero never counts as a digit.
int digit(char c) {
    for (int i = 0; i < 64; ++i)
        if (k_alphabet[i] == c) return i;
    return -1;
}
}  // namespace

std::string share_code(const Mission& mission) {
    return share_code_of_bytes(pack(mission));
}

std::string share_code_of_bytes(std::vector<uint8_t> bytes) {
    const uint32_t crc = crc32(bytes);
    // The checksum goes lowest byte first, the order in which read_share_code() reassembles it.
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(crc >> (8 * i)));
    std::string out(k_prefix);
    // Three bytes become four characters. A shorter last group is filled with zero bits and gets
    // one character more than it has bytes, without padding: one byte gives two characters, two
    // give three.
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k) group = group << 8 | (k < n ? bytes[i + k] : 0);
        for (size_t k = 0; k <= n; ++k) out += k_alphabet[(group >> (18 - 6 * k)) & 63];
    }
    return out;
}

Result<Mission> read_share_code(std::string_view code) {
    auto damaged = [](const char* why) {
        return std::move(bad(std::string("damaged (") + why + ")")).in_file("share code");
    };
    if (code.size() > k_max_code) return damaged("far too long");
    // Whitespace is dropped anywhere, so a code that was wrapped across lines still reads.
    std::string text;
    for (char c : code)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') text += c;
    if (text.rfind(k_prefix, 0) != 0)
        return std::move(bad("not a Ringflight mission code (they start with \"RF1-\")"))
            .in_file("share code");
    std::vector<uint8_t> bytes;
    uint32_t group = 0;
    int bits = 0;
    for (char c : std::string_view(text).substr(k_prefix.size())) {
        const int d = digit(c);
        if (d < 0) return damaged("a character that is not in the code's alphabet");
        // At most 6 bits are left over from the previous character, so the 24 bits kept are more
        // than enough.
        group = (group << 6 | uint32_t(d)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(uint8_t(group >> bits));
        }
    }
    // A whole code leaves 0, 2 or 4 spare bits; 6 means a lone last character. Five bytes is the
    // least that can hold the checksum and one byte of content.
    if (bits >= 6 || bytes.size() < 5) return damaged("cut short");
    uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= uint32_t(bytes[bytes.size() - 4 + size_t(i)]) << (8 * i);
    bytes.resize(bytes.size() - 4);
    // Checked before unpacking, so an ordinary typing error is reported as a checksum mismatch and
    // not as some odd field.
    if (crc32(bytes) != stored) return damaged("the checksum does not match");
    return unpack(bytes);
}

}  // namespace rf
