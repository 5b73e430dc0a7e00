/*
 * Drives an engine frame by frame and checks which component callbacks run, in which order, and
 * how time is counted. Recorder components append to a shared journal, and Take empties it, so
 * each expectation covers only what happened since the previous one. Frame lengths are chosen
 * against the 0.02 s fixed step, because a step that falls due would add FixedUpdate entries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The scene manager needs a builder before LoadScene; register an empty one up front.
struct RegisterMain {
    explicit RegisterMain(Engine& e) {
        e.Scenes().Register("Main", [](Scene&) {});
    }
};

class Lifecycle : public ::testing::Test {
protected:
    Engine engine{QuietConfig()};
    // Must stand between engine and scene: members are initialised in declaration order, and
    // loading "Main" needs its builder registered.
    RegisterMain registered{engine};
    Scene& scene = engine.Scenes().LoadScene("Main");
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();

    // Copies the journal and clears it in place, as the recorders hold the same vector.
    std::vector<std::string> Take() {
        auto out = *journal;
        journal->clear();
        return out;
    }
};

TEST_F(Lifecycle, AwakeAndEnableAtOnceThenStartBeforeFirstUpdate) {
    auto& go = scene.CreateObject("A");
    go.AddComponent<Recorder>(journal, "a");
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
    engine.Frame(0.005f);  // short frames: no fixed step yet
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
    engine.Frame(0.005f);
    EXPECT_THAT(Take(), ElementsAre("a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    auto& parent = scene.CreateObject("P");
    parent.SetActive(false);
    auto& child = parent.CreateChild("C");
    auto& rec = child.AddComponent<Recorder>(journal, "c");
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    // Under an inactive parent even a whole frame calls nothing, not even Awake.
    engine.Frame(0.1f);
    EXPECT_THAT(Take(), IsEmpty());
    parent.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("c.Awake", "c.OnEnable"));
    parent.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("c.OnDisable"));
    // Done while the object is inactive, so no OnDisable follows; the one above came from the
    // parent.
    rec.SetEnabled(false);
    parent.SetActive(true);
    EXPECT_THAT(Take(), IsEmpty()) << "a disabled component is not enabled with its object";
    rec.SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("c.OnEnable"));
}

TEST_F(Lifecycle, DestructionTakesEffectAtEndOfFrame) {
    auto& parent = scene.CreateObject("P");
    parent.AddComponent<Recorder>(journal, "p");
    parent.CreateChild("C").AddComponent<Recorder>(journal, "c");
    auto& killer = scene.CreateObject("K").AddComponent<Recorder>(journal, "k");
    GameObject* target = &parent;
    // Runs in k's Update, after p and c have had theirs, so those two lose only LateUpdate.
    // Clearing target stops a second request for an object that is gone by then.
    killer.onUpdate = [&] {
        if (target) engine.Destroy(*target);
        target = nullptr;
    };
    // Taken beforehand, since parent dangles after the frame; expired() shows that the object is
    // gone without touching it.
    auto lifetime = parent.Lifetime();
    Take();
    engine.Frame(0.1f);
    // Objects destroyed mid-frame get no further callbacks and go at the end of the frame.
    EXPECT_THAT(Take(),
                ElementsAre("p.Start", "c.Start", "k.Start", "p.Update", "c.Update", "k.Update",
                            "k.LateUpdate", "p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"));
    EXPECT_TRUE(lifetime.expired());
    EXPECT_EQ(scene.RootCount(), 1u);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), &killer);
}

TEST_F(Lifecycle, DestroyRequestIsVisibleAtOnce) {
    auto& go = scene.CreateObject("A");
    auto& child = go.CreateChild("B");
    child.AddComponent<Recorder>(journal, "b");
    engine.Destroy(go);
    // Both checks must precede the frame, which frees the objects behind these references. The
    // child counts as destroyed through its parent.
    EXPECT_TRUE(go.IsDestroyed());
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(scene.Find("A"), nullptr);
    engine.Frame(0.1f);
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    auto& go = scene.CreateObject("A");
    auto& rec = go.AddComponent<Recorder>(journal, "a");
    Take();
    engine.Destroy(rec);
    engine.Frame(0.1f);
    // Destroyed before its first frame, the component never gets Start.
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnDestroy"));
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(scene.RootCount(), 1u);
}

TEST_F(Lifecycle, FixedStepsAccumulate) {
    auto& rec = scene.CreateObject("A").AddComponent<Recorder>(journal, "a");
    int fixed = 0;
    rec.onFixedUpdate = [&] { ++fixed; };
    engine.Frame(0.01f);  // starts the component; fixed steps only run for started ones
    // Only the count is reset. The 0.01 s of the first frame stays in the accumulator, so the ten
    // frames below bring it to 0.11 s: five steps, with 0.01 s left.
    fixed = 0;
    for (int i = 0; i < 10; ++i) engine.Frame(0.01f);  // 0.1 s => 5 steps of 0.02
    EXPECT_EQ(fixed, 5);
    engine.Frame(0.03f);  // 0.01 left over + 0.03: two more steps, nothing left
    EXPECT_EQ(fixed, 7);
    engine.Frame(0.01f);
    EXPECT_EQ(fixed, 7);
    // Two frames of 0.01 s add up to one more step.
    engine.Frame(0.01f);
    EXPECT_EQ(fixed, 8);
}

TEST_F(Lifecycle, TimeScaleAndMaximumDelta) {
    engine.SetTimeScale(0.5f);
    engine.Frame(0.1f);
    EXPECT_FLOAT_EQ(engine.GetTime().deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(engine.GetTime().unscaledDeltaTime, 0.1f);
    engine.SetTimeScale(1);
    engine.Frame(5.0f);  // a stall is clamped for game time, not for unscaled time
    EXPECT_FLOAT_EQ(engine.GetTime().deltaTime, 1.0f / 3.0f);
    // Unscaled time is 0.1 + 5.0 = 5.1 s, while game time is 0.05 + 1/3, about 0.383 s.
    EXPECT_NEAR(engine.GetTime().unscaledTime, 5.1, 1e-6);
    EXPECT_NEAR(engine.GetTime().time, 0.05 + 1.0 / 3.0, 1e-6);
    EXPECT_EQ(engine.GetTime().frameCount, 2);
}

TEST_F(Lifecycle, ErrorsInCallbacksAreLoggedAndOthersStillRun) {
    auto sink = std::make_shared<MemoryLogSink>();
    engine.GetLog().AddSink(sink);
    auto& bad = scene.CreateObject("Bad").AddComponent<Recorder>(journal, "bad");
    scene.CreateObject("Good").AddComponent<Recorder>(journal, "good");
    // Bad is created before Good, so its exception comes first and would stop Good's Update if it
    // weren't contained.
    bad.onUpdate = [] { throw std::runtime_error("boom"); };
    Take();
    engine.Frame(0.1f);
    EXPECT_THAT(Take(), ::testing::Contains("good.Update"));
    auto errors = sink->Find(LogLevel::Exception, "boom");
    ASSERT_EQ(errors.size(), 1u);
    // The entry names the callback, the component type and the object, enough to find the source.
    EXPECT_THAT(errors[0].message, ::testing::HasSubstr("Update of engine::test::Recorder on 'Bad'"));
}

TEST_F(Lifecycle, FocusReachesActiveComponentsOnly) {
    scene.CreateObject("A").AddComponent<Recorder>(journal, "a");
    auto& off = scene.CreateObject("B");
    off.AddComponent<Recorder>(journal, "b");
    off.SetActive(false);
    // Drops the entries from setting up, including b's OnDisable, so only focus calls are left to
    // compare.
    Take();
    engine.SetApplicationFocus(false);
    EXPECT_THAT(Take(), ElementsAre("a.Focus(false)"));
}

}  // namespace
}  // namespace engine::test
