#pragma once

#include <string>

#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/promise/Promise.h"

namespace game {

class ISceneLoader : public engine::IInitializable, public engine::IDisposable {
public:
    // Resolves once the scene is in place, reporting progress 0..1 on the way. With doubleLoadCheck and the
    // scene already active, the promise is resolved before it is returned and nothing is loaded.
    virtual engine::Promise<void> LoadAsync(const std::string& sceneName, bool doubleLoadCheck) = 0;
    virtual engine::Promise<void> LoadAsync(int sceneId, bool doubleLoadCheck) = 0;
};

}  // namespace game
