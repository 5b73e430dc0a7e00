#pragma once

namespace engine {

class Container;

// Fills a container with bindings. Installers resolve nothing: the container is not started yet.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace engine
