// Reads config/game.json and checks every field, stopping at the first problem with one clear line.
#include "platform/services/config.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/log.h"

namespace rf {
namespace {

using nlohmann::json;

// Thrown inside the reader only (it unwinds the nested reads at the first problem); parse_config
// turns it into bad data, so nothing thrown leaves this file.
struct Invalid {
    // The dotted path Node built on the way down; empty stands for the root object.
    std::string key;
    // Worded to read on after the key, as in "google.app_id must be a string".
    std::string problem;
};

// A plain range test, because std::isdigit is undefined for the negative values that bytes above
// 0x7F can have as char.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_hex(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The emptiness test matters because all_of is true for an empty range. Callers count on it:
// "_123" is no Facebook placement, since nothing stands before the underscore.
bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), is_digit);
}

// Only text is lowered, so prefix must be given in lower case or it can't match.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // The cast to unsigned char keeps tolower defined for bytes above 0x7F.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// "ca-app-pub-" + 16 digits + separator + 10 digits.
bool is_google_id(std::string_view id, char separator) {
    constexpr std::string_view prefix = "ca-app-pub-";
    // The exact length, 11 + 16 + 1 + 10 = 38, is checked first, so once the prefix is cut off 27
    // characters remain and every index below is in range: 0 to 15 digits, 16 the separator, 17 to
    // 26 digits.
    if (id.size() != prefix.size() + 16 + 1 + 10 || !id.starts_with(prefix)) return false;
    id.remove_prefix(prefix.size());
    return all_digits(id.substr(0, 16)) && id[16] == separator && all_digits(id.substr(17));
}

bool is_facebook_placement(std::string_view id) {
    // Splits at the first underscore only. A second one falls into the right-hand part and fails
    // the digit test there: "12_34_5" leaves "34_5".
    size_t underscore = id.find('_');
    return underscore != std::string_view::npos && all_digits(id.substr(0, underscore)) &&
           all_digits(id.substr(underscore + 1));
}

bool is_video_placement(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
    });
}

// One JSON value and the dotted key that leads to it.
class Node {
  public:
    // Keeps a reference to the value, so the parsed document must outlive every Node made from it.
    // parse_config holds the document in a local until read_game has returned.
    Node(const json& value, std::string key) : value_(value), key_(std::move(key)) {}

    // Being noreturn lets a function that returns a value, such as read_outcome, end with a call
    // to fail.
    [[noreturn]] void fail(std::string problem) const { throw Invalid{key_, std::move(problem)}; }

    // Checks that this is an object holding exactly the given keys.
    void expect_object(std::initializer_list<const char*> keys) const {
        // Readers call this before they index a node. operator[] uses at(), which throws the JSON
        // library's own exception for a missing key or a non-object, and parse_config catches only
        // Invalid while reading fields.
        if (!value_.is_object()) fail("must be an object");
        for (const auto& item : value_.items()) {
            const std::string& name = item.key();
            // Unknown keys are looked for before missing ones, so a misspelt key is reported under
            // the name as written in the file, not as the absence of the right one.
            if (std::none_of(keys.begin(), keys.end(), [&](const char* known) { return name == known; }))
                child_key(name).fail("is not a known key");
        }
        for (const char* name : keys)
            if (!value_.contains(name)) child_key(name).fail("is missing");
    }

    // The key must have passed expect_object on this node first.
    Node operator[](const char* name) const { return Node(value_.at(name), child_name(name)); }

    std::vector<Node> array() const {
        if (!value_.is_array()) fail("must be an array");
        std::vector<Node> items;
        // The index becomes part of the key, so a bad link is reported as, say,
        // "links.cross_promotion[0].url".
        for (size_t i = 0; i < value_.size(); ++i) items.emplace_back(value_[i], str(key_, "[", i, "]"));
        return items;
    }

