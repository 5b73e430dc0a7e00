/*
 * Checks the container's life from binding through Start and Tick to Dispose: what is created
 * when, in which order the role methods run, who owns what and which calls are refused at each
 * stage. Recorder types write their calls to a Journal, usually an outside object bound by
 * FromInstance so that it can be read after the container is gone. Start creates and injects
 * objects first and only then initialises them. Ticks follow the same order as initialising and
 * disposal goes the other way. Child containers borrow from their parents but run only their own
 * objects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/log/Log.h"

namespace di_lifecycle {

using engine::Container;
using engine::DiError;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Journal {
    std::vector<std::string> lines;
};

// Writes every role call into the journal it is injected with.
class Recorder : public engine::IInitializable, public engine::ITickable, public engine::IDisposable {
public:
    explicit Recorder(std::string name) : _name(std::move(name)) {}
    // Sets the journal pointer that the role methods use without a check, so injection has to come
    // before any of them.
    void Construct(Journal& journal) {
        _journal = &journal;
        _journal->lines.push_back("construct " + _name);
    }
    void Initialize() override { _journal->lines.push_back("init " + _name); }
    void Tick() override { _journal->lines.push_back("tick " + _name); }
    void Dispose() override { _journal->lines.push_back("dispose " + _name); }

private:
    std::string _name;
    Journal* _journal = nullptr;
};

// Separate types with the same behaviour, because bindings and execution orders are keyed by type.
struct A : Recorder {
    A() : Recorder("A") {}
};
struct B : Recorder {
    B() : Recorder("B") {}
};
struct C : Recorder {
    C() : Recorder("C") {}
};
struct D : Recorder {
    D() : Recorder("D") {}
};
// A layer between Recorder and the two screens, so an execution order can be set on a shared base.
struct Screen : Recorder {
    using Recorder::Recorder;
};
struct MenuScreen : Screen {
    MenuScreen() : Screen("Menu") {}
};
struct PopupScreen : Screen {
    PopupScreen() : Screen("Popup") {}
};

// Returns the rest of each line that begins with the prefix, in journal order. rfind from position
// 0 can match only at the start. With "init " the line "init A" gives "A", so callers include the
// space.
std::vector<std::string> Filter(const Journal& journal, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& line : journal.lines)
        if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
    return found;
}

TEST(DiLifecycle, InitializeAndTickAscendByOrderKeepingBindingOrderAndDisposeReverses) {
    Journal journal;
    {
        Container container;
        container.Bind<Journal>().FromInstance(journal);
        container.BindInterfacesTo<A>();
        container.BindInterfacesTo<B>();
        container.BindInterfacesTo<C>();
        container.BindInterfacesTo<D>();
        // Types without an entry count as 0. The sorted order is C at -5, B and D at 0 in the
        // order they were bound, then A at 10.
        container.BindExecutionOrder<A>(10);
        container.BindExecutionOrder<C>(-5);

        container.Start();
        container.Tick();
        container.Tick();
        container.Dispose();
        EXPECT_THAT(Filter(journal, "init "), ElementsAre("C", "B", "D", "A"));
        EXPECT_THAT(Filter(journal, "tick "), ElementsAre("C", "B", "D", "A", "C", "B", "D", "A"));
        // The exact reverse of the order for initialising, including the tie: D goes before B.
        EXPECT_THAT(Filter(journal, "dispose "), ElementsAre("A", "D", "B", "C"));
    }
    // Dispose ran once: the destructor adds nothing.
    EXPECT_EQ(Filter(journal, "dispose ").size(), 4u);
}

TEST(DiLifecycle, ExecutionOrderOfABaseAppliesToDerivedImplsUnlessAMoreDerivedEntryExists) {
    Journal journal;
    Container container;
    container.Bind<Journal>().FromInstance(journal);
    container.BindInterfacesTo<MenuScreen>();
    container.BindInterfacesTo<A>();
    container.BindInterfacesTo<PopupScreen>();
    // MenuScreen has no entry and takes 5 from its base. PopupScreen has its own -1, which wins
    // over the 5, and A stays at 0, hence Popup, A, Menu.
    container.BindExecutionOrder<Screen>(5);
    container.BindExecutionOrder<PopupScreen>(-1);
    container.Start();
    EXPECT_THAT(Filter(journal, "init "), ElementsAre("Popup", "A", "Menu"));
}

TEST(DiLifecycle, ChildUsesItsParentsExecutionOrderWhenItHasNoneOfItsOwn) {
    Journal journal;
    Container parent;
    parent.Bind<Journal>().FromInstance(journal);
    // Set on the parent only. The child finds 3 for A there and nothing for B, so B runs first
    // although it was bound second.
    parent.BindExecutionOrder<A>(3);
    Container child(&parent);
    child.BindInterfacesTo<A>();
    child.BindInterfacesTo<B>();
    child.Start();
    EXPECT_THAT(Filter(journal, "init "), ElementsAre("B", "A"));
}

// A static counter outlives each container, so the test resets it before it counts.
struct Counted {
    static inline int made = 0;
    Counted() { ++made; }
};
struct NonLazyCounted {
    static inline int made = 0;
    NonLazyCounted() { ++made; }
};
// Bound only through its interface and without NonLazy, to show that the role alone has Start
// create it.
struct InterfaceOnly : engine::IInitializable {
    static inline int made = 0;
    InterfaceOnly() { ++made; }
    void Initialize() override {}
};

TEST(DiLifecycle, LazyBindingsAreMadeOnFirstResolveOthersAtStart) {
    Counted::made = NonLazyCounted::made = InterfaceOnly::made = 0;
    Container container;
    container.Bind<Counted>().AsSingle();
    container.Bind<NonLazyCounted>().AsSingle().NonLazy();
    container.BindInterfacesTo<InterfaceOnly>().AsSingle();
    // Binding creates nothing, whatever kind of binding it is.
    EXPECT_EQ(NonLazyCounted::made + InterfaceOnly::made + Counted::made, 0);

    container.Start();
    EXPECT_EQ(NonLazyCounted::made, 1);
    EXPECT_EQ(InterfaceOnly::made, 1);  // initialisable, so made without NonLazy
    EXPECT_EQ(Counted::made, 0);

    container.Resolve<Counted>();
    container.Resolve<Counted>();
    // The first Resolve created the object and the second reused it.
    EXPECT_EQ(Counted::made, 1);
}

TEST(DiLifecycle, PlainBindTakesNoPartInTheRolesEvenWhenNonLazyOrResolved) {
    Journal journal;
    {
        Container container;
        container.Bind<Journal>().FromInstance(journal);
        // A has all the roles, but Bind registers only the type. NonLazy has Start create it, and
        // then none of its role methods is called.
        container.Bind<A>().NonLazy();
        container.Bind<B>();
        container.BindInterfacesTo<C>();
        container.Start();
        // B is created here, after Start, so its construct line follows "init C" in the journal.
        container.Resolve<B>();
        container.Tick();
        container.Dispose();
    }
    // Only C, bound through its interfaces, is initialised, ticked and disposed.
    EXPECT_THAT(journal.lines,
                ElementsAre("construct A", "construct C", "init C", "construct B", "tick C", "dispose C"));
}

struct SceneObject {
    std::string name;
    Journal* journal = nullptr;
    void Construct(Journal& j) {
        journal = &j;
        j.lines.push_back("construct " + name);
    }
};

TEST(DiLifecycle, QueuedObjectsAreInjectedInQueueOrderBeforeAnyInitialize) {
    Journal journal;
    SceneObject first{"first"};
    auto second = std::make_shared<SceneObject>(SceneObject{"second"});
    // Watches the object without keeping it alive, as the shared pointer itself is moved into the
    // container below.
    std::weak_ptr<SceneObject> secondAlive = second;
    SceneObject boundOnly{"bound"};
    {
        Container container;
        container.Bind<Journal>().FromInstance(journal);
        container.Bind<SceneObject>().FromInstance(boundOnly);  // not queued: never injected
        container.BindInterfacesTo<A>();
        // Queued by reference, so the container does not own it and the object has to live until
        // Start has injected it.
        container.QueueForInject(first);
        container.QueueForInject(std::move(second));
        EXPECT_TRUE(journal.lines.empty());  // queued, not yet injected

        container.Start();
        // Three phases in turn: the bound object is created, the queue is injected in the order it
        // was filled, then Initialize runs. An Initialize may therefore rely on queued objects
        // being ready.
        EXPECT_THAT(journal.lines,
                    ElementsAre("construct A", "construct first", "construct second", "init A"));
        EXPECT_EQ(&container.Resolve<SceneObject>(), &boundOnly);
        // Resolving an instance that was supplied from outside does not inject it either.
        EXPECT_EQ(boundOnly.journal, nullptr);
        EXPECT_FALSE(secondAlive.expired());  // the container keeps a queued shared object

        SceneObject late{"late"};
        container.QueueForInject(late);  // after Start: injected at once
        EXPECT_EQ(late.journal, &journal);
    }
    // The container held the last reference, so the object ended with it.
    EXPECT_TRUE(secondAlive.expired());
}

// Counts objects that exist right now, which shows who destroyed what.
struct Owned {
    static inline int alive = 0;
    Owned() { ++alive; }
    ~Owned() { --alive; }
};

TEST(DiLifecycle, ContainerReleasesWhatItMadeButNotWhatItWasGiven) {
    Owned::alive = 0;
    Owned external;
    auto shared = std::make_shared<Owned>();
    std::weak_ptr<Owned> made;
    {
        Container container;
        container.Bind<Owned>();
        Container child(&container);
        // Passed by reference: the container hands it out but must not delete it.
        child.Bind<Owned>().FromInstance(external);
        Container grandchild(&child);
        // The deleter does nothing, since the object belongs to the variable shared; letting go of
        // this pointer must not destroy it.
        grandchild.Bind<Owned>().FromMethod(
            [&](Container&) { return std::shared_ptr<Owned>(shared.get(), [](Owned*) {}); });
        // Stored as a weak pointer, so the container's own reference is the only one left.
        made = container.ResolveShared<Owned>();
        EXPECT_EQ(&child.Resolve<Owned>(), &external);
        EXPECT_EQ(&grandchild.Resolve<Owned>(), shared.get());
        // external, shared and the one object the outer container made; the child and grandchild
        // added none.
        EXPECT_EQ(Owned::alive, 3);
        container.Dispose();
        // Dispose already releases the created object, before the container's destructor runs.
        EXPECT_TRUE(made.expired());
    }
    // The two objects that were supplied from outside are still alive.
    EXPECT_EQ(Owned::alive, 2);
}

TEST(DiLifecycle, DestructorDisposesOnlyWhenStartRanAndDisposeDidNot) {
    Journal journal;
    {
        Container started;
        started.Bind<Journal>().FromInstance(journal);
        started.BindInterfacesTo<A>();
        started.Start();
    }
    {
        Container neverStarted;
        neverStarted.Bind<Journal>().FromInstance(journal);
        neverStarted.BindInterfacesTo<B>();
        // Resolving without Start does not count as starting, so the destructor calls no Dispose
        // here.
        neverStarted.Resolve<Journal>();
    }
    EXPECT_THAT(Filter(journal, "dispose "), ElementsAre("A"));
}

struct FailingDispose : engine::IDisposable {
    void Dispose() override { throw std::runtime_error("disk full"); }
};

TEST(DiLifecycle, AFailingDisposeDoesNotStopTheOthersAndIsReportedByName) {
    Journal journal;
    Container container;
    container.Bind<Journal>().FromInstance(journal);
    container.BindInterfacesTo<A>();
    // NonLazy makes sure that Start creates the object, so there is one whose Dispose can fail.
    container.BindInterfacesTo<FailingDispose>().NonLazy();
    container.BindInterfacesTo<B>();
    container.Start();
    try {
        container.Dispose();
        FAIL() << "Dispose should report the failure";
    } catch (const DiError& error) {
        EXPECT_THAT(error.what(), HasSubstr("'di_lifecycle::FailingDispose'"));
        EXPECT_THAT(error.what(), HasSubstr("disk full"));
    }
    // Disposal runs backwards: B, the failing object, then A. That A is present shows the loop
    // went on after the exception.
    EXPECT_THAT(Filter(journal, "dispose "), ElementsAre("B", "A"));
    // The container counts as disposed even though the call ended in an exception.
    EXPECT_TRUE(container.IsDisposed());
}

TEST(DiLifecycle, DestructorReportsAFailingDisposeToTheLog) {
    auto sink = std::make_shared<engine::MemoryLogSink>();
    engine::Log log;
    log.AddSink(sink);
    {
        Container parent;
        // Only the parent gets a log; the child has none of its own and reports through its
        // parent.
        parent.SetLog(&log);
        Container child(&parent);
        child.BindInterfacesTo<FailingDispose>().NonLazy();
        // The child leaves scope at the end of this block without a Dispose call, so its
        // destructor does the disposing. The failure goes to the log and not to the caller.
        child.Start();
    }
    EXPECT_EQ(sink->Find(engine::LogLevel::Exception, "disk full").size(), 1u);
}

TEST(DiLifecycle, ChildNeverStartsTicksOrDisposesItsParentsObjects) {
    Journal journal;
    {
        Container parent;
        parent.Bind<Journal>().FromInstance(journal);
        parent.BindInterfacesTo<A>();
        {
            Container child(&parent);
            // B takes its Journal from the parent, so the child can look upwards without running
            // the parent's objects.
            child.BindInterfacesTo<B>();
            child.Start();
            child.Tick();
            child.Dispose();
        }
        // A has no construct line yet: starting the child does not start the parent.
        EXPECT_THAT(journal.lines, ElementsAre("construct B", "init B", "tick B", "dispose B"));
        journal.lines.clear();
        parent.Start();
        parent.Dispose();
    }
    // The parent's own cycle is complete and untouched by the child's disposal.
    EXPECT_THAT(journal.lines, ElementsAre("construct A", "init A", "dispose A"));
}

TEST(DiLifecycle, EveryUseAfterDisposeThrowsAndASecondDisposeDoesNothing) {
    Container container;
    container.Bind<Journal>();
    container.Start();
    container.Dispose();
    // Must return without throwing, unlike the calls listed below.
    container.Dispose();

    struct Case {
        const char* name;
        std::function<void()> use;
    };
    // An ordinary object from outside, so that the state of the container is the only thing wrong
    // with Inject and QueueForInject.
    Journal journal;
    const std::vector<Case> cases = {
        {"Resolve", [&] { container.Resolve<Journal>(); }},
        {"TryResolve", [&] { container.TryResolve<Owned>(); }},
        {"HasBinding", [&] { container.HasBinding<Journal>(); }},
        {"Bind", [&] { container.Bind<Owned>(); }},
        {"Inject", [&] { container.Inject(journal); }},
        {"QueueForInject", [&] { container.QueueForInject(journal); }},
        {"Start", [&] { container.Start(); }},
        {"Tick", [&] { container.Tick(); }},
    };
    // Checking for "disposed" in the text rules out a DiError for another reason, such as Owned
    // having no binding.
    for (const auto& c : cases) {
        try {
            c.use();
            ADD_FAILURE() << c.name << " after Dispose did not throw";
        } catch (const DiError& error) {
            EXPECT_THAT(error.what(), HasSubstr("disposed")) << c.name;
        }
    }
}

TEST(DiLifecycle, StartTwiceTickBeforeStartAndBindAfterStartThrow) {
    Container container;
    EXPECT_THROW(container.Tick(), DiError);
    // A container with no bindings can be started.
    container.Start();
    EXPECT_THROW(container.Start(), DiError);
    // Bindings are closed once Start has run; the error has to name the type and the reason.
    try {
        container.Bind<Journal>();
        FAIL() << "binding after Start should throw";
    } catch (const DiError& error) {
        EXPECT_THAT(error.what(), HasSubstr("'di_lifecycle::Journal'"));
        EXPECT_THAT(error.what(), HasSubstr("after Start"));
    }
}

// Disposing from inside a tick must not touch objects that Dispose released.
struct Quitter : engine::ITickable {
    Container* container = nullptr;
    void Construct(Container& c) { container = &c; }
    // Ends the container in the middle of its own loop over the tickable objects.
    void Tick() override { container->Dispose(); }
};

TEST(DiLifecycle, DisposeDuringTickStopsTheTick) {
    Journal journal;
    Container container;
    container.Bind<Journal>().FromInstance(journal);
    // Bound before A with the same execution order, so it ticks first and A would be next.
    container.BindInterfacesTo<Quitter>();
    container.BindInterfacesTo<A>();
    container.Start();
    container.Tick();
    EXPECT_TRUE(container.IsDisposed());
    // A's turn never comes, because the loop stops once the container is disposed.
    EXPECT_TRUE(Filter(journal, "tick ").empty());
    // A was still disposed, exactly once, by the call made from inside the tick.
    EXPECT_THAT(Filter(journal, "dispose "), ElementsAre("A"));
}

}  // namespace di_lifecycle
