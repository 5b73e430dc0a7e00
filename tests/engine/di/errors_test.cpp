/*
 * Checks the text of the errors that the dependency container throws, since that text is what
 * leads a user to the bad binding. The tests run a faulty setup through ErrorOf and compare the
 * message: unbound types, dependency cycles, contracts bound twice, bindings without a usable
 * source and clashing execution orders. Several also check that a refused or failed call leaves
 * the container as it was. The small types at the top of each group exist to give one particular
 * shape of dependency.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"

namespace di_errors {

using engine::Container;
using engine::DiError;
using engine::InjectConstructor;
using ::testing::HasSubstr;

// Runs the action and returns the DiError text, or fails the test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DiError& error) {
        return error.what();
    }
    // Reached only when the action returns normally; an exception other than DiError passes
    // through to the test.
    ADD_FAILURE() << "expected a DiError";
    return {};
}

// Left unbound at first, so that whatever depends on it fails to resolve.
struct ISaveLoadService {
    virtual ~ISaveLoadService() = default;
};
// Asks for the service through Construct, which the container calls on an object that already
// exists.
struct LoadProgressState {
    void Construct(ISaveLoadService&) {}
};
// Asks for it through the constructor instead; the alias lists the argument types for the
// container.
struct ProgressScreen {
    using Inject = InjectConstructor<ISaveLoadService*>;
    explicit ProgressScreen(ISaveLoadService*) {}
};
// Depends on the service only indirectly, which gives the message a chain of two objects to show.
struct Game {
    void Construct(const std::shared_ptr<LoadProgressState>&) {}
};

TEST(DiErrors, AnUnboundTypeIsNamedWithWhoAskedForIt) {
    Container container;
    container.Bind<LoadProgressState>();
    container.Bind<ProgressScreen>();
    container.Bind<Game>();

    // Nothing was being created when this was asked for, so the requester is given as 'Resolve'.
    EXPECT_EQ(ErrorOf([&] { container.Resolve<ISaveLoadService>(); }),
              "No binding for 'di_errors::ISaveLoadService' (required by 'Resolve')");
    EXPECT_EQ(ErrorOf([&] { container.Resolve<LoadProgressState>(); }),
              "No binding for 'di_errors::ISaveLoadService' (required by 'di_errors::LoadProgressState')");
    EXPECT_EQ(ErrorOf([&] { container.Resolve<ProgressScreen>(); }),
              "No binding for 'di_errors::ISaveLoadService' (required by 'di_errors::ProgressScreen')");
    // The creation path is added here because two objects were under way. With LoadProgressState
    // alone, as above, the requester already says it all.
    EXPECT_EQ(ErrorOf([&] { container.Resolve<Game>(); }),
              "No binding for 'di_errors::ISaveLoadService' (required by 'di_errors::LoadProgressState'; "
              "creating di_errors::Game -> di_errors::LoadProgressState)");
    // The container did not make this object, yet the error still names its type as the requester.
    LoadProgressState queued;
    EXPECT_THAT(ErrorOf([&] { container.Inject(queued); }),
                HasSubstr("(required by 'di_errors::LoadProgressState')"));

    // Nothing was half-made: binding the missing service makes everything resolvable.
    container.Bind<ISaveLoadService>().FromInstance(std::make_shared<ISaveLoadService>());
    // Would fail if one of the errors above had left a binding marked as still being created.
    EXPECT_NO_THROW(container.Resolve<Game>());
}

// Declared ahead because CtorA names CtorB in its alias and constructor, while CtorB needs CtorA
// in turn.
struct CtorB;
struct CtorA {
    using Inject = InjectConstructor<CtorB&>;
    explicit CtorA(CtorB&) {}
};
struct CtorB {
    using Inject = InjectConstructor<CtorA&>;
    explicit CtorB(CtorA&) {}
};
struct IMethodB {
    virtual ~IMethodB() = default;
};
// Here the loop runs through Construct, so both objects can be built and the cycle shows up only
// while they are injected.
struct MethodA {
    void Construct(IMethodB&) {}
};
// Reached through the interface IMethodB, but the expected path shows this implementation type.
struct MethodB : IMethodB {
    void Construct(MethodA&) {}
};
// Leads into the cycle without being part of it, so it must not appear in the message.
struct Top {
    void Construct(MethodA&) {}
};
// The shortest possible cycle: a type that asks for itself.
struct Narcissus {
    void Construct(Narcissus&) {}
};

TEST(DiErrors, ADependencyCycleIsNamedInFull) {
    // Binding these types succeeds; the cycle is found when one of them is resolved.
    Container container;
    container.Bind<CtorA>();
    container.Bind<CtorB>();
    container.Bind<MethodA>();
    container.Bind<IMethodB>().To<MethodB>();
    container.Bind<Top>();
    container.Bind<Narcissus>();

    // The message is compared as a whole, so the path must have the right start, order and closing
    // repeat.
    struct Case {
        std::function<void()> resolve;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[&] { container.Resolve<CtorA>(); },
         "Dependency cycle: di_errors::CtorA -> di_errors::CtorB -> di_errors::CtorA"},
        {[&] { container.Resolve<MethodA>(); },
         "Dependency cycle: di_errors::MethodA -> di_errors::MethodB -> di_errors::MethodA"},
        // The path starts where the cycle does, not at the first object asked for.
        {[&] { container.Resolve<Top>(); },
         "Dependency cycle: di_errors::MethodA -> di_errors::MethodB -> di_errors::MethodA"},
        {[&] { container.Resolve<Narcissus>(); },
         "Dependency cycle: di_errors::Narcissus -> di_errors::Narcissus"},
    };
    for (int round = 0; round < 2; ++round) {  // a failed creation leaves no binding stuck half-made
        for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.resolve), c.message);
    }
}

struct IScreen {
    virtual ~IScreen() = default;
};
struct Overlay : IScreen {};
struct Popup : IScreen {};
struct Other {};

TEST(DiErrors, BindingAContractTwiceInOneContainerThrowsNamingIt) {
    // The first step prepares a fresh container and the second must be refused with an error
    // naming the contract.
    struct Case {
        const char* what;
        std::function<void(Container&)> first;
        std::function<void(Container&)> second;
        std::string contract;
    };
    // In the "listed twice" case the first step binds nothing: the clash is inside one call, where
    // Overlay is both the type itself and a listed interface.
    const std::vector<Case> cases = {
        {"Bind twice", [](Container& c) { c.Bind<Other>(); }, [](Container& c) { c.Bind<Other>(); },
         "di_errors::Other"},
        {"Bind then interface", [](Container& c) { c.Bind<IScreen>().To<Overlay>(); },
         [](Container& c) { c.BindInterfacesTo<Popup, IScreen>(); }, "di_errors::IScreen"},
        {"interface then Bind", [](Container& c) { c.BindInterfacesTo<Popup, IScreen>(); },
         [](Container& c) { c.Bind<IScreen>().To<Overlay>(); }, "di_errors::IScreen"},
        {"self twice", [](Container& c) { c.BindInterfacesAndSelfTo<Overlay>(); },
         [](Container& c) { c.BindInterfacesAndSelfTo<Overlay, IScreen>(); }, "di_errors::Overlay"},
        {"listed twice", [](Container&) {},
         [](Container& c) { c.BindInterfacesAndSelfTo<Overlay, Overlay>(); }, "di_errors::Overlay"},
    };
    for (const auto& c : cases) {
        Container container;
        c.first(container);
        // Remembered because the second step may name IScreen beside the contract that clashes. In
        // "self twice" IScreen is new and Overlay is not, so the whole call must be refused and
        // IScreen must stay unbound.
        bool hadScreen = container.HasBinding<IScreen>();
        EXPECT_THAT(ErrorOf([&] { c.second(container); }), HasSubstr("'" + c.contract + "'")) << c.what;
        EXPECT_EQ(container.HasBinding<IScreen>(), hadScreen)
            << c.what << ": a refused binding left a contract";
    }

    // A child may shadow its parent.
    Container parent;
    parent.Bind<Other>();
    Container child(&parent);
    // Lookup tables are separate for each container, so the same contract is a duplicate only
    // within one of them.
    EXPECT_NO_THROW(child.Bind<Other>());
}

// The pure virtual Show means the container cannot create the type itself, and the binding names
// no other source.
struct IAbstractScreen {
    virtual ~IAbstractScreen() = default;
    virtual void Show() = 0;
};
// Has neither a default constructor nor an Inject alias, so the container has no way to call its
// constructor.
struct NeedsArgument {
    explicit NeedsArgument(int) {}
};

TEST(DiErrors, ABindingWithoutASourceIsRefusedAtStartAndOnResolve) {
    {
        Container container;
        container.Bind<IAbstractScreen>();
        // Start reports the binding although nobody has asked for the type yet.
        EXPECT_THAT(
            ErrorOf([&] { container.Start(); }),
            HasSubstr("Binding of 'di_errors::IAbstractScreen' has no source: 'di_errors::IAbstractScreen' "
                      "is abstract"));
        // The same fault is reported again on Resolve, after the failed Start.
        EXPECT_THAT(ErrorOf([&] { container.Resolve<IAbstractScreen>(); }),
                    HasSubstr("'di_errors::IAbstractScreen' is abstract"));
    }
    Container container;
    container.Bind<NeedsArgument>();
    EXPECT_THAT(ErrorOf([&] { container.Resolve<NeedsArgument>(); }),
                HasSubstr("'di_errors::NeedsArgument' has no default constructor"));
}

TEST(DiErrors, BadSourcesAreRefusedByName) {
    Container container;
    // A null instance is refused by FromInstance itself, without waiting for a Resolve.
    EXPECT_THAT(ErrorOf([&] { container.Bind<Other>().FromInstance(std::shared_ptr<Other>()); }),
                HasSubstr("'di_errors::Other' got a null pointer"));
    EXPECT_THAT(ErrorOf([&] { container.Bind<IScreen>().FromMethod(nullptr); }),
                HasSubstr("'di_errors::IScreen' got an empty function"));
    // Whether the function returns null is known only once it is called, so this binding is
    // accepted and the error comes from Resolve.
    container.Bind<Overlay>().FromMethod([](Container&) { return std::shared_ptr<Overlay>(); });
    EXPECT_THAT(ErrorOf([&] { container.Resolve<Overlay>(); }),
                HasSubstr("FromMethod for 'di_errors::Overlay' returned null"));
    // The instance is already the source when FromMethod is chained on, and a binding takes just
    // one.
    EXPECT_THAT(
        ErrorOf([&] {
            container.Bind<Popup>().FromInstance(std::make_shared<Popup>()).FromMethod([](Container&) {
                return std::make_shared<Popup>();
            });
        }),
        HasSubstr("already has a source"));
}

// Gives Both a lifecycle role, so that its place in the order matters at Start.
struct Left : engine::IInitializable {
    void Initialize() override {}
};
struct Right {};
struct Both : Left, Right {};

TEST(DiErrors, ExecutionOrderSetTwiceOrAmbiguouslyThrows) {
    Container container;
    container.BindExecutionOrder<Left>(1);
    // The second value is refused instead of replacing the first, so the order stays 1, as the
    // message further down shows.
    EXPECT_THAT(ErrorOf([&] { container.BindExecutionOrder<Left>(2); }),
                HasSubstr("'di_errors::Left' is already set"));
    container.BindExecutionOrder<Right>(2);
    container.BindInterfacesTo<Both>();
    // Both derives from Left and Right, and neither of those derives from the other, so no entry
    // is the more specific one to pick between 1 and 2.
    EXPECT_THAT(ErrorOf([&] { container.Start(); }),
                HasSubstr("Execution order of 'di_errors::Both' is ambiguous: 'di_errors::Left' (1), "
                          "'di_errors::Right' (2)"));
    // Dispose still disposes, and reports the same fault.
    EXPECT_THAT(ErrorOf([&] { container.Dispose(); }), HasSubstr("ambiguous"));
}

template <typename T>
struct Box {};

TEST(DiErrors, TypeNamesAreDemangled) {
    EXPECT_EQ(engine::TypeName<Box<int>>(), "di_errors::Box<int>");
    // Text that cannot be demangled comes back unchanged.
    EXPECT_EQ(engine::DemangleTypeName("not a mangled name"), "not a mangled name");
}

}  // namespace di_errors
