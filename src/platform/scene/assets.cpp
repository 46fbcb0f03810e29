// Named asset registry: lookup, build-once caching and the errors for bad names.
#include "platform/scene/assets.h"

#include "platform/core/check.h"

namespace rf {

namespace {

// The kinds parse_asset_name() tries; one missing here could not be named in a scene file.
constexpr AssetKind k_kinds[] = {AssetKind::mesh, AssetKind::texture, AssetKind::clip, AssetKind::terrain};

// The enumerator's value is the index into entries_, so that array needs one map for each
// AssetKind.
size_t slot(AssetKind kind) {
    return static_cast<size_t>(kind);
}

}  // namespace

std::string_view asset_prefix(AssetKind kind) {
    switch (kind) {
        case AssetKind::mesh:
            return "mesh";
        case AssetKind::texture:
            return "tex";
        case AssetKind::clip:
            return "clip";
        case AssetKind::terrain:
            return "terrain";
    }
    return "?";
}

std::string_view asset_kind_name(AssetKind kind) {
    // Only for textures does the word in messages differ from the prefix in scene files.
    return kind == AssetKind::texture ? "texture" : asset_prefix(kind);
}

std::string AssetId::full_name() const {
    return str(asset_prefix(kind), ':', name);
}

// Splits at the first colon, so "mesh:a:b" is the mesh named "a:b". An empty name, as in "mesh:",
// passes here and is left for resolve() to look up.
Result<AssetId> parse_asset_name(std::string_view full_name) {
    const size_t colon = full_name.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view prefix = full_name.substr(0, colon);
        for (AssetKind kind : k_kinds) {
            if (prefix == asset_prefix(kind)) return AssetId{kind, std::string(full_name.substr(colon + 1))};
        }
    }
    return bad(str("assets: '", full_name,
                   "' does not start with a kind; write mesh:, tex:, clip: or terrain: before the name"));
}

struct Assets::Entry {
    std::function<std::shared_ptr<const void>()> build;
    std::mutex build_mutex;  // held while building, so one asset is built once and others in parallel
    // Null until a build has succeeded; read and written only with build_mutex held.
    std::shared_ptr<const void> value;
    bool deferred = false;
};

Assets::Assets() = default;
Assets::~Assets() = default;

Assets& Assets::instance() {
    static Assets assets;
    return assets;
}

void Assets::add(AssetKind kind, std::string name, std::function<std::shared_ptr<const void>()> build,
                 bool deferred) {
    // mutex_ guards the maps alone. No factory runs under it, so a slow build does not hold up
    // lookups of other assets.
    std::lock_guard lock(mutex_);
    auto& entries = entries_[slot(kind)];
    // The check comes before the name is moved into the map, since its message still needs it.
    RF_CHECK(entries.count(name) == 0, "assets: ", asset_kind_name(kind), " '", name,
             "' is registered twice");
    auto entry = std::make_unique<Entry>();
    entry->build = std::move(build);
    entry->deferred = deferred;
    entries.emplace(std::move(name), std::move(entry));
}

// Wraps a typed factory so that one Entry type serves every kind. The pointer to void still
// destroys its object as a T, but nothing records which T it was: each register function must pair
// its kind with the type that the matching getter casts back to.
template <class T, class Factory>
static std::function<std::shared_ptr<const void>()> erase(Factory factory) {
    return [factory = std::move(factory)]() -> std::shared_ptr<const void> {
        return std::make_shared<const T>(factory());
    };
}

void Assets::register_mesh(std::string name, MeshFactory factory) {
    add(AssetKind::mesh, std::move(name), erase<MeshData>(std::move(factory)));
}
void Assets::register_image(std::string name, ImageFactory factory) {
    add(AssetKind::texture, std::move(name), erase<Image>(std::move(factory)));
}
void Assets::register_clip(std::string name, ClipFactory factory, bool deferred) {
    add(AssetKind::clip, std::move(name), erase<ClipData>(std::move(factory)), deferred);
}
void Assets::register_heightfield(std::string name, HeightfieldFactory factory) {
    add(AssetKind::terrain, std::move(name), erase<HeightfieldData>(std::move(factory)));
}

