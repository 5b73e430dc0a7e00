/*
 * Carries a container through its life in the engine: Run fills and starts it, the engine's
 * container step ticks it, and OnDestroy disposes it. The parent container is chosen once, at
 * construction. A project context must therefore be registered before a scene context is made, or
 * the scene's container gets no parent.
 */
#include "engine/context/Context.h"

#include "engine/core/Engine.h"

namespace engine {

Context::Context(Container* parent) : _container(std::make_unique<Container>(parent)) {}

void Context::Run() {
    if (_running) throw std::logic_error("the context on '" + gameObject().Name() + "' is already running");
    _container->SetLog(&engine().GetLog());
    for (IInstaller* installer : _installers) installer->InstallBindings(*_container);
    for (auto& install : _functions) install(*_container);
    _installers.clear();
    _functions.clear();
    engine().ContainerTick().Add(this, &Context::Tick);
    // Set before Start: if Start throws, the exception leaves Run, but OnDestroy still sees a
    // running context and disposes the container.
    _running = true;
    _container->Start();
}

void Context::Tick() {
    if (_running && !_container->IsDisposed()) _container->Tick();
}

void Context::OnDestroy() {
    engine().ContainerTick().Remove(this, &Context::Tick);
    if (!_running) return;
    _running = false;
    try {
        _container->Dispose();
    } catch (...) {
        engine().GetLog().Exception("Disposing the context on '" + gameObject().Name() +
                                    "' failed: " + DescribeException(std::current_exception()));
    }
}

ProjectContext& ProjectContext::Of(Engine& engine) {
    if (auto* existing = engine.Services().Find<ProjectContext>()) return *existing;
    return engine.AddProjectService<ProjectContext>("ProjectContext");
}

namespace {

Container* ProjectContainerOf(Engine& engine) {
    auto* context = engine.Services().Find<ProjectContext>();
    return context ? &context->GetContainer() : nullptr;
}

}  // namespace

SceneContext::SceneContext(Engine& engine) : Context(ProjectContainerOf(engine)) {}

}  // namespace engine
