#pragma once

#include "engine/di/Container.h"

namespace game {

// The gameplay installers' ways of binding an existing scene object as a single instance, each queued
// for injection at once.
namespace SceneBindings {

// Requested by its interfaces and its class; takes part in the container's roles.
template <typename T>
void SelfAndRoles(engine::Container& container, T& object) {
    container.BindInterfacesAndSelfTo<T>().FromInstance(object).AsSingle();
    container.QueueForInject(object);
}

// Requested by its interfaces only; takes part in the container's roles.
template <typename T>
void Roles(engine::Container& container, T& object) {
    container.BindInterfacesTo<T>().FromInstance(object).AsSingle();
    container.QueueForInject(object);
}

// Requested by its class only: injected, never initialised, ticked or disposed.
template <typename T>
void SelfOnly(engine::Container& container, T& object) {
    container.Bind<T>().FromInstance(object).AsSingle();
    container.QueueForInject(object);
}

}  // namespace SceneBindings

}  // namespace game
