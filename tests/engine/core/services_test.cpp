/*
 * Checks the engine's service registry, which holds at most one object per type. Services are
 * added either through AddProjectService, which also makes the object in the project scene, or by
 * registering an existing component together with its lifetime. An entry disappears with its
 * component, after which the type can be registered again, and each engine keeps its own registry.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TestSupport.h"

namespace engine::test {
namespace {

using ::testing::HasSubstr;

class Clock : public Component {
public:
    // The value marks which instance a lookup returned.
    explicit Clock(int value = 0) : id(value) {}
    int id;
};
class Other : public Component {};

// The message of what `f` throws as std::logic_error; empty when it throws nothing.
template <typename F>
std::string LogicError(F&& f) {
    // Other exception types are not caught and leave the helper, so a wrong type is not mistaken
    // for the expected error.
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return {};
}

TEST(Services, KeyedByTypeWithErrorsNamingTheType) {
    Engine engine{QuietConfig()};
    EXPECT_EQ(engine.Services().Find<Clock>(), nullptr);
    EXPECT_THAT(LogicError([&] { engine.Services().Get<Clock>(); }),
                HasSubstr("has no service of type engine::test::(anonymous namespace)::Clock"));

    // The 7 goes on to the constructor of Clock, while the string names the new object.
    Clock& clock = engine.AddProjectService<Clock>("Clock", 7);
    EXPECT_EQ(engine.Services().Find<Clock>(), &clock);
    EXPECT_EQ(&engine.Services().Get<Clock>(), &clock);
    EXPECT_EQ(clock.gameObject().Name(), "Clock");
    EXPECT_EQ(&clock.scene(), &engine.ProjectScene());
    EXPECT_EQ(engine.Services().Find<Other>(), nullptr) << "another type is another key";

    Clock& stray = engine.ProjectScene().CreateObject("Stray").AddComponent<Clock>(8);
    // The type is the key, so a different Clock is refused while the first is registered.
    EXPECT_THAT(LogicError([&] { engine.Services().Add<Clock>(stray, stray.Lifetime()); }),
                HasSubstr("already has a service of type engine::test::(anonymous namespace)::Clock"));
    // Counted after Stray was added, so only the refused call below could change it.
    const std::size_t objects = engine.ProjectScene().RootCount();
    EXPECT_FALSE(LogicError([&] { engine.AddProjectService<Clock>("Second"); }).empty());
    EXPECT_EQ(engine.ProjectScene().RootCount(), objects) << "nothing is made for a refused service";
    // The refused service would have had id 0 and the stray one 8; 7 shows that the first is still
    // in place.
    EXPECT_EQ(engine.Services().Get<Clock>().id, 7);
}

TEST(Services, AServiceDropsOutWhenItIsDestroyedAndCanBeReplaced) {
    Engine engine{QuietConfig()};
    Clock& first = engine.AddProjectService<Clock>("Clock", 1);
    engine.Destroy(first.gameObject());
    // The destroy has taken effect once this frame is over, and the entry goes with the component.
    engine.Frame(0.02f);
    EXPECT_EQ(engine.Services().Find<Clock>(), nullptr);

    Scene& scene = LoadEmptyScene(engine);
    Clock& second = scene.CreateObject("Scene clock").AddComponent<Clock>(2);
    // Registering under the component's lifetime is what removes the entry when the scene is
    // unloaded below.
    engine.Services().Add<Clock>(second, second.Lifetime());
    EXPECT_EQ(engine.Services().Get<Clock>().id, 2);
    LoadEmptyScene(engine, "Next");  // unloads the scene and its clock
    EXPECT_EQ(engine.Services().Find<Clock>(), nullptr);
}

TEST(Services, EnginesSideBySideHaveTheirOwn) {
    Engine one{QuietConfig()};
    Engine two{QuietConfig()};
    Clock& a = one.AddProjectService<Clock>("Clock", 1);
    EXPECT_EQ(two.Services().Find<Clock>(), nullptr);
    Clock& b = two.AddProjectService<Clock>("Clock", 2);
    EXPECT_EQ(&one.Services().Get<Clock>(), &a);
    EXPECT_EQ(&two.Services().Get<Clock>(), &b);
}

}  // namespace
}  // namespace engine::test
