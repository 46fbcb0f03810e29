// Reading a simulated network's settings from JSON, and the id forms the networks accept.
#include <cctype>

#include "platform/ads.h"
#include "platform/log.h"

namespace rf {
namespace {

// Checks the written form of ad ids and turns a JSON block into SimulatedNetworkSettings. The id
// checks rest on all_digits, which takes a half-open range and refuses an empty one. The settings
// reader rejects unknown keys first, then validates the keys that are present into a local copy
// and hands that to the caller only at the end. The first problem found stops the reading, with
// false as the result and a message in error.
bool all_digits(const std::string& s, size_t from, size_t to) {
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

bool is_google_id(const std::string& id, char separator) {
    const std::string prefix = "ca-app-pub-";
    // The exact length, 11 + 16 + 1 + 10 = 38, is tested first, so the indexing below stays in
    // range. The separator then sits at index 27, with digits at 11 to 26 and 28 to 37.
    if (id.size() != prefix.size() + 16 + 1 + 10 || id.compare(0, prefix.size(), prefix) != 0) return false;
    const size_t sep = prefix.size() + 16;
    return id[sep] == separator && all_digits(id, prefix.size(), sep) && all_digits(id, sep + 1, id.size());
}

// The caller must check that the key exists, since a const Json cannot be indexed by a missing
// one. With positive set, 0 is refused too; out changes only on success.
bool read_seconds(const Json& block, const char* key, bool positive, double& out, std::string& error) {
    const Json& v = block[key];
    if (!v.is_number() || v.get<double>() < 0 || (positive && v.get<double>() == 0)) {
        error = str(key, ": expected a number of seconds", positive ? " above 0" : " from 0");
        return false;
    }
    out = v.get<double>();
    return true;
}

// "rewarded" and "finished" are two spellings of the same ending, watched. A value that is not a
// string falls through to the same error as an unknown word.
bool read_ending(const Json& v, const std::string& key, AdEnding& out, std::string& error) {
    static const std::pair<const char*, AdEnding> names[] = {{"closed", AdEnding::closed},
                                                             {"rewarded", AdEnding::watched},
                                                             {"finished", AdEnding::watched},
                                                             {"skipped", AdEnding::skipped},
                                                             {"failed", AdEnding::failed}};
    if (v.is_string())
        for (auto& [name, ending] : names)
            if (v.get<std::string>() == name) return out = ending, true;
    error = str("show_outcome.", key,
                ": expected \"closed\", \"rewarded\", \"finished\", \"skipped\" or \"failed\"");
    return false;
}

}  // namespace

bool is_google_ad_unit_id(const std::string& id) {
    return is_google_id(id, '/');
}

bool is_google_app_id(const std::string& id) {
    return is_google_id(id, '~');
}

// Splits at the first underscore, so "12_34" passes, while "12_" and "_34" fail on an empty half
// and "1_2_3" fails because "2_3" is not all digits.
bool is_facebook_placement_id(const std::string& id) {
    const size_t sep = id.find('_');
    return sep != std::string::npos && all_digits(id, 0, sep) && all_digits(id, sep + 1, id.size());
}

bool is_video_game_id(const std::string& id) {
    return all_digits(id, 0, id.size());
}

bool read_simulated_network_settings(const Json& block, SimulatedNetworkSettings& out, std::string& error) {
    if (!block.is_object()) return error = "expected an object", false;
    for (auto& [key, value] : block.items()) {
        (void)value;
        // A new setting must be added to this list as well as read below, or blocks that use it
        // are refused.
        if (key != "load_latency" && key != "fill" && key != "seed" && key != "show_seconds" &&
            key != "show_outcome")
            return error = str(key, ": unknown key"), false;
    }
    // Starts from the defaults, so a key left out gets its default and not the value out held
    // before.
    SimulatedNetworkSettings s;
    if (block.contains("load_latency") && !read_seconds(block, "load_latency", false, s.load_latency, error))
        return false;
    if (block.contains("show_seconds") && !read_seconds(block, "show_seconds", true, s.show_seconds, error))
        return false;
    if (block.contains("fill")) {
        const Json& fill = block["fill"];
        if (fill == "always")
            s.fill = 1;
        else if (fill == "never")
            s.fill = 0;
        else if (fill.is_number() && fill.get<double>() >= 0 && fill.get<double>() <= 1)
            s.fill = fill.get<double>();
        else
            return error = "fill: expected \"always\", \"never\" or a chance from 0 to 1", false;
    }
    if (block.contains("seed")) {
        // A number written as 2.0 is stored as floating point and is refused here.
        if (!block["seed"].is_number_integer() || block["seed"].get<int64_t>() < 0)
            return error = "seed: expected a whole number from 0", false;
        s.seed = block["seed"].get<uint64_t>();
    }
    if (block.contains("show_outcome")) {
        const Json& outcome = block["show_outcome"];
        if (!outcome.is_object()) return error = "show_outcome: expected an object", false;
        for (auto& [key, value] : outcome.items()) {
            // Both names set the same field. If a block has both, each is validated and the one
            // visited later wins.
            if (key == "interstitial" || key == "video") {
                if (!read_ending(value, key, s.interstitial_ending, error)) return false;
            } else if (key == "rewarded") {
                if (!read_ending(value, key, s.rewarded_ending, error)) return false;
            } else {
                return error = str("show_outcome.", key, ": unknown key (interstitial, video or rewarded)"),
                       false;
            }
        }
    }
    // Reached only when every key passed, so a failed read leaves out untouched.
    out = s;
    return true;
}

}  // namespace rf
