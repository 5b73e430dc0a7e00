/*
 * Decides the order in which UI roots are painted and how group state passes down a tree. Roots
 * are gathered as pairs of sorting order and pointer, project scene first, and then sorted; a root
 * without a canvas counts as order 0. ApplyGroup keeps no state: a caller walking the tree hands
 * each result on to the children.
 */
#include "engine/ui/UiRoots.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {

void AddRoots(const Scene& scene, std::vector<std::pair<int, GameObject*>>& out) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        GameObject& root = scene.Root(i);
        if (root.IsDestroyed()) continue;
        const Canvas* canvas = root.GetComponent<Canvas>();
        out.emplace_back(canvas ? canvas->sortingOrder : 0, &root);
    }
}

}  // namespace

std::vector<GameObject*> UiRootsInDrawOrder(Engine& engine) {
    std::vector<std::pair<int, GameObject*>> roots;
    AddRoots(engine.ProjectScene(), roots);
    for (const auto& scene : engine.Scenes().LoadedScenes()) AddRoots(*scene, roots);
    // Stability matters: roots with equal orders must stay in the sequence they were gathered in.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (auto& [order, root] : roots) out.push_back(root);
    return out;
}

GroupState ApplyGroup(const GameObject& object, GroupState inherited) {
    const CanvasGroup* group = object.GetComponent<CanvasGroup>();
    if (!group || !group->Enabled()) return inherited;
    // Replaces the inherited state outright. Otherwise alphas multiply, so 0.5 under 0.5 gives
    // 0.25, and one false flag is enough.
    if (group->ignoreParentGroups) return {group->alpha, group->interactable, group->blocksRaycasts};
    return {inherited.alpha * group->alpha, inherited.interactable && group->interactable,
            inherited.blocksRaycasts && group->blocksRaycasts};
}

}  // namespace engine
