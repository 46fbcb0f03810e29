// The id forms the networks accept.
#include <cctype>

#include "platform/ads/ads_config.h"

namespace rf {
namespace {

// Checks the shape of ad network ids, character by character and without asking any network. The
// public functions differ only in separator and layout, and all rest on this digit test over the
// half-open range from..to, which refuses an empty range so that an id part can't be blank.
bool all_digits(const std::string& s, size_t from, size_t to) {
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// The form is the 11-character prefix, 16 digits, the separator and 10 digits: 38 characters, with
// the separator at index 27. The length is tested first, so the indexing below stays in range.
bool is_google_id(const std::string& id, char separator) {
    const std::string prefix = "ca-app-pub-";
    if (id.size() != prefix.size() + 16 + 1 + 10 || id.compare(0, prefix.size(), prefix) != 0) return false;
    const size_t sep = prefix.size() + 16;
    return id[sep] == separator && all_digits(id, prefix.size(), sep) && all_digits(id, sep + 1, id.size());
}

}  // namespace

bool is_google_ad_unit_id(const std::string& id) {
    return is_google_id(id, '/');
}

bool is_google_app_id(const std::string& id) {
    return is_google_id(id, '~');
}

// Splits at the first underscore and needs digits on both sides: "12_34" passes, "_34" fails on
// the empty part, and "12_3_4" fails because the second underscore is not a digit.
bool is_facebook_placement_id(const std::string& id) {
    const size_t sep = id.find('_');
    return sep != std::string::npos && all_digits(id, 0, sep) && all_digits(id, sep + 1, id.size());
}

bool is_video_game_id(const std::string& id) {
    return all_digits(id, 0, id.size());
}

}  // namespace rf