Assets::Entry* Assets::find(AssetKind kind, std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto& entries = entries_[slot(kind)];
    auto it = entries.find(name);
    // Entries are never removed, so the pointer stays valid without the lock.
    return it != entries.end() ? it->second.get() : nullptr;
}

// An unknown name gives false, the same as a clip that is not deferred.
bool Assets::deferred(AssetKind kind, std::string_view name) const {
    const Entry* entry = find(kind, name);
    return entry && entry->deferred;
}

std::shared_ptr<const ClipData> Assets::built_clip(std::string_view name) const {
    Entry* entry = find(AssetKind::clip, name);
    if (!entry) return nullptr;
    // Being built means not built yet: never wait here.
    std::unique_lock build_lock(entry->build_mutex, std::try_to_lock);
    // The lock may also be held by a caller that is only fetching the finished value, so nullptr
    // means no more than "not available at this moment"; asking again later can succeed.
    if (!build_lock) return nullptr;
    return std::static_pointer_cast<const ClipData>(entry->value);
}

// find() has released mutex_ before build_mutex is taken, so a factory may ask for other assets
// while it runs. It must not ask for its own, directly or through another factory, because its
// thread already holds that entry's mutex.
std::shared_ptr<const void> Assets::get(AssetKind kind, std::string_view name) {
    Entry* entry = find(kind, name);
    RF_CHECK(entry, unknown(kind, name).message);
    std::lock_guard build_lock(entry->build_mutex);
    // The value is set only after the factory returns. If it throws, the lock is released, the
    // value stays null and the next request builds again.
    if (!entry->value) entry->value = entry->build();
    return entry->value;
}

// The cast is unchecked here and in the three getters below; it holds because register_mesh()
// files only MeshData under this kind.
std::shared_ptr<const MeshData> Assets::mesh(std::string_view name) {
    return std::static_pointer_cast<const MeshData>(get(AssetKind::mesh, name));
}
std::shared_ptr<const Image> Assets::image(std::string_view name) {
    return std::static_pointer_cast<const Image>(get(AssetKind::texture, name));
}
std::shared_ptr<const ClipData> Assets::clip(std::string_view name) {
    return std::static_pointer_cast<const ClipData>(get(AssetKind::clip, name));
}
std::shared_ptr<const HeightfieldData> Assets::heightfield(std::string_view name) {
    return std::static_pointer_cast<const HeightfieldData>(get(AssetKind::terrain, name));
}

// Tells whether the name is registered, not whether the asset has been built.
bool Assets::has(AssetKind kind, std::string_view name) const {
    std::lock_guard lock(mutex_);
    return entries_[slot(kind)].find(name) != entries_[slot(kind)].end();
}

std::vector<std::string> Assets::names(AssetKind kind) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    // The map keeps its keys in order, which makes the list sorted. The names are copied, so the
    // caller needs no lock to use them.
    for (const auto& [name, entry] : entries_[slot(kind)]) result.push_back(name);
    return result;
}

Result<AssetId> Assets::resolve(std::string_view full_name) const {
    Result<AssetId> id = parse_asset_name(full_name);
    if (id && !has(id->kind, id->name)) return unknown(id->kind, id->name);
    return id;
}

Result<void> Assets::prepare(std::string_view full_name) {
    Result<AssetId> id = resolve(full_name);
    if (!id) return id.take_error();
    // Asked after resolve(), so a misspelt name is still an error, while a deferred clip that
    // exists succeeds without being built.
    if (deferred(id->kind, id->name)) return {};
    // Factories are the content generators' code; one that throws is reported as this asset's failure.
    try {
        get(id->kind, id->name);
        return {};
    } catch (const std::exception& e) {
        return bad(str("assets: building ", full_name, " failed: ", e.what()));
    }
}

// Takes mutex_ through names(), so it must not be called with that mutex held. For a missing
// texture "x" the message reads "there is no texture named 'x' (tex:x); known textures: ..." and
// then the registered names.
BadData Assets::unknown(AssetKind kind, std::string_view name) const {
    std::string known;
    for (const std::string& n : names(kind)) known += (known.empty() ? "" : ", ") + n;
    return bad(str("assets: there is no ", asset_kind_name(kind), " named '", name, "' (", asset_prefix(kind),
                   ':', name, "); known ", asset_kind_name(kind), "s: ", known.empty() ? "none" : known));
}

}  // namespace rf
