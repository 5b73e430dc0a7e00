// engine/context: the dependency-injection containers tied into the engine. A Context component owns a
// Container: it runs its installers, starts it, ticks it in the engine's container step and disposes
// it when destroyed. The ProjectContext (an engine service, for the whole run) is the parent of every
// scene's SceneContext.
// Configured by installers (IInstaller or functions) added before Run. Depends on core and di.
// Parts: Context, ProjectContext and SceneContext here; ContextBindings gives bindings whose objects
// are components on new or existing objects.

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/context/IInstaller.h"
#include "engine/core/Component.h"
#include "engine/di/Container.h"

namespace engine {

// A component that owns a container: it runs the installers, starts the container, ticks it once per
// frame in the engine's container step and disposes it when the component is destroyed.
class Context : public Component {
public:
    Container& GetContainer() { return *_container; }
    bool IsRunning() const { return _running; }

    // Installers run in the order added. Not owned; they must live until Run returns.
    void AddInstaller(IInstaller& installer) { _installers.push_back(&installer); }
    void AddInstaller(std::function<void(Container&)> install) { _functions.push_back(std::move(install)); }

    // Installs, injects the queued objects and initialises. Throws what the container throws.
    void Run();

protected:
    explicit Context(Container* parent);
    void OnDestroy() override;

private:
    void Tick();

    std::unique_ptr<Container> _container;
    std::vector<IInstaller*> _installers;
    std::vector<std::function<void(Container&)>> _functions;
    bool _running = false;
};

// The project-wide context: a service of the engine, in its project scene for the whole run.
class ProjectContext final : public Context {
public:
    ProjectContext() : Context(nullptr) {}
    // The project context of the engine, made on first use on an object "ProjectContext".
    static ProjectContext& Of(Engine& engine);
};

// A scene's context, a child of the project-wide one: made by the scene's builder.
class SceneContext final : public Context {
public:
    // Uses the engine's project context as parent when there is one.
    explicit SceneContext(Engine& engine);
};

}  // namespace engine
