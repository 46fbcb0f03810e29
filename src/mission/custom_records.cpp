/*
 * Keeps the records of custom missions in memory as a map from file name to record, loaded whole
 * by the constructor and written whole by save(). Between the two, of() hands out references that
 * callers change in place, so a change reaches the disk only when save() is called. parse()
 * accepts a document or rejects all of it, and mission_identity() gives the text that of()
 * compares to notice an edited layout.
 */
#include "mission/custom_records.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/codec.h"
#include "platform/core/log.h"
#include "platform/services/preferences.h"

namespace rf {
namespace {
std::filesystem::path data_folder(const std::string& data_dir) {
    return data_dir.empty() ? default_data_dir() : std::filesystem::path(data_dir);
}

std::optional<double> seconds_in(const Json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    // A time outside 0 to just under 1e6 seconds counts as absent, like a missing key: -1 and
    // 1000000 are dropped, 999999.5 is kept.
    return v >= 0 && v < 1e6 ? std::optional<double>(v) : std::nullopt;
}

std::string text_in(const Json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Result<std::map<std::string, CustomRecord>> parse(const std::string& text) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception&) {
        return bad("malformed JSON");
    }
    // The object test comes first because value() throws on other JSON types, and this line is
    // outside the try.
    if (!doc.is_object() || doc.value("format", 0) != 1 || !doc.contains("missions") ||
        !doc["missions"].is_object())
        return bad("expected {\"format\": 1, \"missions\": {...}}");
    std::map<std::string, CustomRecord> out;
    for (auto& [name, r] : doc["missions"].items()) {
        if (!r.is_object()) return std::move(bad("expected an object")).in_field("missions." + name);
        out[name] = {text_in(r, "layout"), seconds_in(r, "author_time"), text_in(r, "unproven"),
                     seconds_in(r, "best_time")};
    }
    return out;
}
}  // namespace

std::filesystem::path missions_folder(const std::string& data_dir) {
    return data_folder(data_dir) / "missions";
}

std::string mission_identity(const Mission& mission) {
    // FNV-1a over the canonical JSON: the same layout gives the same text whatever the file's spacing.
    uint64_t h = 1469598103934665603ull;
    // Bytes are taken as unsigned, or one above 127 would be sign-extended over the upper bits of
    // h.
    for (unsigned char c : mission_json(mission).dump()) h = (h ^ c) * 1099511628211ull;
    char out[17];
    // Zero padding keeps the length at 16: a hash of 255 prints as 00000000000000ff. The 17th char
    // is the terminator.
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

CustomRecords::CustomRecords(const std::string& data_dir)
    : path_(data_folder(data_dir) / "custom-missions.json") {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Result<std::map<std::string, CustomRecord>> read = parse(text.str());
    if (read) {
        records_ = std::move(*read);
        return;
    }
    // Kept for whoever wants to look: nothing is deleted.
    const std::filesystem::path aside = path_.string() + ".damaged";
    std::filesystem::rename(path_, aside, ec);
    log_error(str("custom missions: ", path_.string(), ": ", read.error().text(), "; moved to ",
                  aside.string(), ", the records start again"));
}

CustomRecord& CustomRecords::of(const std::string& file_name, const std::string& layout) {
    // Indexing adds an entry for a name not seen before, so even a lookup ends up in the next
    // save().
    CustomRecord& r = records_[file_name];
    if (r.layout != layout) r = CustomRecord{layout, std::nullopt, {}, std::nullopt};
    return r;
}

Result<void> CustomRecords::save() const {
    Json missions = Json::object();
    for (const auto& [name, r] : records_) {
        Json one = {{"layout", r.layout}};
        if (r.author_time) one["author_time"] = *r.author_time;
        if (!r.unproven.empty()) one["unproven"] = r.unproven;
        if (r.best_time) one["best_time"] = *r.best_time;
        missions[name] = std::move(one);
    }
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    const std::string temporary = path_.string() + ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << Json{{"format", 1}, {"missions", std::move(missions)}}.dump(1) << "\n";
    out.close();
    // close() has flushed by now, so a late write error shows in the stream and the previous file
    // stays in place. A folder that could not be created ends here too, as the stream then never
    // opened.
    if (out) std::filesystem::rename(temporary, path_, ec);
    if (!out || ec) {
        std::filesystem::remove(temporary, ec);
        return std::move(bad("cannot write the file")).in_file(path_.string());
    }
    return {};
}

}  // namespace rf