    std::string string() const {
        if (!value_.is_string()) fail("must be a string");
        return value_.get<std::string>();
    }
    std::string non_empty_string() const {
        std::string text = string();
        if (text.empty()) fail("must not be empty");
        return text;
    }
    std::string url() const {
        std::string text = string();
        if (!is_web_url(text)) fail("must be an http or https URL");
        return text;
    }
    bool boolean() const {
        if (!value_.is_boolean()) fail("must be true or false");
        return value_.get<bool>();
    }
    double number() const {
        // Whole numbers pass as well: 2 is read as 2.0.
        if (!value_.is_number()) fail("must be a number");
        return value_.get<double>();
    }
    int64_t integer() const {
        // The library stores non-negative integers as unsigned, and one above INT64_MAX would turn
        // negative in the conversion below. So 9223372036854775807 is accepted and
        // 9223372036854775808 is not. A number written with a fraction, even 1.0, is no integer
        // here.
        if (!value_.is_number_integer() ||
            (value_.is_number_unsigned() && value_.get<uint64_t>() > INT64_MAX))
            fail("must be an integer");
        return value_.get<int64_t>();
    }
    // Lets a caller choose between two accepted types without failing, as the "fill" field needs.
    bool is_string() const { return value_.is_string(); }

  private:
    std::string child_name(std::string_view name) const {
        // Without the test for an empty parent, keys at the top level would start with a dot.
        return key_.empty() ? std::string(name) : str(key_, ".", name);
    }
    // Pairs this node's own value with the child's key, since a missing child has no value to
    // refer to. The result is good only for calling fail; reading from it would read the parent.
    Node child_key(std::string_view name) const { return Node(value_, child_name(name)); }

    const json& value_;
    std::string key_;
};

// One word accepted in the file and the value it stands for. The tables of these below decide
// which outcomes each kind of ad may have.
struct OutcomeName {
    const char* name;
    ShowOutcome outcome;
};

// Reads the fields shared by every simulated network and returns its show_outcome object, whose keys
// are checked against outcome_keys.
Node read_simulated(const Node& network, SimulatedNetwork& out,
                    std::initializer_list<const char*> outcome_keys) {
    // The caller has already checked that "simulated" is present. out is the base part of the
    // network's own Simulated struct; the caller fills the outcomes in the derived part from the
    // node returned here.
    Node node = network["simulated"];
    node.expect_object({"load_latency", "fill", "seed", "show_seconds", "show_outcome"});
    out.load_latency = node["load_latency"].number();
    if (!std::isfinite(out.load_latency) || out.load_latency < 0)
        node["load_latency"].fail("must be a number of seconds >= 0");

    Node fill = node["fill"];
    if (fill.is_string()) {
        std::string word = fill.string();
        if (word != "always" && word != "never")
            fill.fail("must be \"always\", \"never\" or a number from 0 to 1");
        // Only the two words get past the check above, so whatever isn't "always" is "never".
        out.fill = word == "always" ? 1.0 : 0.0;
    } else {
        out.fill = fill.number();
        // Written as a negated range so that a NaN, which fails both comparisons, would be refused
        // too.
        if (!(out.fill >= 0 && out.fill <= 1))
            fill.fail("must be \"always\", \"never\" or a number from 0 to 1");
    }

    out.seed = node["seed"].integer();
    out.show_seconds = node["show_seconds"].number();
    // Zero is refused here, though it is allowed for load_latency.
    if (!std::isfinite(out.show_seconds) || out.show_seconds <= 0)
        node["show_seconds"].fail("must be a number of seconds > 0");
    Node outcome = node["show_outcome"];
    outcome.expect_object(outcome_keys);
    // Returning by value is fine: the copy still refers to the parsed document, not to the local
    // node.
    return outcome;
}

// A one-entry table still makes the file spell the word out; another outcome is an error, not
// ignored.
constexpr OutcomeName closed_only[] = {{"closed", ShowOutcome::closed}};
constexpr OutcomeName google_rewarded[] = {
    {"rewarded", ShowOutcome::rewarded}, {"closed", ShowOutcome::closed}, {"failed", ShowOutcome::failed}};
constexpr OutcomeName video_results[] = {
    {"finished", ShowOutcome::finished}, {"skipped", ShowOutcome::skipped}, {"failed", ShowOutcome::failed}};

