// Named assets: meshes, textures, clips and terrains built by registered factories on first use.
// Scene files name them with a kind prefix: "mesh:torus", "tex:handle", "clip:click", "terrain:island".
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/result.h"
#include "platform/scene/asset_data.h"

namespace rf {

enum class AssetKind { mesh, texture, clip, terrain };

// "mesh", "tex", "clip", "terrain": the prefix scene files write.
std::string_view asset_prefix(AssetKind kind);
// "mesh", "texture", "clip", "terrain": the word used in messages.
std::string_view asset_kind_name(AssetKind kind);

// A split asset name: kind plus the name inside that kind.
struct AssetId {
    AssetKind kind = AssetKind::mesh;
    std::string name;
    std::string full_name() const;
    bool operator==(const AssetId&) const = default;
};

// Splits "kind:name" without looking anything up; bad data for a missing or unknown prefix.
Result<AssetId> parse_asset_name(std::string_view full_name);

// Thread-safe: factories run at most once per asset (on whichever thread asks first), later
// requests share the cached result. A factory that throws is tried again on the next request.
// Names written in code are asked for directly; names read from data go through resolve() first.
class Assets {
  public:
    using MeshFactory = std::function<MeshData()>;
    using ImageFactory = std::function<Image()>;
    using ClipFactory = std::function<ClipData()>;
    using HeightfieldFactory = std::function<HeightfieldData()>;

    Assets();
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // The process-wide registry that src/content fills at static initialisation.
    static Assets& instance();

    // Registering a name twice in one kind is a programming error (a failed check).
    void register_mesh(std::string name, MeshFactory factory);
    void register_image(std::string name, ImageFactory factory);
    // A `deferred` clip is left out of prepare(): the audio side has the clip worker build it once a
    // scene names it, off the scene load (see platform/audio/clip_worker.h).
    void register_clip(std::string name, ClipFactory factory, bool deferred = false);
    void register_heightfield(std::string name, HeightfieldFactory factory);

    // Built on first use; an unknown name is a programming error (a failed check).
    std::shared_ptr<const MeshData> mesh(std::string_view name);
    std::shared_ptr<const Image> image(std::string_view name);
    std::shared_ptr<const ClipData> clip(std::string_view name);
    std::shared_ptr<const HeightfieldData> heightfield(std::string_view name);

    bool has(AssetKind kind, std::string_view name) const;
    bool deferred(AssetKind kind, std::string_view name) const;
    // The clip if it is built already, else nullptr (nothing is built).
    std::shared_ptr<const ClipData> built_clip(std::string_view name) const;
    // Registered names of one kind, sorted.
    std::vector<std::string> names(AssetKind kind) const;

    // Splits a scene-file name and checks that it is registered; the bad data names the kind and
    // the names it has.
    Result<AssetId> resolve(std::string_view full_name) const;
    // Resolves and builds a scene-file name now (the background loader calls it on its worker
    // thread): bad data for a bad name or a factory that failed. Deferred clips are only resolved.
    Result<void> prepare(std::string_view full_name);

  private:
    struct Entry;
    void add(AssetKind kind, std::string name, std::function<std::shared_ptr<const void>()> build,
             bool deferred = false);
    Entry* find(AssetKind kind, std::string_view name) const;
    std::shared_ptr<const void> get(AssetKind kind, std::string_view name);
    BadData unknown(AssetKind kind, std::string_view name) const;

    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_[4];
};

// A static object of this type registers a factory before main(); the kind follows from what the
// factory returns:  static const AssetRegistration torus{"torus", [] { return make_torus(); }};
struct AssetRegistration {
    template <class Factory>
    AssetRegistration(std::string name, Factory factory) {
        using Result = std::invoke_result_t<Factory>;
        Assets& assets = Assets::instance();
        if constexpr (std::is_same_v<Result, MeshData>) {
            assets.register_mesh(std::move(name), std::move(factory));
        } else if constexpr (std::is_same_v<Result, Image>) {
            assets.register_image(std::move(name), std::move(factory));
        } else if constexpr (std::is_same_v<Result, ClipData>) {
            assets.register_clip(std::move(name), std::move(factory));
        } else {
            static_assert(std::is_same_v<Result, HeightfieldData>, "a factory returns asset data");
            assets.register_heightfield(std::move(name), std::move(factory));
        }
    }
};

}  // namespace rf
