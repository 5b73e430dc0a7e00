#pragma once

#include <vector>

namespace engine {

class Engine;
class GameObject;

// The root objects of the project scene and every loaded scene, in drawing order: ascending canvas
// sorting order, then scene order, then root order.
std::vector<GameObject*> UiRootsInDrawOrder(Engine& engine);

// The alpha a subtree's canvas groups give to an object, and whether pointers may reach it.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
// Folds one object's canvas group (if any) into the state inherited from its parent.
GroupState ApplyGroup(const GameObject& object, GroupState inherited);

}  // namespace engine
