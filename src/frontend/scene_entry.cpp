/*
 * Sets the static state a scene starts by, chosen from its build index, so call it before loading
 * that scene.
 */
#include "frontend/scene_entry.h"

#include "frontend/menumanager.h"
#include "frontend/slider_mgr.h"
#include "mission/game_manager.h"

namespace rf {

void enter_scene_from_menu(int build_index) {
    menumanager::isTutorial = build_index == 3;
    if (menumanager::isTutorial) Game_Manager::islevelstart = true;
    if (build_index >= 4 && build_index <= 7) sliderMgr::levelIndex = build_index;
}

}  // namespace rf
