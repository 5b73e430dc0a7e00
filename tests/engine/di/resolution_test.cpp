/*
 * Checks which object a dependency injection container hands out for a type: its own instance, a
 * parent's, or an error. The tests bind types and then compare addresses, names and binding
 * queries. Comparing addresses shows that an instance is shared and that the pointer was adjusted
 * to the right base class, which a name alone would not. A child container takes its parent by
 * pointer, so the parent is declared first and outlives it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/di/Container.h"

namespace di_resolution {

using engine::Container;
using engine::DiError;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

struct IAudio {
    virtual ~IAudio() = default;
    virtual std::string Name() const = 0;
};
struct IVolume {
    virtual ~IVolume() = default;
    virtual int Volume() const = 0;
};
// Padding before the interfaces puts them at non-zero offsets, so a wrong cast shows.
struct Padding {
    virtual ~Padding() = default;
    long long pad[4] = {};
};
// Padding comes first, so IAudio and IVolume lie at different offsets within the object. An
// address stored without its type and read back as the wrong base would reach the wrong vtable.
struct AudioService : Padding, IAudio, IVolume {
    std::string Name() const override { return "audio"; }
    int Volume() const override { return 7; }
};
struct QuietAudio : IAudio {
    std::string Name() const override { return "quiet"; }
};

TEST(DiResolution, OneBindingGivesOneInstanceToEveryContractAndEveryResolve) {
    Container container;
    container.BindInterfacesAndSelfTo<AudioService, IAudio, IVolume>().AsSingle();

    AudioService& service = container.Resolve<AudioService>();
    EXPECT_EQ(&container.Resolve<AudioService>(), &service);
    // The static_cast gives the address of the IAudio part of the same object, which is what the
    // container has to return for that contract.
    EXPECT_EQ(&container.Resolve<IAudio>(), static_cast<IAudio*>(&service));
    EXPECT_EQ(&container.Resolve<IVolume>(), static_cast<IVolume*>(&service));
    EXPECT_EQ(container.ResolveShared<IVolume>().get(), static_cast<IVolume*>(&service));
    EXPECT_EQ(container.TryResolve<IAudio>(), static_cast<IAudio*>(&service));
    EXPECT_EQ(container.Resolve<IAudio>().Name(), "audio");
    EXPECT_EQ(container.Resolve<IVolume>().Volume(), 7);
}

TEST(DiResolution, BindInterfacesToDoesNotBindTheImplItself) {
    Container container;
    container.BindInterfacesTo<AudioService, IAudio>();
    EXPECT_TRUE(container.HasBinding<IAudio>());
    EXPECT_FALSE(container.HasBinding<AudioService>());
    EXPECT_FALSE(container.HasBinding<IVolume>());
    EXPECT_EQ(container.TryResolve<AudioService>(), nullptr);
}

TEST(DiResolution, BindToNamesTheImplementation) {
    Container container;
    container.Bind<IAudio>().To<QuietAudio>().AsSingle();
    EXPECT_EQ(container.Resolve<IAudio>().Name(), "quiet");
    EXPECT_FALSE(container.HasBinding<QuietAudio>());
}

TEST(DiResolution, InstancesAndMethodsAreUsedAsGiven) {
    // Declared before the container, which is handed this object by reference and so must not
    // outlive it.
    AudioService external;
    auto shared = std::make_shared<QuietAudio>();
    int calls = 0;
    Container* seen = nullptr;

    Container container;
    container.Bind<AudioService>().FromInstance(external);
    container.Bind<IAudio>().FromInstance(shared);
    container.Bind<IVolume>().To<AudioService>().FromMethod([&](Container& c) {
        ++calls;
        seen = &c;
        return std::make_shared<AudioService>();
    });
    EXPECT_EQ(&container.Resolve<AudioService>(), &external);
    EXPECT_EQ(container.ResolveShared<IAudio>(), shared);
    // Both resolves give one object and the lambda runs once, although this binding has no
    // AsSingle.
    EXPECT_EQ(&container.Resolve<IVolume>(), &container.Resolve<IVolume>());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, &container);
}

// The pointer stays null until the container calls Construct with a resolved argument, so it shows
// which container supplied the audio.
struct Mixer {
    IAudio* audio = nullptr;
    void Construct(IAudio& a) { audio = &a; }
};

TEST(DiResolution, ChildFallsBackToItsParentAndMayShadowIt) {
    Container parent;
    parent.BindInterfacesTo<AudioService, IAudio, IVolume>();
    parent.Bind<Mixer>();
    Container child(&parent);
    child.Bind<IAudio>().To<QuietAudio>();

    EXPECT_EQ(child.Resolve<IAudio>().Name(), "quiet");
    EXPECT_EQ(parent.Resolve<IAudio>().Name(), "audio");
    // The child has no IVolume binding of its own, so both calls end at the parent's one instance.
    EXPECT_EQ(&child.Resolve<IVolume>(), &parent.Resolve<IVolume>());
    // A parent's binding is made in the parent: the child's shadowing binding does not leak into it.
    EXPECT_EQ(child.Resolve<Mixer>().audio->Name(), "audio");
    EXPECT_TRUE(child.HasBinding<IVolume>());
    EXPECT_FALSE(parent.HasBinding<QuietAudio>());
}

struct IGameStateEntity {
    virtual ~IGameStateEntity() = default;
    virtual std::string Name() const = 0;
};
struct BootstrapState : IGameStateEntity {
    std::string Name() const override { return "bootstrap"; }
};
struct MenuState : IGameStateEntity {
    std::string Name() const override { return "menu"; }
};

TEST(DiResolution, AnInterfaceListedByManyBindingsIsReachedThroughResolveAll) {
    Container parent;
    parent.BindInterfacesAndSelfTo<BootstrapState, IGameStateEntity>();
    Container child(&parent);
    child.BindInterfacesAndSelfTo<MenuState, IGameStateEntity>();
    child.BindInterfacesAndSelfTo<BootstrapState, IGameStateEntity>();

    std::vector<std::string> names;
    for (IGameStateEntity* state : child.ResolveAll<IGameStateEntity>()) names.push_back(state->Name());
    // The child's MenuState leads although the parent's binding was made earlier. BootstrapState
    // is bound in both containers and appears twice, so entries are not merged by type.
    EXPECT_EQ(names, (std::vector<std::string>{"menu", "bootstrap", "bootstrap"}));
    EXPECT_EQ(child.ResolveAll<IGameStateEntity>()[0], &child.Resolve<MenuState>());
    EXPECT_TRUE(child.ResolveAll<QuietAudio>().empty());

    try {
        // The message counts 2 bindings, not the 3 entries of ResolveAll: the parent's binding
        // plays no part once the child has its own.
        child.Resolve<IGameStateEntity>();
        FAIL() << "an interface with two bindings here is ambiguous";
    } catch (const DiError& error) {
        EXPECT_THAT(error.what(), HasSubstr("'di_resolution::IGameStateEntity' has 2 bindings"));
        EXPECT_THAT(error.what(), HasSubstr("'di_resolution::MenuState', 'di_resolution::BootstrapState'"));
    }
    EXPECT_EQ(parent.Resolve<IGameStateEntity>().Name(), "bootstrap");  // one binding there
}

TEST(DiResolution, TheContainerResolvesItself) {
    Container parent;
    Container child(&parent);
    // No binding was made here, and the child gives itself rather than its parent.
    EXPECT_EQ(&child.Resolve<Container>(), &child);
    EXPECT_TRUE(child.HasBinding<Container>());
}

}  // namespace di_resolution
