#pragma once

namespace engine {

// Role: called once by Container::Dispose, in reverse execution order.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace engine
