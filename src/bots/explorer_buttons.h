// Reading the buttons a player has on screen: which are shown, interactable and on top, and
// how to find one again in a copy of the same state.
#pragma once
#include <string>
#include <vector>

namespace rf {

class Engine;
class SceneObject;

// Names from the root ("HUD/Pause"), for people and the console's `click`.
std::string path_of(const SceneObject& o);
// Child indices from the scene roots down to the object, and back.
std::vector<int> indices_of(Engine& engine, const SceneObject& o);
SceneObject* object_at(Engine& engine, const std::vector<int>& at);
// Buttons a press at their centre reaches, in scene order.
std::vector<SceneObject*> pressable_buttons(Engine& engine);
// The names of the interactable buttons under `dialog` that something else covers.
std::vector<std::string> covered_buttons(Engine& engine, const SceneObject& dialog);
// Whether it lies on a scroll view's content (it comes and goes with the scroll position).
bool on_scrolling_list(const SceneObject& o);

}  // namespace rf
