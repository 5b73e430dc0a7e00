#pragma once

namespace engine {

// Role: called once at Container::Start, in execution order, after every queued object is injected.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace engine
