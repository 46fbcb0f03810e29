// What the menu sets before it opens a scene: a scene started directly (the command line, the
// console's boot) gets the same, so it runs by the rules it has when chosen in the menu.
#pragma once

namespace rf {

// The tutorial (build index 3) gets the tutorial's rules and a running clock; the gameplay scene
// mission rules; an objective level (4 to 7) is what the carousel leaves with the loader.
void enter_scene_from_menu(int build_index);

}  // namespace rf
