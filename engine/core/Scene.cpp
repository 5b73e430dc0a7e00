/*
 * Creates, finds and destroys the root objects of a scene; lookups below a root are handed to that
 * root.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : _engine(engine), _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() {
    Clear();
}

GameObject& Scene::CreateObject(std::string name) {
    _roots.push_back(std::make_unique<GameObject>(GameObject::Key{}, *this, nullptr, std::move(name)));
    return *_roots.back();
}

GameObject* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& root : _roots) {
        if (root->Name() != head || root->IsDestroyed()) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a miss under one goes on to the next.
        if (auto* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::Clear() {
    // Callbacks may create or destroy objects while we go, so take the roots out first.
    while (!_roots.empty()) {
        auto roots = std::move(_roots);
        _roots.clear();
        // Every root gets its callbacks before any root is freed; roots created meanwhile are
        // taken by the next round.
        for (auto& root : roots) root->RunDestroy();
        roots.clear();
    }
}

}  // namespace engine
