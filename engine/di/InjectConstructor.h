#pragma once

namespace engine {

// A class whose constructor needs dependencies declares them for the container:
//     using Inject = engine::InjectConstructor<IStatesFactory<GameState>&, std::shared_ptr<Clock>>;
// Each argument may be T&, const T&, T* or std::shared_ptr<T>; the container resolves T and calls the
// constructor with those arguments, in that order. Without it the class is default-constructed.
template <typename... Args>
struct InjectConstructor {};

}  // namespace engine
