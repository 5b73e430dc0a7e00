#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Engine;

// A loaded scene: a name and its root objects. Scenes are made by the SceneManager from registered
// builders; the engine's project scene is the one that no load replaces.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    Engine& GetEngine() const { return _engine; }

    GameObject& CreateObject(std::string name);
    std::size_t RootCount() const { return _roots.size(); }
    GameObject& Root(std::size_t index) const { return *_roots.at(index); }
    // Finds an object by a slash-separated path from a root ("Canvas/Panel"); nullptr when absent.
    GameObject* Find(std::string_view path) const;

    // Destroys every object at once (OnDisable/OnDestroy run); the scene is empty afterwards.
    void Clear();

private:
    friend class GameObject;

    Engine& _engine;
    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace engine
