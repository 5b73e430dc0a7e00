/*
 * Checks scene loading, lookup of components by type and the object hierarchy. The fixture
 * registers two working scenes and one whose builder throws, then the tests load them at once or
 * through an async operation that moves forward with Frame. Recorder components write to a shared
 * journal, which shows when the old scene is torn down and the new one comes up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// An empty component to search for by type, kept apart from the Recorder that the scene builders
// add.
class Marker : public Component {};

class Scenes : public ::testing::Test {
protected:
    // The builders are only stored here and run when their scene is loaded, so builtA counts loads
    // of A, not registrations.
    Scenes() {
        engine.Scenes().Register("A", [this](Scene& s) {
            ++builtA;
            s.CreateObject("RootA").AddComponent<Recorder>(journal, "a");
        });
        engine.Scenes().Register(
            "B", [this](Scene& s) { s.CreateObject("RootB").AddComponent<Recorder>(journal, "b"); });
        // Creates an object before it throws, so that a failed load has something to take out
        // again.
        engine.Scenes().Register("Broken", [](Scene& s) {
            s.CreateObject("Half");
            throw std::runtime_error("content missing");
        });
        engine.Scenes().SetBuildList({"A", "B"});
    }
    Engine engine{QuietConfig()};
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
    int builtA = 0;
};

TEST_F(Scenes, AsyncLoadSpreadsOverFramesAndReplacesTheOldScene) {
    engine.Scenes().LoadScene("A");
    engine.ProjectScene().CreateObject("Keeper").AddComponent<Marker>();
    auto op = engine.Scenes().LoadSceneAsync("B");
    // Nothing happens before the next Frame: progress is 0 and A is still the active scene.
    EXPECT_FLOAT_EQ(op->Progress(), 0);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "A");

    engine.Frame(0.016f);  // replaced and built
    EXPECT_FALSE(op->IsDone());
    EXPECT_GT(op->Progress(), 0);
    EXPECT_LT(op->Progress(), 1);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "B");
    // A superset match: other journal lines are allowed and the order of these two is not checked.
    EXPECT_THAT(*journal, ::testing::IsSupersetOf({"a.OnDestroy", "b.Awake"}));

    engine.Frame(0.016f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1);
    // Only B is counted, although the project scene with Keeper is alive too.
    ASSERT_EQ(engine.Scenes().LoadedScenes().size(), 1u);
    EXPECT_NE(engine.FindObjectOfType<Marker>(), nullptr) << "the project scene survives single loads";
}

TEST_F(Scenes, ReloadingTheActiveSceneBuildsItAgain) {
    engine.Scenes().LoadScene("A");
    auto op = engine.Scenes().LoadSceneAsync("A");
    engine.Frame(0.016f);
    engine.Frame(0.016f);
    EXPECT_TRUE(op->IsDone());
    // One build comes from LoadScene and one from the async reload, even though the name is the
    // same.
    EXPECT_EQ(builtA, 2);
    // A single Recorder remains, so the first copy of the scene went away instead of staying
    // beside the second.
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(Scenes, LoadByBuildIndexAndItsErrors) {
    EXPECT_EQ(engine.Scenes().ScenePathByBuildIndex(1), "B");
    EXPECT_THROW(engine.Scenes().ScenePathByBuildIndex(2), std::out_of_range);
    auto op = engine.Scenes().LoadSceneAsync(1);
    engine.Frame(0.016f);
    EXPECT_EQ(engine.Scenes().ActiveScene()->BuildIndex(), 1);
    // The build list has indices 0 and 1. For 7 the async call does not throw; it returns an
    // operation that is already done and carries the error.
    auto bad = engine.Scenes().LoadSceneAsync(7);
    EXPECT_TRUE(bad->IsDone());
    EXPECT_TRUE(bad->Error());
}

TEST_F(Scenes, UnknownOrFailingScenesReportTheirError) {
    auto sink = std::make_shared<MemoryLogSink>();
    engine.GetLog().AddSink(sink);
    auto unknown = engine.Scenes().LoadSceneAsync("Nowhere");
    EXPECT_TRUE(unknown->IsDone());
    ASSERT_TRUE(unknown->Error());
    EXPECT_THAT(DescribeException(unknown->Error()), ::testing::HasSubstr("'Nowhere'"));

    engine.Scenes().LoadScene("A");
    auto broken = engine.Scenes().LoadSceneAsync("Broken");
    // One frame is enough here, because the operation ends as soon as the builder throws.
    engine.Frame(0.016f);
    EXPECT_TRUE(broken->IsDone());
    EXPECT_THAT(DescribeException(broken->Error()), ::testing::HasSubstr("content missing"));
    // Scene A was already replaced by then and is not brought back, so no scene is left loaded.
    EXPECT_TRUE(engine.Scenes().LoadedScenes().empty()) << "a half-built scene is taken out";
    EXPECT_TRUE(sink->Contains("Scene 'Broken' failed to load"));
    // The direct load has no operation to hold the error, so the exception reaches the caller.
    EXPECT_THROW(engine.Scenes().LoadScene("Broken"), std::runtime_error);
}

TEST_F(Scenes, FindObjectOfTypeHonoursActiveFlagAndOrder) {
    Scene& s = engine.Scenes().LoadScene("B");
    auto& hidden = s.CreateObject("Hidden");
    auto& first = hidden.AddComponent<Marker>();
    hidden.SetActive(false);
    auto& second = s.CreateObject("Shown").AddComponent<Marker>();
    // By default the search skips objects that are inactive, so the older Marker on Hidden is
    // passed over.
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), &second);
    // With true inactive objects count as well, and Hidden comes first because it was created
    // first.
    EXPECT_EQ(engine.FindObjectOfType<Marker>(true), &first);
    EXPECT_EQ(engine.FindObjectsOfType<Marker>(true).size(), 2u);
}

TEST_F(Scenes, HierarchyPathsAndSiblingOrder) {
    Scene& s = engine.Scenes().LoadScene("B");
    auto& panel = s.CreateObject("Panel");
    auto& a = panel.CreateChild("A");
    auto& b = panel.CreateChild("B");
    a.CreateChild("Label");
    EXPECT_EQ(s.Find("Panel/A/Label"), &a.Child(0));
    EXPECT_EQ(s.Find("Panel/C"), nullptr);
    b.SetAsFirstSibling();
    EXPECT_EQ(&panel.Child(0), &b);
    EXPECT_EQ(a.SiblingIndex(), 1u);
    // Moves b from panel to a, which leaves panel with a as its only child.
    b.SetParent(&a);
    EXPECT_EQ(panel.ChildCount(), 1u);
    EXPECT_EQ(b.Parent(), &a);
    // b now sits below a, so putting a under b would close a loop.
    EXPECT_THROW(a.SetParent(&b), std::logic_error);
    a.SetActive(false);
    // The flag of b itself was not touched; it is inactive through its parent a.
    EXPECT_FALSE(b.ActiveInHierarchy());
}

}  // namespace
}  // namespace engine::test
