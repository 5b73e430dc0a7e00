/*
 * Turns registered builder functions into loaded scenes, either at once through LoadScene or over
 * several frames through LoadSceneAsync, whose queue Step advances. Both routes meet in Build,
 * which unloads the old scenes if asked, runs the builder and raises the events. The build list
 * only maps numbers to names, so a name has to be registered before it can be loaded by either.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/log/FrameWork.h"

namespace engine {

SceneManager::~SceneManager() {
    UnloadAll();
}

void SceneManager::Register(std::string name, SceneBuilder builder) {
    // Replacing in place keeps one entry per name; Build looks names up by first match, so an
    // appended duplicate would never run.
    for (auto& [n, b] : _builders) {
        if (n == name) {
            b = std::move(builder);
            return;
        }
    }
    _builders.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(const std::string& name) const {
    return std::any_of(_builders.begin(), _builders.end(), [&](const auto& e) { return e.first == name; });
}

void SceneManager::SetBuildList(std::vector<std::string> names) {
    _buildList = std::move(names);
}

const std::string& SceneManager::ScenePathByBuildIndex(int buildIndex) const {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= _buildList.size())
        throw std::out_of_range("no scene with build index " + std::to_string(buildIndex) +
                                " (the build list has " + std::to_string(_buildList.size()) + ")");
    return _buildList[static_cast<std::size_t>(buildIndex)];
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    auto it = std::find(_buildList.begin(), _buildList.end(), name);
    // A scene outside the build list gets -1 and can still be loaded by name. For a name listed
    // twice the first position counts.
    return it == _buildList.end() ? -1 : static_cast<int>(it - _buildList.begin());
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>(name);
    if (!IsRegistered(name)) {
        std::string message = "Scene '" + name + "' cannot be loaded: no scene of that name is registered";
        _engine.GetLog().Error(message);
        op->_error = std::make_exception_ptr(std::runtime_error(message));
        // Done at once and never queued, so a caller polling IsDone does not wait forever;
        // progress stays 0 and Error tells the failure.
        op->_done = true;
        return op;
    }
    _operations.push_back({op, mode});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= _buildList.size()) {
        auto op = std::make_shared<AsyncOperation>("#" + std::to_string(buildIndex));
        std::string message = "Scene with build index " + std::to_string(buildIndex) +
                              " cannot be loaded: the build list has " + std::to_string(_buildList.size()) +
                              " scenes";
        _engine.GetLog().Error(message);
        op->_error = std::make_exception_ptr(std::out_of_range(message));
        op->_done = true;
        return op;
    }
    // The number becomes a name now, so a later SetBuildList does not change which scene this
    // request loads.
    return LoadSceneAsync(_buildList[static_cast<std::size_t>(buildIndex)], mode);
}

Scene& SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!IsRegistered(name))
        throw std::runtime_error("Scene '" + name +
                                 "' cannot be loaded: no scene of that name is registered");
    return Build(name, mode);
}

Scene& SceneManager::Build(const std::string& name, LoadSceneMode mode) {
    const FrameWork work("scene build", name);
    // The old scenes go before the builder runs, so a Single load whose builder throws does not
    // bring them back.
    if (mode == LoadSceneMode::Single) UnloadAll();
    // The lookup has no end check: callers test IsRegistered first, and names are never removed.
    // The builder is copied, so it may call Register while running without destroying itself.
    auto builder = std::find_if(_builders.begin(), _builders.end(), [&](const auto& e) {
                       return e.first == name;
                   })->second;
    _scenes.push_back(std::make_unique<Scene>(_engine, name, BuildIndexOf(name)));
    Scene& scene = *_scenes.back();
    // Set before the builder runs, so code called from it already sees this scene as active. An
    // additive load takes over only when no scene is active.
    if (mode == LoadSceneMode::Single || !_active) _active = &scene;
    try {
        builder(scene);
    } catch (...) {
        // A half-built scene is worse than none: take it out again.
        _sceneUnloading.Invoke(scene);
        if (_active == &scene) _active = nullptr;
        auto it =
            std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
        // Found by address, as the builder may have loaded further scenes behind this one, and
        // taken out of the list before Clear runs object callbacks.
        auto dead = std::move(*it);
        _scenes.erase(it);
        dead->Clear();
        throw;
    }
    _sceneLoaded.Invoke(scene);
    return scene;
}

void SceneManager::Step() {
    // Each load moves one stage per frame: requested -> built -> done.
    auto operations = _operations;
    // Walks a copy, because a builder or event handler may request another load and grow the
    // queue; that request gets its first stage in the next Step.
    for (auto& pending : operations) {
        auto& op = *pending.operation;
        if (op._stage == 0) {
            op._stage = 1;
            try {
                Build(op._sceneName, pending.mode);
                op._progress = 0.9f;
            } catch (...) {
                op._error = std::current_exception();
                op._done = true;
                _engine.GetLog().Error("Scene '" + op._sceneName +
                                       "' failed to load: " + DescribeException(op._error));
            }
        } else if (op._stage == 1) {
            op._stage = 2;
            op._progress = 1;
            op._done = true;
        }
    }
    // A failed build leaves the queue in the same Step, a successful one a Step later.
    std::erase_if(_operations, [](const Pending& p) { return p.operation->_done; });
}

void SceneManager::UnloadAll() {
    while (!_scenes.empty()) {
        // Newest first. The scene leaves the list and stops being active before handlers hear of
        // it, yet stays alive here until Clear has finished.
        auto scene = std::move(_scenes.back());
        _scenes.pop_back();
        if (_active == scene.get()) _active = nullptr;
        _sceneUnloading.Invoke(*scene);
        scene->Clear();
    }
    _active = nullptr;
}

}  // namespace engine
