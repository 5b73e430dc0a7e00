#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"
#include "engine/events/Event.h"

namespace engine {

class Engine;

using SceneBuilder = std::function<void(Scene&)>;

enum class LoadSceneMode { Single, Additive };

// Registry of scene builders by name, the build list, and the loaded scenes. Loads are spread over
// frames: the frame after the request replaces the old scenes and builds the new one (progress 0.9),
// the frame after that marks the load done (progress 1).
class SceneManager {
public:
    explicit SceneManager(Engine& engine) : _engine(engine) {}
    ~SceneManager();

    void Register(std::string name, SceneBuilder builder);
    bool IsRegistered(const std::string& name) const;
    // Scene names in build order; a scene's build index is its position here.
    void SetBuildList(std::vector<std::string> names);
    const std::vector<std::string>& BuildList() const { return _buildList; }
    // The scene's path for a build number; throws std::out_of_range naming the number.
    const std::string& ScenePathByBuildIndex(int buildIndex) const;

    // Never throws: an unknown name gives an operation that is done with an error (also logged).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Replaces the loaded scenes at once (used for the start scene); rethrows a builder's error.
    Scene& LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    Scene* ActiveScene() const { return _active; }
    // Empty when no scene is active.
    std::string ActiveSceneName() const { return _active ? _active->Name() : std::string(); }
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return _scenes; }
    bool IsLoading() const { return !_operations.empty(); }

    // Raised after a scene has been built, before its load counts as done.
    Event<Scene&>& SceneLoaded() { return _sceneLoaded; }
    // Raised before a scene's objects are destroyed.
    Event<Scene&>& SceneUnloading() { return _sceneUnloading; }

    // Advances the running loads; the engine calls it once per frame.
    void Step();
    // Destroys every loaded scene (not the project scene).
    void UnloadAll();

private:
    struct Pending {
        std::shared_ptr<AsyncOperation> operation;
        LoadSceneMode mode;
    };

    Scene& Build(const std::string& name, LoadSceneMode mode);
    int BuildIndexOf(const std::string& name) const;

    Engine& _engine;
    std::vector<std::pair<std::string, SceneBuilder>> _builders;
    std::vector<std::string> _buildList;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _active = nullptr;
    std::vector<Pending> _operations;
    Event<Scene&> _sceneLoaded;
    Event<Scene&> _sceneUnloading;
};

}  // namespace engine
