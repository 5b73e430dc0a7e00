#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/TypeName.h"

namespace engine {

// Sources for bindings of components. The container does not own components: their objects do, so
// the pointers handed over own nothing.

// A new object named after T in `scene`, carrying a new T, injected before it is returned.
template <typename T>
std::function<std::shared_ptr<T>(Container&)> FromNewComponentOnNewGameObject(Scene& scene) {
    Scene* s = &scene;
    return [s](Container& container) {
        const std::string& full = TypeName<T>();
        auto colon = full.rfind("::");
        std::string name = colon == std::string::npos ? full : full.substr(colon + 2);
        T& component = s->CreateObject(std::move(name)).template AddComponent<T>();
        container.Inject(component);
        return std::shared_ptr<T>(std::shared_ptr<void>(), &component);
    };
}

// The first T under `root`, inactive objects included; throws naming T and the root when absent.
template <typename T>
std::function<std::shared_ptr<T>(Container&)> FromComponentInHierarchy(GameObject& root) {
    GameObject* r = &root;
    return [r](Container&) {
        T* component = r->GetComponentInChildren<T>(true);
        if (!component) throw std::runtime_error("no '" + TypeName<T>() + "' under '" + r->Name() + "'");
        return std::shared_ptr<T>(std::shared_ptr<void>(), component);
    };
}

}  // namespace engine
