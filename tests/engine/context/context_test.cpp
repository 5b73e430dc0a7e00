/*
 * Runs a project context and a scene context in a real engine and checks what their containers
 * inject, when they initialise and tick, and when they dispose. Service, Driver and Panel write to
 * one Journal, whose line order is the evidence. Installers are added first and Run is called
 * after them. Panel needs a Driver, which only the project container binds, so injecting it shows
 * a scene container falling back to the project's.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/context/Context.h"
#include "engine/context/ContextBindings.h"
#include "engine/core/Engine.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

struct Journal {
    std::vector<std::string> lines;
};

class Service : public IInitializable, public ITickable, public IDisposable {
public:
    // Called by the container with resolved arguments. It must run before Initialize, which uses
    // the stored pointer without a null check.
    void Construct(Journal& journal) { _journal = &journal; }
    void Initialize() override { _journal->lines.push_back("Service.Initialize"); }
    void Tick() override { ++ticks; }
    void Dispose() override { _journal->lines.push_back("Service.Dispose"); }
    int ticks = 0;

private:
    Journal* _journal = nullptr;
};

// A component made by the container on a new object, injected from the project context.
class Driver : public Component, public IInitializable {
public:
    void Construct(Service& service, Journal& journal) {
        _service = &service;
        _journal = &journal;
    }
    void Initialize() override { _journal->lines.push_back("Driver.Initialize"); }
    Service* _service = nullptr;
    Journal* _journal = nullptr;
};

// A scene object bound from the scene's own tree and queued for injection.
class Panel : public Component, public IInitializable, public IDisposable {
public:
    void Construct(Driver& driver, Journal& journal) {
        _driver = &driver;
        _journal = &journal;
    }
    void Initialize() override { _journal->lines.push_back("Panel.Initialize"); }
    void Dispose() override { _journal->lines.push_back("Panel.Dispose"); }
    Driver* _driver = nullptr;
    Journal* _journal = nullptr;
};

class Contexts : public ::testing::Test {
protected:
    Contexts() {
        ProjectContext& project = ProjectContext::Of(engine);
        project.AddInstaller([this](Container& c) {
            // Binds the fixture's own journal, so the tests can read what injected objects write.
            c.Bind<Journal>().FromInstance(journal).AsSingle();
            // Binding the interfaces along with the class is what lets the container initialise,
            // tick and dispose the service.
            c.BindInterfacesAndSelfTo<Service>().AsSingle();
            c.BindInterfacesAndSelfTo<Driver>()
                .FromMethod(FromNewComponentOnNewGameObject<Driver>(engine.ProjectScene()))
                .AsSingle();
            // Puts Driver's initialisation after Service's, the order the first test expects.
            c.BindExecutionOrder<Driver>(100);
        });
        project.Run();
        // Only stores the builder; the objects are made when the scene is loaded.
        engine.Scenes().Register("Level", [this](Scene& scene) {
            GameObject& root = scene.CreateObject("Root");
            Panel& panel = root.CreateChild("Panel").AddComponent<Panel>();
            auto& context = root.AddComponent<SceneContext>(engine);
            // The capture refers to the component itself, not to the local name, so it stays valid
            // for as long as the scene keeps the panel.
            context.AddInstaller([&panel](Container& c) {
                c.BindInterfacesAndSelfTo<Panel>().FromInstance(panel).AsSingle();
                // The panel already exists and is bound as an instance, so it is queued to have
                // its Construct called.
                c.QueueForInject(panel);
            });
            context.Run();
        });
    }
    Journal journal;  // outlives the engine, whose contexts write to it when disposed
    Engine engine{test::QuietConfig()};
};

TEST_F(Contexts, ProjectContextInitialisesInOrderAndMakesComponentsOnNewObjects) {
    EXPECT_THAT(journal.lines, ElementsAre("Service.Initialize", "Driver.Initialize"));
    Container& c = ProjectContext::Of(engine).GetContainer();
    Driver& driver = c.Resolve<Driver>();
    EXPECT_EQ(&driver.gameObject().GetScene(), &engine.ProjectScene());
    EXPECT_EQ(driver.gameObject().Name(), "Driver");
    EXPECT_EQ(driver._service, &c.Resolve<Service>());
    // The search finds the driver although it lives in the project scene.
    EXPECT_EQ(engine.FindObjectOfType<Driver>(), &driver);
}

TEST_F(Contexts, ContainersTickOncePerFrame) {
    Service& service = ProjectContext::Of(engine).GetContainer().Resolve<Service>();
    for (int i = 0; i < 3; ++i) engine.Frame(0.016f);
    EXPECT_EQ(service.ticks, 3);
}

TEST_F(Contexts, SceneContextFallsBackToTheProjectAndDisposesWithItsScene) {
    engine.Scenes().LoadScene("Level");
    Panel* panel = engine.FindObjectOfType<Panel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->_driver, &ProjectContext::Of(engine).GetContainer().Resolve<Driver>());
    EXPECT_EQ(journal.lines.back(), "Panel.Initialize");

    // Nothing is swapped yet: the new scene takes over during the next frame.
    engine.Scenes().LoadSceneAsync("Level");
    engine.Frame(0.016f);  // the old scene's context is disposed, a new one starts
    // Service and Driver appear once only, so the project context outlives the change of scene.
    EXPECT_THAT(journal.lines, ElementsAre("Service.Initialize", "Driver.Initialize", "Panel.Initialize",
                                           "Panel.Dispose", "Panel.Initialize"));
}

TEST_F(Contexts, ProjectContextIsDisposedWhenTheEngineGoes) {
    // A second engine with its own project context, which can be destroyed inside the test.
    auto other = std::make_unique<Engine>(test::QuietConfig());
    Journal j;
    auto& project = ProjectContext::Of(*other);
    project.AddInstaller([&](Container& c) {
        c.Bind<Journal>().FromInstance(j).AsSingle();
        c.BindInterfacesAndSelfTo<Service>().AsSingle();
    });
    project.Run();
    EXPECT_EQ(&ProjectContext::Of(*other), &project);
    // Must come before the end of the scope: j is declared after the engine and would be destroyed
    // first, leaving Service.Dispose to write to a dead journal.
    other.reset();
    EXPECT_THAT(j.lines, ElementsAre("Service.Initialize", "Service.Dispose"));
}

}  // namespace
}  // namespace engine
