/*
 * Plays scripts through ScriptRunner on a headless application and checks what they do to the
 * scene, the clock, the preferences, the log and the screenshot folder. A test places objects with
 * the fixture's Box and Button, then Run parses a text and plays it frame by frame. Small
 * recording components note the clicks, drags and focus changes that arrive, so the ScriptResult
 * can be compared with what the objects received. Engine state such as the frame count, the time
 * scale and a request to quit carries over from one Run to the next within a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <SDL.h>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/runtime/Application.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

class ClickCounter : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    int clicks = 0;
};

// Writes down the pointer positions a drag reports.
class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Keeps pressPosition because the pointer may already have moved on when a drag begins, and
    // the tests compare this value with the point of the press.
    void OnBeginDrag(PointerEventData& d) override { begin = d.pressPosition; }
    void OnDrag(PointerEventData& d) override { path.push_back(d.position); }
    void OnEndDrag(PointerEventData& d) override { end = d.position; }
    // Empty until the event arrives, so a drag that never began or ended differs from one at (0,
    // 0).
    std::optional<Vec2> begin, end;
    std::vector<Vec2> path;
};

class FocusRecorder : public Component {
public:
    // Holds the changes in order of arrival, so a repeated or swapped notification fails the
    // comparison as surely as a lost one.
    std::vector<bool> seen;

protected:
    void OnApplicationFocus(bool hasFocus) override { seen.push_back(hasFocus); }
};

// Asks the engine to quit once its frame count reaches `at`.
class QuitAt : public Component {
public:
    explicit QuitAt(std::int64_t at) : _at(at) {}

protected:
    void Update() override {
        // With >= a component added after frame `_at` still quits at its next update.
        if (engine().GetTime().frameCount >= _at) engine().Quit();
    }

private:
    std::int64_t _at;
};

// Members are built in the order they are declared, and that order matters: Headless reads
// `folder` while `app` is being built, `engine` and `runtime` refer into `app`, `scene` is loaded
// through `engine`, and `runner` takes `runtime`. Destruction runs the other way, so the folder
// object outlives the application that uses its path.
class Runner : public ::testing::Test {
protected:
    ApplicationConfig Headless() const {
        // The 108 and 192 are a tenth of the 1080 by 1920 on which the tests lay out objects.
        // Script coordinates follow the larger scale.
        ApplicationConfig config = engine::test::HeadlessConfig(folder.Path(), 108, 192);
        config.runtime.screenshotDir = ShotDir();
        return config;
    }
    std::filesystem::path ShotDir() const { return folder.Path() / "shots"; }

    // Zero anchors and pivot make `r` relative to the parent's corner: a box at {400, 400, 200,
    // 100} inside one at {0, 1000} has its centre at (500, 1450). A null parent puts the object at
    // the root of the test scene.
    GameObject& Box(GameObject* parent, const std::string& name, Rect r) {
        GameObject& go = parent ? parent->CreateChild(name) : scene.CreateObject(name);
        go.Rect().anchorMin = go.Rect().anchorMax = go.Rect().pivot = {0, 0};
        go.Rect().anchoredPosition = {r.x, r.y};
        go.Rect().sizeDelta = {r.width, r.height};
        go.AddComponent<Image>();
        return go;
    }
    ClickCounter& Button(GameObject* parent, const std::string& name, Rect r) {
        return Box(parent, name, r).AddComponent<ClickCounter>();
    }
    // A line that does not parse throws ScriptError here, so a ScriptResult speaks only of scripts
    // that were valid as a whole. Describe puts the name t.txt in front of the line number.
    ScriptResult Run(const std::string& text) { return runner.Run(Script::Parse(text, "t.txt")); }

    const test::TempFolder folder{"script-runner"};
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    Application app{Headless()};
    Engine& engine = app.GetEngine();
    Runtime& runtime = app.GetRuntime();
    Scene& scene = engine::test::LoadEmptyScene(engine);
    // The first value is the length of a frame in seconds, the second the most frames a run may
    // take. With -1 even the run of 3600 frames below is not cut short.
    ScriptRunner runner{runtime, {1.0f / 60.0f, -1}};

    void SetUp() override { engine.GetLog().AddSink(log); }
};

// A tap takes a frame for the press and one for the release, so two taps make 4. The button spans
// x 100 to 300 and y 100 to 200: the first tap is inside, the second hits nothing and still
// succeeds. The pointer must not be left held down at the end.
TEST_F(Runner, TapGoesThroughHitTestingInTwoFrames) {
    ClickCounter& play = Button(nullptr, "Play", {100, 100, 200, 100});
    ScriptResult result = Run("tap 150 150\ntap 500 500\n");
    EXPECT_TRUE(result.ok) << result.Describe();
    EXPECT_EQ(play.clicks, 1);
    EXPECT_EQ(result.frames, 4);
    EXPECT_EQ(engine.GetTime().frameCount, 4);
    EXPECT_FALSE(runtime.Events().IsPointerDown(ScriptRunner::kPointerId));
}

// The OK button under Menu is inactive, so it does not make the bare name ambiguous. Both `click
// OK` and `click Dialog/OK` reach the dialog's button, which is why it counts 2.
TEST_F(Runner, ClickFindsTheActiveObjectByNameOrPath) {
    GameObject& menu = Box(nullptr, "Menu", {0, 0, 1080, 1000});
    ClickCounter& play = Button(&menu, "Play", {100, 100, 200, 100});
    GameObject& dialog = Box(nullptr, "Dialog", {0, 1000, 1080, 900});
    ClickCounter& ok = Button(&dialog, "OK", {400, 400, 200, 100});
    Button(&menu, "OK", {400, 400, 200, 100}).gameObject().SetActive(false);
    // Objects in the project scene are found too.
    ClickCounter& global = engine.ProjectScene().CreateObject("Global").AddComponent<ClickCounter>();
    // Box creates root objects only in the test scene, so this one gets its Image and rectangle by
    // hand.
    global.gameObject().AddComponent<Image>();
    global.gameObject().Rect().SetAnchor({0, 0});
    global.gameObject().Rect().anchoredPosition = {900, 1900};
    global.gameObject().Rect().sizeDelta = {100, 20};

    ScriptResult result = Run("click Play\nclick OK\nclick Dialog/OK\nclick Global\n");
    EXPECT_TRUE(result.ok) << result.Describe();
    EXPECT_EQ(play.clicks, 1);
    EXPECT_EQ(ok.clicks, 2);
    EXPECT_EQ(global.clicks, 1);
}

// An ambiguous name is an error that lists the candidates with their paths, rather than a click on
// the first match. For a missing name the message mentions inactive objects of that name.
TEST_F(Runner, ClickFailsWhenNoneOrSeveralMatch) {
    GameObject& menu = Box(nullptr, "Menu", {0, 0, 1080, 1000});
    Button(&menu, "OK", {0, 0, 100, 100});
    GameObject& dialog = Box(nullptr, "Dialog", {0, 1000, 1080, 900});
    Button(&dialog, "OK", {0, 0, 100, 100});
    Button(&dialog, "Hidden", {0, 0, 100, 100}).gameObject().SetActive(false);
    GameObject& doomed = Box(nullptr, "Doomed", {0, 0, 10, 10});
    // No frame passes before the first click, since `wait 0` takes none. The lookup must therefore
    // skip a destroyed object itself and not count on a later frame to remove it.
    engine.Destroy(doomed);

    ScriptResult result = Run("wait 0\nclick OK\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 2);
    EXPECT_EQ(result.message,
              "click OK: 2 active objects are named 'OK': Menu/OK in scene Main, Dialog/OK in scene Main");
    EXPECT_EQ(result.frames, 0);

    result = Run("click Menu/Missing");
    EXPECT_EQ(result.message, "click Menu/Missing: no active object is named 'Menu/Missing'");
    result = Run("click Hidden");
    EXPECT_EQ(result.message,
              "click Hidden: no active object is named 'Hidden' (inactive: Dialog/Hidden in scene Main)");
    result = Run("click Doomed");
    EXPECT_THAT(result.message, HasSubstr("no active object is named 'Doomed'"));
}

// A click aims at the centre of Play, (100 + 200 / 2, 100 + 100 / 2) = (200, 150), but whatever is
// on top there receives it. The run still succeeds, and only the log tells that another object
// took the tap.
TEST_F(Runner, ACoveringOverlayTakesTheClick) {
    ClickCounter& play = Button(nullptr, "Play", {100, 100, 200, 100});
    GameObject& overlay = Box(nullptr, "Overlay", {0, 0, 1080, 1920});
    ClickCounter& shield = overlay.AddComponent<ClickCounter>();

    ScriptResult result = Run("click Play\n");
    EXPECT_TRUE(result.ok) << result.Describe();
    EXPECT_EQ(play.clicks, 0);
    EXPECT_EQ(shield.clicks, 1);
    EXPECT_TRUE(log->Contains("click Play: the tap at (200, 150) lands on Overlay in scene Main"));

    // Once the overlay lets pointers through, the button hears it.
    overlay.AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_TRUE(Run("click Play\n").ok);
    EXPECT_EQ(play.clicks, 1);
    EXPECT_EQ(shield.clicks, 1);
}

// A frame advances game time by 1/60 s times the time scale, so one second takes 120 frames at
// scale 0.5 and 30 at scale 2. A wait ends on the first frame that reaches its target: 0.01 s is
// shorter than a frame and takes one, while 0 takes none.
TEST_F(Runner, WaitCountsGameTimeAndFramesCountFrames) {
    struct Case {
        float timeScale;
        const char* script;
        std::int64_t frames;
    };
    for (const Case& c :
         {Case{1, "wait 1", 60}, Case{0.5f, "wait 1", 120}, Case{2, "wait 1", 30}, Case{1, "wait 0", 0},
          Case{1, "wait 0.01", 1}, Case{1, "frames 7", 7}, Case{1, "frames 0", 0}}) {
        engine.SetTimeScale(c.timeScale);
        const double before = engine.GetTime().time;
        ScriptResult result = Run(c.script);
        EXPECT_TRUE(result.ok) << result.Describe();
        EXPECT_EQ(result.frames, c.frames) << c.script << " at time scale " << c.timeScale;
        if (std::string(c.script).starts_with("wait")) {
            // Steps of 1.0f / 60.0f need not add up to exactly the requested time, hence the small
            // allowance. The `+ 5` skips the text "wait ".
            EXPECT_GE(engine.GetTime().time - before + 1e-6, std::stod(c.script + 5));
        }
    }
}

// At time scale 0 the target is never reached, so the runner gives up after 60 seconds' worth of
// frames, 60 * 60 = 3600, instead of looping forever.
TEST_F(Runner, AWaitThatTimeCannotEndFails) {
    engine.SetTimeScale(0);
    ScriptResult result = Run("wait 1\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 1);
    EXPECT_THAT(result.message,
                HasSubstr("wait 1: game time has not moved for 60 seconds of frames (time scale 0)"));
    EXPECT_EQ(result.frames, 3600);
}

TEST_F(Runner, DragMovesAlongTheLineEachFrame) {
    GameObject& area = Box(nullptr, "Area", {0, 0, 1080, 1920});
    DragRecorder& drag = area.AddComponent<DragRecorder>();
    ClickCounter& clicks = area.AddComponent<ClickCounter>();

    // 0.1 s at 60 frames a second: six moves, a frame for the press and one for the release.
    ScriptResult result = Run("drag 100 100 700 400 0.1\n");
    EXPECT_TRUE(result.ok) << result.Describe();
    EXPECT_EQ(result.frames, 8);
    ASSERT_TRUE(drag.begin && drag.end);
    EXPECT_EQ(*drag.begin, (Vec2{100, 100}));
    EXPECT_EQ(*drag.end, (Vec2{700, 400}));
    ASSERT_EQ(drag.path.size(), 6u);
    // The press point is not in the path, so entry 0 is one sixth along at (200, 150) and entry 5
    // is the end at (700, 400).
    for (std::size_t i = 0; i < drag.path.size(); ++i) {
        const float along = static_cast<float>(i + 1) / 6;
        EXPECT_NEAR(drag.path[i].x, 100 + 600 * along, 1e-3) << i;
        EXPECT_NEAR(drag.path[i].y, 100 + 300 * along, 1e-3) << i;
    }
    // The area also handles clicks and has both press and release inside it, yet a drag must not
    // count as a click.
    EXPECT_EQ(clicks.clicks, 0);

    // A zero-length drag still moves once, to the end.
    drag.path.clear();
    EXPECT_EQ(Run("drag 0 0 500 0 0").frames, 3);
    EXPECT_EQ(drag.path, (std::vector<Vec2>{{500, 0}}));
}

// The handle's centre is (400 + 200 / 2, 1000 + 100 / 2) = (500, 1050). A name that matches
// nothing fails the line, as it does for a click.
TEST_F(Runner, ADragCanStartAtANamedObjectsCentre) {
    GameObject& area = Box(nullptr, "Area", {0, 0, 1080, 1920});
    DragRecorder& drag = Box(&area, "Handle", {400, 1000, 200, 100}).AddComponent<DragRecorder>();
    ScriptResult result = Run("drag Area/Handle 500 300 0.05\n");
    EXPECT_TRUE(result.ok) << result.Describe();
    ASSERT_TRUE(drag.begin && drag.end);
    EXPECT_EQ(*drag.begin, (Vec2{500, 1050}));
    EXPECT_EQ(*drag.end, (Vec2{500, 300}));

    result = Run("drag Knob 500 300 0.05\n");
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.Describe(), HasSubstr("no active object is named 'Knob'"));
}

// Switching off Popup hides its child as well, so the path no longer counts as an active object.
// The feedback count must match exactly, and an inactive object fails even when 0 plays are
// expected, so a wrong name cannot pass by accident.
TEST_F(Runner, ExpectNoObjectAndExpectFeedbackLookAtTheScene) {
    GameObject& popup = Box(nullptr, "Popup", {0, 0, 100, 100});
    Box(&popup, "Button", {0, 0, 50, 50});
    auto& burst = Box(nullptr, "Burst", {0, 0, 10, 10}).AddComponent<FeedbackPlayer>();
    burst.Play({5, 5});
    burst.Play({5, 5});

    ScriptResult result = Run("expect-no-object Popup/Button\n");
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.Describe(), HasSubstr("active: Popup/Button"));
    popup.SetActive(false);
    EXPECT_TRUE(Run("expect-no-object Popup/Button\nexpect-feedback Burst 2\n").ok);
    result = Run("expect-feedback Burst 3\n");
    EXPECT_THAT(result.Describe(), HasSubstr("it played 2 times"));
    result = Run("expect-feedback Popup 0\n");
    EXPECT_THAT(result.Describe(), HasSubstr("no active object is named 'Popup'"));
}

TEST_F(Runner, ExpectAlphaReadsTheNamedCanvasGroup) {
    GameObject& layer = Box(nullptr, "Layer", {0, 0, 100, 100});
    auto& group = layer.AddComponent<CanvasGroup>();
    group.SetAlpha(0.25f);
    EXPECT_TRUE(Run("expect-alpha Layer 0.25\n").ok);
    ScriptResult result = Run("expect-alpha Layer 1\n");
    EXPECT_THAT(result.Describe(), HasSubstr("its alpha is 0.25"));
    Box(nullptr, "Plain", {0, 0, 10, 10});
    // An object without a CanvasGroup is an error of its own and is not treated as having some
    // default alpha.
    EXPECT_THAT(Run("expect-alpha Plain 0\n").Describe(), HasSubstr("'Plain' has no canvas group"));
}

// Listens on the platform's event, so a key that skipped the platform would not be seen. The
// lower-case f5 shows that key names need not match in case.
TEST_F(Runner, KeyGoesThroughThePlatformsKeyEvent) {
    std::vector<std::int32_t> keys;
    runtime.GetPlatform().KeyDown().Add([&keys](std::int32_t key) { keys.push_back(key); });
    EXPECT_TRUE(Run("key Escape\nkey f5\n").ok);
    EXPECT_EQ(keys, (std::vector<std::int32_t>{SDLK_ESCAPE, SDLK_F5}));
}

// Unlike a drag, a stroke has no duration: the press on the first point, one frame for each of the
// three further points and the release make 5 frames.
TEST_F(Runner, StrokeVisitsEveryPoint) {
    GameObject& area = Box(nullptr, "Area", {0, 0, 1080, 1920});
    DragRecorder& drag = area.AddComponent<DragRecorder>();
    ScriptResult result = Run("stroke 100,100 200,100 200,300 50,300\n");
    EXPECT_TRUE(result.ok) << result.Describe();
    EXPECT_EQ(result.frames, 5);
    EXPECT_EQ(drag.path, (std::vector<Vec2>{{200, 100}, {200, 300}, {50, 300}}));
    EXPECT_EQ(*drag.end, (Vec2{50, 300}));
}

TEST_F(Runner, FocusReachesComponents) {
    FocusRecorder& focus = scene.CreateObject("Focus").AddComponent<FocusRecorder>();
    ScriptResult result = Run("focus lost\nframes 1\nfocus gained\n");
    EXPECT_TRUE(result.ok) << result.Describe();
    EXPECT_EQ(focus.seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(engine.HasFocus());
}

// A hook that is not set and a hook that returns nullopt give the same message. The lambda holds
// `state` by reference, so assigning to it changes the answer for the next run.
TEST_F(Runner, ExpectStateAsksTheHook) {
    ScriptResult result = Run("frames 1\nexpect-state Playing\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.Describe(), "t.txt:2: expect-state Playing: no state machine is running");

    std::optional<std::string> state;
    runner.stateQuery = [&] { return state; };
    EXPECT_EQ(Run("expect-state Playing").message, "expect-state Playing: no state machine is running");
    state = "Menu";
    EXPECT_EQ(Run("expect-state Playing").message, "expect-state Playing: found Menu");
    state = "Playing";
    EXPECT_TRUE(Run("expect-state Playing").ok);
}

TEST_F(Runner, ExpectVisibleAsksTheHook) {
    EXPECT_EQ(Run("expect-visible Popups/Settings").message,
              "expect-visible Popups/Settings: no view manager is running");

    std::vector<std::pair<std::string, std::string>> asked;
    // The answer has three values: nullopt for a view that does not exist, false for one that is
    // hidden and true for one on show. The runner splits the script's argument at the slash before
    // it asks.
    runner.viewQuery = [&](const std::string& category, const std::string& view) -> std::optional<bool> {
        asked.emplace_back(category, view);
        if (category != "Popups") return std::nullopt;
        return view == "Settings";
    };
    EXPECT_TRUE(Run("expect-visible Popups/Settings").ok);
    EXPECT_EQ(Run("expect-visible Popups/Shop").message, "expect-visible Popups/Shop: not visible");
    EXPECT_EQ(Run("expect-visible Screens/Shop").message,
              "expect-visible Screens/Shop: no such view 'Screens/Shop'");
    EXPECT_EQ(asked.front(), (std::pair<std::string, std::string>{"Popups", "Settings"}));
}

TEST_F(Runner, ExpectPrefComparesByTheStoredType) {
    PreferenceStore& prefs = engine.Prefs();
    prefs.SetInt("Lives", 3);
    prefs.SetFloat("SettingsMusic", 0.5f);
    prefs.SetFloat("Volume", 0.8f);
    prefs.SetFloat("Big", 123456.7f);
    prefs.SetString("PlayerName", "Ann, the Bold");
    prefs.SetString("Empty", "");
    prefs.SetString("Digits", "3");
    prefs.SetString("Ids", "111\n45\n");
    prefs.SetString("Slash", "a\\nb");

    struct Case {
        const char* line;
        const char* failure;  // nullptr: passes
    };
    // Floats are compared with a small tolerance: 0.8000005 passes for 0.8. It must not be a plain
    // relative one of 1e-6, because 123456.8 is only about 8e-7 away from 123456.7 in relative
    // terms and has to fail.
    const Case cases[] = {
        {"expect-pref Lives 3", nullptr},
        {"expect-pref Lives 03", nullptr},
        {"expect-pref Lives 4", "found 3 (int)"},
        {"expect-pref Lives 3.0", "found 3 (int); '3.0' is not a whole number"},
        {"expect-pref Volume 0.8", nullptr},
        {"expect-pref Volume 0.80", nullptr},
        {"expect-pref Volume 0.8000005", nullptr},
        {"expect-pref Volume 0.801", "found 0.8 (float)"},
        {"expect-pref Big 123456.7", nullptr},
        {"expect-pref Big 123456.70", nullptr},
        {"expect-pref Big 123456.8", "found 123456.7 (float)"},
        {"expect-pref SettingsMusic 0.8", "found 0.5 (float)"},
        {"expect-pref SettingsMusic half", "found 0.5 (float); 'half' is not a number"},
        {"expect-pref PlayerName Ann, the Bold", nullptr},
        {"expect-pref PlayerName Ann", "found \"Ann, the Bold\" (string)"},
        {"expect-pref Empty \"\"", nullptr},
        {"expect-pref Digits 3", nullptr},
        {"expect-pref Digits 03", "found \"3\" (string)"},
        {"expect-pref Ids 111\\n45\\n", nullptr},
        {"expect-pref Ids 111\\n", "found \"111\\n45\\n\" (string)"},
        {"expect-pref Slash a\\\\nb", nullptr},
        {"expect-pref Slash a\\nb", "found \"a\\\\nb\" (string)"},
        {"expect-pref Missing 1", "absent"},
        {"expect-no-pref Missing", nullptr},
        {"expect-no-pref Lives", "the key is present"},
    };
    for (const Case& c : cases) {
        ScriptResult result = Run(std::string("# prefs\n") + c.line + "\n");
        if (c.failure == nullptr) {
            EXPECT_TRUE(result.ok) << result.Describe();
        } else {
            EXPECT_EQ(result.Describe(), std::string("t.txt:2: ") + c.line + ": " + c.failure);
        }
    }
    // Checking never changes the store, nor warns about types.
    EXPECT_TRUE(log->Find(LogLevel::Warning).empty());
    // Nine keys were set above. A tenth would mean that looking up Missing had created it.
    EXPECT_EQ(prefs.Entries().size(), 9u);
}

// A label is visible only if its object is active and its Text is enabled, so Off is not found
// although its object is active. A trailing * turns the exact, case-sensitive comparison into a
// prefix test, and * alone accepts whatever text is shown.
TEST_F(Runner, ExpectTextMatchesTheVisibleLabelExactlyOrByPrefix) {
    GameObject& menu = Box(nullptr, "Menu", {0, 0, 1080, 1000});
    menu.CreateChild("Title").AddComponent<Text>("Episode 2");
    menu.CreateChild("Caption").AddComponent<Text>("Music: 80%");
    GameObject& sheet = Box(nullptr, "Sheet", {0, 1000, 1080, 900});
    sheet.CreateChild("Caption").AddComponent<Text>("Sound FX:");
    sheet.SetActive(false);
    menu.CreateChild("Off").AddComponent<Text>("Hidden").SetEnabled(false);
    Box(&menu, "Picture", {0, 300, 1080, 100});

    struct Case {
        const char* line;
        const char* failure;  // nullptr: passes
    };
    const Case cases[] = {
        {"expect-text Title Episode 2", nullptr},
        {"expect-text Menu/Title Episode 2", nullptr},
        {"expect-text Title Episode *", nullptr},
        {"expect-text Title *", nullptr},
        {"expect-text Title Episode 2*", nullptr},
        {"expect-text Title Episode", "the label shows 'Episode 2'"},
        {"expect-text Title episode 2", "the label shows 'Episode 2'"},
        {"expect-text Title Episode 3*", "the label shows 'Episode 2'"},
        // The sheet's caption is inactive, so the menu's is the only one.
        {"expect-text Caption Music:*", nullptr},
        {"expect-text Sheet/Caption Sound FX:",
         "no visible label is named 'Sheet/Caption' (inactive: Sheet/Caption in scene Main)"},
        {"expect-text Off Hidden", "no visible label is named 'Off'"},
        {"expect-text Picture x", "no visible label is named 'Picture'"},
        {"expect-text Nothing x", "no visible label is named 'Nothing'"},
    };
    for (const Case& c : cases) {
        ScriptResult result = Run(std::string("# labels\n") + c.line + "\n");
        if (c.failure == nullptr) {
            EXPECT_TRUE(result.ok) << c.line << ": " << result.Describe();
        } else {
            EXPECT_EQ(result.Describe(), std::string("t.txt:2: ") + c.line + ": " + c.failure);
        }
    }

    sheet.SetActive(true);
    // Only the menu's caption starts with "Music:", but the name is settled before the text is
    // compared, so two visible captions are an error.
    EXPECT_EQ(Run("expect-text Caption Music:*\n").Describe(),
              "t.txt:1: expect-text Caption Music:*: 2 visible labels are named 'Caption'");
}

// The second picture needs a folder `sub` that the test does not make, so the runner side has to
// create it. Later a plain file named `blocker` stands where a folder is needed, which makes the
// third picture fail.
TEST_F(Runner, ScreenshotsLandInTheScreenshotFolder) {
    Box(nullptr, "Back", {0, 0, 1080, 1920});
    ScriptResult result = Run("frames 1\nscreenshot first.png\nscreenshot sub/second.png\n");
    EXPECT_TRUE(result.ok) << result.Describe();
    for (const char* name : {"first.png", "sub/second.png"}) {
        std::ifstream png(ShotDir() / name, std::ios::binary);
        char magic[4] = {};
        png.read(magic, 4);
        // A PNG file starts with one byte that is not text, followed by the letters PNG, so the
        // comparison begins at the second byte.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << name;
    }

    // A folder that cannot be made is a failure of that line.
    std::ofstream(ShotDir() / "blocker") << "x";
    result = Run("frames 1\nscreenshot blocker/third.png\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 2);
    EXPECT_THAT(result.message, HasSubstr("screenshot blocker/third.png: "));
}

// No state hook is set, so the last line would fail if it ran. Success shows that `quit` ends the
// run before it, without using a frame itself.
TEST_F(Runner, QuitStopsTheRun) {
    ScriptResult result = Run("frames 2\nquit\nexpect-state Never\n");
    EXPECT_TRUE(result.ok) << result.Describe();
    EXPECT_EQ(result.frames, 2);
}

// Quitting during the last line is a success even though only 3 of its 100 frames ran. The engine
// stays quit, so the second script fails at its first line without running it.
TEST_F(Runner, TheGameQuittingEndsTheRunFailingIfLinesRemain) {
    scene.CreateObject("Quitter").AddComponent<QuitAt>(3);
    ScriptResult result = Run("frames 100\n");
    EXPECT_TRUE(result.ok) << result.Describe();
    EXPECT_EQ(result.frames, 3);

    result = Run("frames 1\nexpect-pref Missing 1\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.Describe(), "t.txt:1: frames 1: the game quit before this line ran");
}

TEST_F(Runner, AnOutsideStopFailsTheLineThatRanEvenTheLast) {
    auto stopAtFrame = [&](std::int64_t at) {
        // The inner lambda outlives this call, so it copies `at`; a reference to the parameter
        // would dangle when the runner asks.
        runner.interruptionQuery = [this, at]() -> std::optional<std::string> {
            if (engine.GetTime().frameCount < at) return std::nullopt;
            return "stopped by SIGTERM";
        };
    };
    stopAtFrame(3);
    ScriptResult result = Run("frames 1\nwait 3600\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.Describe(), "t.txt:2: wait 3600: stopped by SIGTERM");
    EXPECT_EQ(result.frames, 3);

    // The frame count is already past 0, so the query answers at once and the message says that
    // the line did not run.
    stopAtFrame(0);
    result = Run("expect-pref Missing 1\n");
    EXPECT_EQ(result.Describe(), "t.txt:1: expect-pref Missing 1: stopped by SIGTERM before this line ran");
    // Stopping is what the signal asked for: each stop is logged as information, never as an error.
    EXPECT_EQ(log->Find(LogLevel::Info, "stopped by SIGTERM").size(), 2u);
    EXPECT_TRUE(log->Find(LogLevel::Error, "stopped by SIGTERM").empty());
}

// 86400 s at 1e-30 s a frame is about 8.6e34 frames, far beyond a 64-bit integer. The count must
// be checked before it is converted, and the line fails without playing a frame.
TEST_F(Runner, ADragTooLongForTheFrameTimeFailsInsteadOfOverflowing) {
    ScriptRunner tiny(runtime, {1e-30f, -1});
    ScriptResult result = tiny.Run(Script::Parse("drag 0 0 10 10 86400\n", "t.txt"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.Describe(),
              "t.txt:1: drag 0 0 10 10 86400: S at 1e-30 s a frame needs more than 10000000 frames");
    EXPECT_EQ(result.frames, 0);
}

TEST_F(Runner, TheFrameBudgetCapsTheRun) {
    ScriptRunner capped(runtime, {1.0f / 60.0f, 5});
    ScriptResult result = capped.Run(Script::Parse("frames 3\nwait 1\nframes 1\n", "t.txt"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.Describe(), "t.txt:2: wait 1: the run's budget of 5 frames is spent");
    EXPECT_EQ(result.frames, 5);
    EXPECT_TRUE(capped.Run(Script::Parse("frames 5", "t.txt")).ok);
}

TEST_F(Runner, FailuresAreLoggedAndStopTheRun) {
    ClickCounter& play = Button(nullptr, "Play", {100, 100, 200, 100});
    ScriptResult result = Run("expect-pref Missing 1\nclick Play\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(play.clicks, 0);
    EXPECT_EQ(log->Find(LogLevel::Error, "t.txt:1: expect-pref Missing 1: absent").size(), 1u);
    // A frame of zero length is refused when the runner is built, before a script could wait on
    // time that does not advance.
    EXPECT_THROW(ScriptRunner(runtime, {0.0f, -1}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
