#pragma once

namespace engine {

// Role: called by Container::Tick once per frame, in execution order.
class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

}  // namespace engine
