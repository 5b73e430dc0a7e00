#include "engine/tween/TweenManager.h"

namespace engine {

TweenManager::~TweenManager() {
    // If this runs from inside a callback, the store lives on until that Update or Kill returns: stop it
    // calling anything more.
    _store->KillAll();
}

Tween TweenManager::Custom(float duration, std::function<void(float)> apply) {
    if (!apply) throw std::runtime_error("TweenManager::Custom: the apply callback is empty");
    TweenStore::CheckSeconds("TweenManager::Custom: duration", duration);
    return Add(duration, std::move(apply));
}

Tween TweenManager::Add(float duration, std::function<void(float)> apply) {
    return Tween(_store, _store->Add(duration, std::move(apply)));
}

void TweenManager::BeginFrame() {
    _store->BeginFrame();
}

void TweenManager::Update(float deltaTime) {
    // Held here so a callback that destroys this manager cannot free the store under the running loop.
    const auto store = _store;
    store->Update(deltaTime);
}

int TweenManager::KillTarget(const void* targetId, bool complete) {
    const auto store = _store;
    return store->KillTarget(targetId, complete);
}

void TweenManager::KillAll() {
    _store->KillAll();
}

std::size_t TweenManager::RunningCount() const {
    return _store->RunningCount();
}

}  // namespace engine