// N is deduced from the table passed in, so the loops cover exactly its entries and a table can
// grow without a separate count.
template <size_t N>
ShowOutcome read_outcome(const Node& node, const OutcomeName (&allowed)[N]) {
    std::string text = node.string();
    for (const OutcomeName& entry : allowed)
        if (text == entry.name) return entry.outcome;
    // Builds the list for the message from the same table, so the two can't disagree: for video it
    // reads "finished", "skipped", "failed".
    std::string names;
    for (const OutcomeName& entry : allowed) names += str(names.empty() ? "" : ", ", "\"", entry.name, "\"");
    node.fail(str("must be one of ", names));
}

// An empty id skips well_formed and is returned empty, which is how a unit is left out. The key
// itself must still be present in the file.
std::string read_optional_id(const Node& node, bool (*well_formed)(std::string_view), const char* form) {
    std::string id = node.string();
    if (!id.empty() && !well_formed(id)) node.fail(str("must look like ", form, " (or be empty)"));
    return id;
}

// Fixes the separator, because read_optional_id takes a plain function with one argument.
bool is_google_ad_unit(std::string_view id) {
    return is_google_id(id, '/');
}

GoogleConfig read_google(const Node& node) {
    node.expect_object(
        {"app_id", "banner_id", "interstitial_id", "rewarded_id", "test_device_id", "simulated"});
    GoogleConfig out;
    out.app_id = node["app_id"].string();
    // The app id isn't optional: an empty string fails the length test in is_google_id.
    if (!is_google_id(out.app_id, '~'))
        node["app_id"].fail("must look like ca-app-pub-<16 digits>~<10 digits>");
    const char* unit_form = "ca-app-pub-<16 digits>/<10 digits>";
    out.banner_id = read_optional_id(node["banner_id"], is_google_ad_unit, unit_form);
    out.interstitial_id = read_optional_id(node["interstitial_id"], is_google_ad_unit, unit_form);
    out.rewarded_id = read_optional_id(node["rewarded_id"], is_google_ad_unit, unit_form);
    out.test_device_id = node["test_device_id"].string();
    // Hexadecimal digits of either case pass, and the text is stored as written.
    if (out.test_device_id.size() != 32 ||
        !std::all_of(out.test_device_id.begin(), out.test_device_id.end(), is_hex))
        node["test_device_id"].fail("must be 32 hexadecimal digits");

    Node outcome = read_simulated(node, out.simulated, {"interstitial", "rewarded"});
    out.simulated.interstitial = read_outcome(outcome["interstitial"], closed_only);
    out.simulated.rewarded = read_outcome(outcome["rewarded"], google_rewarded);
    return out;
}

FacebookConfig read_facebook(const Node& node) {
    node.expect_object({"banner_id", "interstitial_id", "simulated"});
    FacebookConfig out;
    const char* form = "<digits>_<digits>";
    out.banner_id = read_optional_id(node["banner_id"], is_facebook_placement, form);
    out.interstitial_id = read_optional_id(node["interstitial_id"], is_facebook_placement, form);

    Node outcome = read_simulated(node, out.simulated, {"interstitial"});
    out.simulated.interstitial = read_outcome(outcome["interstitial"], closed_only);
    return out;
}

VideoNetworkConfig read_video(const Node& node) {
    node.expect_object({"game_id", "test_mode", "video_placement", "rewarded_placement", "simulated"});
    VideoNetworkConfig out;
    out.game_id = node["game_id"].string();
    // Kept as text, so leading zeros survive; an empty string is refused.
    if (!all_digits(out.game_id)) node["game_id"].fail("must be a string of digits");
    out.test_mode = node["test_mode"].boolean();
    const char* form = "letters, digits, _ or -";
    out.video_placement = read_optional_id(node["video_placement"], is_video_placement, form);
    // Both placements may be empty at once: the comparison below applies only to a rewarded id
    // that is set.
    out.rewarded_placement = read_optional_id(node["rewarded_placement"], is_video_placement, form);
    // The adapter tells the two placements apart by id.
    if (!out.rewarded_placement.empty() && out.rewarded_placement == out.video_placement)
        node["rewarded_placement"].fail("must differ from video.video_placement");

    Node outcome = read_simulated(node, out.simulated, {"video", "rewarded"});
    out.simulated.video = read_outcome(outcome["video"], video_results);
    out.simulated.rewarded = read_outcome(outcome["rewarded"], video_results);
    return out;
}

