/*
 * Checks how the container supplies dependencies: through a Construct method, through a
 * constructor whose arguments are declared in an Inject alias, and through factories that make a
 * new object per call. Most tests resolve an object and compare the addresses it received with
 * those the container returns for the same types. The last part joins these pieces into a small
 * game start-up, where Start leads from one bound object through a state machine and factories to
 * two logged states.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"

namespace di_injection {

using engine::Container;
using engine::DiError;
using engine::InjectConstructor;
using engine::PlaceholderFactory;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Settings {
    int volume = 3;
};
// An own type for each way of taking an argument, so a mix-up between two of them cannot go
// unnoticed.
struct Clock {};
struct Saves {};
struct Prefs {};
struct Input {};

struct Consumer {
    Settings* byRef = nullptr;
    Clock* byPointer = nullptr;
    const Saves* byConstRef = nullptr;
    std::shared_ptr<Prefs> byShared;
    std::shared_ptr<const Input> byConstSharedRef;
    Container* container = nullptr;
    int calls = 0;
    // Covers the argument forms in one signature: reference, pointer, const reference, shared
    // pointer by value, const reference to a shared pointer, and the container itself. Each is
    // stored so the test can compare it later.
    void Construct(Settings& settings, Clock* clock, const Saves& saves, std::shared_ptr<Prefs> prefs,
                   const std::shared_ptr<const Input>& input, Container& c) {
        byRef = &settings;
        byPointer = clock;
        byConstRef = &saves;
        byShared = std::move(prefs);
        byConstSharedRef = input;
        container = &c;
        ++calls;
    }
};

TEST(DiInjection, ConstructGetsEachArgumentKindResolved) {
    Container container;
    container.Bind<Settings>();
    container.Bind<Clock>();
    container.Bind<Saves>();
    container.Bind<Prefs>();
    container.Bind<Input>();
    container.Bind<Consumer>();

    Consumer& consumer = container.Resolve<Consumer>();
    // Resolving runs Construct once, not once for each argument.
    EXPECT_EQ(consumer.calls, 1);
    // No AsSingle was called, yet a later Resolve returns the same object, so a plain Bind shares
    // one instance.
    EXPECT_EQ(consumer.byRef, &container.Resolve<Settings>());
    EXPECT_EQ(consumer.byPointer, &container.Resolve<Clock>());
    EXPECT_EQ(consumer.byConstRef, &container.Resolve<Saves>());
    EXPECT_EQ(consumer.byShared, container.ResolveShared<Prefs>());
    EXPECT_EQ(consumer.byConstSharedRef.get(), &container.Resolve<Input>());
    // Container was never bound; a container passes itself for this argument.
    EXPECT_EQ(consumer.container, &container);

    // Made outside the container, so Inject is what calls Construct here, with the same shared
    // services.
    Consumer existing;
    container.Inject(existing);
    EXPECT_EQ(existing.byRef, consumer.byRef);
}

struct Base {
    Settings* settings = nullptr;
    void Construct(Settings& s) { settings = &s; }
};
// Declares no Construct of its own; the container has to find the one from Base.
struct Derived : Base {};

TEST(DiInjection, AnInheritedConstructIsCalled) {
    Container container;
    container.Bind<Settings>();
    container.Bind<Derived>();
    EXPECT_EQ(container.Resolve<Derived>().settings, &container.Resolve<Settings>());
}

// Records what its constructor got and that Construct ran after it.
struct Player {
    using Inject = InjectConstructor<Settings&, std::shared_ptr<Clock>, Saves*>;
    Player(Settings& s, std::shared_ptr<Clock> c, Saves* v) : settings(&s), clock(std::move(c)), saves(v) {}
    void Construct(Prefs& p) {
        prefs = &p;
        // The constructor fills settings from a reference, so a non-null value here shows that it
        // ran with its argument first.
        constructedAfterCtor = settings != nullptr;
    }
    Settings* settings;
    std::shared_ptr<Clock> clock;
    Saves* saves;
    Prefs* prefs = nullptr;
    bool constructedAfterCtor = false;
};

TEST(DiInjection, ConstructorInjectionResolvesTheDeclaredArgumentsThenConstructRuns) {
    Container container;
    container.Bind<Settings>();
    container.Bind<Clock>();
    container.Bind<Saves>();
    container.Bind<Prefs>();
    container.Bind<Player>();

    Player& player = container.Resolve<Player>();
    // The constructor arguments are compared with the container's own objects, just as the
    // Construct argument prefs is.
    EXPECT_EQ(player.settings, &container.Resolve<Settings>());
    EXPECT_EQ(player.clock, container.ResolveShared<Clock>());
    EXPECT_EQ(player.saves, &container.Resolve<Saves>());
    EXPECT_EQ(player.prefs, &container.Resolve<Prefs>());
    EXPECT_TRUE(player.constructedAfterCtor);
}

// Takes one dependency by constructor and one by Construct, and has a lifecycle role so the test
// can show that factory products are left out of it.
struct Enemy : engine::IInitializable {
    using Inject = InjectConstructor<const Settings&>;
    explicit Enemy(const Settings& s) : settings(&s) {}
    void Construct(Clock& c) { clock = &c; }
    void Initialize() override { initialized = true; }
    // A named subclass gives the factory its own type to be bound and resolved by.
    class Factory : public PlaceholderFactory<Enemy> {};

    const Settings* settings;
    Clock* clock = nullptr;
    bool initialized = false;
};

TEST(DiInjection, FactoryMakesADistinctInjectedObjectOnEveryCreate) {
    Container container;
    container.Bind<Settings>();
    container.Bind<Clock>();
    container.BindFactory<Enemy, Enemy::Factory>();
    container.Start();

    Enemy::Factory& factory = container.Resolve<Enemy::Factory>();
    // The factory is shared like other bindings; it is the products that differ.
    EXPECT_EQ(&container.Resolve<Enemy::Factory>(), &factory);
    // Create hands over a unique_ptr, so the container keeps no ownership of the enemy.
    std::unique_ptr<Enemy> first = factory.Create();
    std::unique_ptr<Enemy> second = factory.Create();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    for (const Enemy* enemy : {first.get(), second.get()}) {
        // Two separate enemies still share the same settings and clock from the container.
        EXPECT_EQ(enemy->settings, &container.Resolve<Settings>());
        EXPECT_EQ(enemy->clock, &container.Resolve<Clock>());
        EXPECT_FALSE(enemy->initialized);  // the caller owns it; no roles
    }
}

TEST(DiInjection, FactoryFailsClearlyWhenUnboundOrItsContainerIsGone) {
    // Made directly and not by a container, so it has nothing to create from and must throw.
    Enemy::Factory unbound;
    EXPECT_THROW(unbound.Create(), DiError);

    // Declared outside the block so the factory survives its container.
    std::shared_ptr<Enemy::Factory> outliving;
    {
        Container container;
        container.Bind<Settings>();
        container.Bind<Clock>();
        container.BindFactory<Enemy, Enemy::Factory>();
        // The shared pointer keeps the factory alive, but not the container that it draws on.
        outliving = container.ResolveShared<Enemy::Factory>();
    }
    try {
        outliving->Create();
        FAIL() << "a factory outliving its container should throw";
    } catch (const DiError& error) {
        // The message must name the product and say why it failed, as the caller may be far from
        // where the container ended.
        EXPECT_THAT(error.what(), HasSubstr("'di_injection::Enemy'"));
        EXPECT_THAT(error.what(), HasSubstr("destroyed"));
    }
}

// A small composition root in the shape the game uses.
enum class GameState { Bootstrap, Menu };

// Bound by its concrete instantiation: IStatesFactory<GameState> is a contract like any plain
// interface.
template <typename TState>
struct IStatesFactory {
    virtual ~IStatesFactory() = default;
    virtual std::unique_ptr<engine::IInitializable> Make(TState state) = 0;
};

struct Log {
    std::vector<std::string> lines;
};

struct BootstrapState : engine::IInitializable {
    Log* log = nullptr;
    void Construct(Log& l) { log = &l; }
    // Uses the pointer set in Construct, so the state has to be injected before it is initialised.
    void Initialize() override { log->lines.push_back("bootstrap"); }
    class Factory : public PlaceholderFactory<BootstrapState> {};
};
struct MenuState : engine::IInitializable {
    Log* log = nullptr;
    void Construct(Log& l) { log = &l; }
    void Initialize() override { log->lines.push_back("menu"); }
    class Factory : public PlaceholderFactory<MenuState> {};
};

// Holds references to both factories, which the container owns, so it must not be used after that
// container is gone.
struct GameStatesFactory : IStatesFactory<GameState> {
    using Inject = InjectConstructor<BootstrapState::Factory&, MenuState::Factory&>;
    GameStatesFactory(BootstrapState::Factory& b, MenuState::Factory& m) : bootstrap(b), menu(m) {}
    std::unique_ptr<engine::IInitializable> Make(GameState state) override {
        // Any state other than Bootstrap falls through to the menu.
        if (state == GameState::Bootstrap) return bootstrap.Create();
        return menu.Create();
    }
    BootstrapState::Factory& bootstrap;
    MenuState::Factory& menu;
};

template <typename TState>
struct StateMachine {
    virtual ~StateMachine() = default;
    virtual void Enter(TState state) = 0;
};

struct GameFSM : StateMachine<GameState> {
    using Inject = InjectConstructor<IStatesFactory<GameState>&>;
    explicit GameFSM(IStatesFactory<GameState>& f) : factory(f) {}
    void Enter(GameState state) override {
        // The new state is made first, then the assignment destroys the one before it. If Make
        // throws, the old state stays current.
        current = factory.Make(state);
        // Called by hand because the container does not initialise what a factory makes.
        current->Initialize();
    }
    IStatesFactory<GameState>& factory;
    std::unique_ptr<engine::IInitializable> current;
};

struct Game : engine::IInitializable {
    StateMachine<GameState>* fsm = nullptr;
    void Construct(StateMachine<GameState>& machine) { fsm = &machine; }
    // The container calls this during Start, once Construct has set fsm.
    void Initialize() override {
        fsm->Enter(GameState::Bootstrap);
        fsm->Enter(GameState::Menu);
    }
};

TEST(DiInjection, CompositionRootWiresStatesThroughFactoriesAndTheStateMachine) {
    Log log;
    Container project;
    // The log is a local declared before the container, so it outlives what writes to it.
    project.Bind<Log>().FromInstance(log).AsSingle();
    // The bindings may come in any order: GameFSM needs the states factory, which is bound only on
    // the next line.
    project.Bind<StateMachine<GameState>>().To<GameFSM>().AsSingle();
    project.Bind<IStatesFactory<GameState>>().To<GameStatesFactory>().AsSingle();
    project.BindFactory<BootstrapState, BootstrapState::Factory>();
    project.BindFactory<MenuState, MenuState::Factory>();
    // This binding gives Game its lifecycle role, so Start creates it. Its dependencies follow on
    // demand: state machine, states factory, then the two state factories.
    project.BindInterfacesAndSelfTo<Game>().AsSingle();
    project.Start();
    // Game enters Bootstrap and then Menu from its Initialize, so both lines are there when Start
    // returns.
    EXPECT_THAT(log.lines, ElementsAre("bootstrap", "menu"));
}

}  // namespace di_injection
