// The named-asset registry: build-once caching across threads, name parsing and its errors.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/scene/assets.h"

namespace rf {
namespace {

// A minimal mesh whose winding agrees with its normals: the edges (0,1,0) and (1,0,0) have the
// cross product (0,0,-1).
MeshData one_triangle() {
    MeshData mesh;
    mesh.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.normals.assign(3, {0, 0, -1});
    mesh.uvs.assign(3, {0, 0});
    mesh.indices = {0, 1, 2};
    return mesh;
}

// Success becomes an empty string, so comparing with "" asserts success and shows the error text
// when it fails.
template <class T>
std::string error_of(const Result<T>& result) {
    return result ? "" : result.error().text();
}

TEST(Assets, BuildsOnFirstUseOnceAndSharesTheResult) {
    Assets assets;
    int builds = 0;
    assets.register_mesh("tri", [&] {
        ++builds;
        return one_triangle();
    });
    // Registering only stores the factory; nothing is built until the mesh is asked for.
    EXPECT_EQ(builds, 0);
    auto first = assets.mesh("tri");
    auto second = assets.mesh("tri");
    EXPECT_EQ(builds, 1);
    // Equal addresses show that both calls share one object rather than two equal copies.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->indices.size(), 3u);
}

// The lookup aborts the process, so the death test runs it in a child and matches the message as a
// regular expression.
TEST(Assets, AnUnknownNameInCodeIsAFailedCheck) {
    Assets assets;
    EXPECT_DEATH(assets.mesh("teapot"), "check failed: .*assets.cpp:[0-9]+: .*no mesh named 'teapot'");
}

TEST(Assets, ConcurrentRequestsBuildOnce) {
    Assets assets;
    std::atomic<int> builds = 0;
    assets.register_image("slow", [&] {
        ++builds;
        // Yielding in the middle of the build gives the other threads a chance to ask while the
        // image is still unfinished.
        std::this_thread::yield();
        Image image;
        image.width = image.height = 1;
        image.rgba = {1, 2, 3, 4};
        return image;
    });
    std::vector<std::thread> threads;
    // Sized before any thread starts, so the elements never move and each thread writes its own
    // slot without a lock.
    std::vector<const Image*> seen(8);
    for (size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([&, i] { seen[i] = assets.image("slow").get(); });
    }
    // Joining comes first: only then are all the slots written and safe to read here.
    for (auto& t : threads) t.join();
    EXPECT_EQ(builds.load(), 1);
    for (const Image* image : seen) EXPECT_EQ(image, seen[0]);
}

TEST(Assets, AFactoryThatThrowsIsTriedAgain) {
    Assets assets;
    int calls = 0;
    assets.register_clip("flaky", [&] {
        // The first call throws and the second succeeds, so a count of 2 shows that a failed build
        // is not remembered as the result.
        if (++calls == 1) throw std::runtime_error("first try fails");
        return ClipData{};
    });
    EXPECT_THROW(assets.clip("flaky"), std::runtime_error);
    EXPECT_NO_THROW(assets.clip("flaky"));
    EXPECT_EQ(calls, 2);
}

TEST(Assets, KindsHaveSeparateNamespaces) {
    Assets assets;
    assets.register_mesh("island", one_triangle);
    assets.register_heightfield("island", [] { return HeightfieldData{}; });
    EXPECT_TRUE(assets.has(AssetKind::mesh, "island"));
    EXPECT_TRUE(assets.has(AssetKind::terrain, "island"));
    EXPECT_FALSE(assets.has(AssetKind::texture, "island"));
    // The same name may serve two kinds, as above, but a second registration within one kind stops
    // the process.
    EXPECT_DEATH(assets.register_mesh("island", one_triangle),
                 "check failed: .*assets.cpp:[0-9]+: .*mesh 'island' is registered twice");
}

TEST(Assets, ResolveSplitsThePrefix) {
    Assets assets;
    assets.register_mesh("torus", one_triangle);
    assets.register_image("handle", [] { return Image{}; });
    assets.register_clip("click", [] { return ClipData{}; });
    assets.register_heightfield("island", [] { return HeightfieldData{}; });
    const std::pair<std::string, AssetId> cases[] = {
        {"mesh:torus", {AssetKind::mesh, "torus"}},
        {"tex:handle", {AssetKind::texture, "handle"}},
        {"clip:click", {AssetKind::clip, "click"}},
        {"terrain:island", {AssetKind::terrain, "island"}},
    };
    // Checks both directions: the text resolves to the id, and the id's full name gives back the
    // same text, with the short prefix "tex:" standing for the texture kind.
    for (const auto& [text, id] : cases) {
        EXPECT_EQ(*assets.resolve(text), id) << text;
        EXPECT_EQ(id.full_name(), text);
    }
}

TEST(Assets, UnknownNamesNameTheKindAndWhatExists) {
    Assets assets;
    assets.register_image("handle", [] { return Image{}; });
    assets.register_image("radar", [] { return Image{}; });
    // One letter off a registered name. The error has to name the kind in words, quote the wrong
    // name and list the registered images.
    const std::string unknown = error_of(assets.resolve("tex:hendle"));
    EXPECT_NE(unknown.find("texture"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("'hendle'"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("handle, radar"), std::string::npos) << unknown;

    // No clip is registered here, so the list of existing names reads "none" even though images
    // exist.
    const std::string no_clips = error_of(assets.resolve("clip:click"));
    EXPECT_NE(no_clips.find("no clip named 'click'"), std::string::npos) << no_clips;
    EXPECT_NE(no_clips.find("none"), std::string::npos) << no_clips;
}

TEST(Assets, NamesWithoutAKnownPrefixAreRejected) {
    Assets assets;
    // Covers a missing prefix, the kind's full name used as a prefix, nothing before the colon and
    // wrong letter case; each error lists the accepted prefixes.
    for (const char* text : {"handle", "texture:handle", ":handle", "Mesh:box", ""}) {
        const std::string message = error_of(assets.resolve(text));
        EXPECT_NE(message.find("mesh:, tex:, clip: or terrain:"), std::string::npos)
            << text << ": " << message;
    }
}

TEST(Assets, PrepareReportsBadNamesAndFailedBuilds) {
    Assets assets;
    int builds = 0;
    assets.register_mesh("tri", [&] {
        ++builds;
        return one_triangle();
    });
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // returning void.
    assets.register_image("broken", []() -> Image { throw std::runtime_error("no pixels"); });
    // prepare() builds at once, so the count is already 1 before the mesh is fetched.
    EXPECT_EQ(error_of(assets.prepare("mesh:tri")), "");
    EXPECT_EQ(builds, 1);
    assets.mesh("tri");
    EXPECT_EQ(builds, 1) << "prepared assets are not built again";

    const std::string unknown = error_of(assets.prepare("mesh:teapot"));
    EXPECT_NE(unknown.find("no mesh named 'teapot'"), std::string::npos) << unknown;
    // Unlike a direct fetch, which lets the factory's exception through, prepare() turns it into
    // an error that carries both the asset name and the exception's text.
    const std::string failed = error_of(assets.prepare("tex:broken"));
    EXPECT_NE(failed.find("tex:broken"), std::string::npos) << failed;
    EXPECT_NE(failed.find("no pixels"), std::string::npos) << failed;
}

TEST(Assets, TheProcessRegistryHoldsTheContent) {
    // This is the registry shared by the whole process, so nothing is registered here; preparing
    // each name also proves that its factory runs without error.
    Assets& assets = Assets::instance();
    for (const char* name : {"mesh:torus", "mesh:box", "tex:handle", "clip:click", "terrain:island"})
        EXPECT_EQ(error_of(assets.prepare(name)), "") << name;
}

}  // namespace
}  // namespace rf