GameLinks read_links(const Node& node) {
    node.expect_object({"store_page", "privacy_policy", "developer_page", "cross_promotion"});
    GameLinks out;
    out.store_page = node["store_page"].url();
    out.privacy_policy = node["privacy_policy"].url();
    out.developer_page = node["developer_page"].url();
    // The loop keeps the returned vector alive. The temporary Node it came from is gone by then,
    // which does no harm because the items refer to the document. An empty array gives no links.
    for (const Node& item : node["cross_promotion"].array()) {
        item.expect_object({"name", "url"});
        out.cross_promotion.push_back({item["name"].non_empty_string(), item["url"].url()});
    }
    return out;
}

GameConfig read_game(const Node& root) {
    // The top-level key set is checked before any section is read, and the sections then follow in
    // a fixed order. With several mistakes in a file, a bad link is therefore reported before a
    // bad Google id.
    root.expect_object({"product_name", "links", "google", "facebook", "video"});
    GameConfig out;
    out.product_name = root["product_name"].non_empty_string();
    out.links = read_links(root["links"]);
    out.google = read_google(root["google"]);
    out.facebook = read_facebook(root["facebook"]);
    out.video = read_video(root["video"]);
    return out;
}

}  // namespace

bool is_web_url(std::string_view url) {
    size_t scheme = starts_with_nocase(url, "https://") ? 8 : starts_with_nocase(url, "http://") ? 7 : 0;
    if (scheme == 0) return false;
    // The cast keeps bytes of 0x80 and up from turning negative and being taken for control
    // characters.
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; }))
        return false;
    std::string_view authority = url.substr(scheme, url.find_first_of("/?#", scheme) - scheme);
    return !authority.empty() && authority.front() != ':' && authority.front() != '@';
}

Result<GameConfig> parse_config(std::string_view text, std::string_view file_name) {
    const std::string file(file_name);
    json root;
    try {
        // The last two arguments ask for exceptions on errors and for comments to be skipped,
        // which the file format allows.
        root = json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::exception& error) {  // a syntax error, or a number beyond a double (1e400)
        std::string message = error.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (size_t tag_end = message.find("] ");
            message.starts_with("[json.") && tag_end != std::string::npos)
            message.erase(0, tag_end + 2);
        const char* what = error.id == 406 ? "number out of range" : "malformed JSON";
        return bad(str(what, ": ", message)).in_file(file);
    }
    try {
        // The empty key marks the root, so its children are named "google" and not ".google".
        return read_game(Node(root, ""));
    } catch (const Invalid& invalid) {
        // An empty key has no field to name, so a root that is an array gives "the top level must
        // be an object".
        if (invalid.key.empty()) return bad("the top level " + invalid.problem).in_file(file);
        return bad(invalid.problem).in_field(invalid.key).in_file(file);
    }
}

Result<GameConfig> load_config(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bad(str("cannot read the file (", std::strerror(errno), ")")).in_file(path.string());
    std::string text;
    char buffer[4096];
    // fread returns 0 both at the end of the file and on an error, so the loop can't tell them
    // apart; ferror does that afterwards.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    // errno is saved before fclose, which may overwrite it.
    int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    // Whatever was read before the error is dropped, so a partial file isn't parsed.
    if (error) return bad(str("cannot read the file (", std::strerror(error), ")")).in_file(path.string());
    return parse_config(text, path.string());
}

std::string config_error_line(const BadData& bad) {
    // The field is empty when the problem concerns the whole file, as with malformed JSON; the
    // space after it is then left out as well.
    return str("config: ", bad.file, ": ", bad.field, bad.field.empty() ? "" : " ", bad.message);
}

}  // namespace rf
