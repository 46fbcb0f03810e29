/*
 * Runs the scene checker over each entry of the build table, prints one line per problem and a
 * closing total, and turns that total into the exit code.
 */
#include "app/check_scenes.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/scene/scenes.h"

namespace rf {

int check_scenes(Engine& engine) {
    Scenes& scenes = engine.service<Scenes>();
    size_t problems = 0;
    const auto& table = scenes.build_table();
    for (size_t i = 0; i < table.size(); ++i) {
        for (const SceneProblem& p : scenes.check(table[i])) {
            std::printf("%s\n", p.text().c_str());
            ++problems;
        }
    }
    std::printf("check-scenes: %zu scenes, %zu problems\n", table.size(), problems);
    return problems == 0 ? 0 : 1;
}

}  // namespace rf
