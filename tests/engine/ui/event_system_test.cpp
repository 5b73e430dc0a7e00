/*
 * Checks how pointer input at canvas positions finds a target object and turns into handler
 * callbacks. The fixture sets up an engine with an empty scene and a stretched root, and the tests
 * lay image boxes into it by canvas rectangle. Some tests ask Raycast directly for the topmost
 * hit; others send down, move and up events for pointer 0, run engine frames, and then look at
 * what the handlers recorded. The records go to a journal or counter outside the handlers, so
 * callbacks can be compared in order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Hears every pointer callback and writes it down with its object's name.
class Listener : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    explicit Listener(std::vector<std::string>* journal) : _journal(journal) {}
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData& d) override {
        Note("click");
        // Kept so that a test can tell the press point from the release point when the pointer
        // moved a little in between.
        clickPress = d.pressPosition;
    }
    void OnBeginDrag(PointerEventData&) override { Note("begin-drag"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end-drag"); }
    Vec2 clickPress;

private:
    void Note(const char* what) { _journal->push_back(gameObject().Name() + "." + what); }
    // Borrowed from the test, so the entries outlive a listener that is destroyed in the middle of
    // a gesture.
    std::vector<std::string>* _journal;
};

// Implements no drag interface, so a press that travels across its object can still end as a
// click.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    explicit ClickOnly(int* clicks) : _clicks(clicks) {}
    void OnPointerClick(PointerEventData&) override { ++*_clicks; }

private:
    int* _clicks;
};

class Pointers : public ::testing::Test {
protected:
    // A full-canvas root with an image, and a box of the given canvas rectangle under `parent`.
    GameObject& Box(GameObject& parent, const std::string& name, Rect r) {
        GameObject& go = parent.CreateChild(name);
        // With anchors and pivot all at {0, 0}, anchoredPosition is the offset between the
        // parent's origin corner and the box's own, and sizeDelta is the full size. The rectangle
        // is in canvas units only while the parent starts at the canvas origin, as the parents
        // used here do.
        go.Rect().anchorMin = go.Rect().anchorMax = go.Rect().pivot = {0, 0};
        go.Rect().anchoredPosition = {r.x, r.y};
        go.Rect().sizeDelta = {r.width, r.height};
        go.AddComponent<Image>();
        return go;
    }
    // Each half of the tap gets its own frame, so press and release are never handled within the
    // same one.
    void Tap(Vec2 p) {
        events.PointerDown(0, p);
        engine.Frame(0.016f);
        events.PointerUp(0, p);
        engine.Frame(0.016f);
    }

    // Members initialise in declaration order: the scene and the event system take the engine, and
    // root's initialiser uses the scene, so this order must be kept.
    Engine engine{engine::test::QuietConfig()};
    Scene& scene = engine::test::LoadEmptyScene(engine);
    EventSystem events{engine};
    std::vector<std::string> journal;
    GameObject& root = [this]() -> GameObject& {
        GameObject& r = scene.CreateObject("Root");
        r.Rect().StretchToParent();
        return r;
    }();
};

TEST_F(Pointers, TopMostTargetWinsLaterSiblingsAndChildrenOverParents) {
    GameObject& back = Box(root, "Back", {0, 0, 500, 500});
    GameObject& child = Box(back, "Child", {0, 0, 100, 100});
    // Front spans 200..700 and Back 0..500, so {300, 300} lies in both and the later sibling wins,
    // while {150, 150} is outside both Child and Front.
    GameObject& front = Box(root, "Front", {200, 200, 500, 500});
    EXPECT_EQ(events.Raycast({50, 50})->object, &child);
    EXPECT_EQ(events.Raycast({150, 150})->object, &back);
    EXPECT_EQ(events.Raycast({300, 300})->object, &front);
    // Root fills the canvas but has no Image, so a point outside the boxes hits nothing.
    EXPECT_FALSE(events.Raycast({900, 1800}).has_value());

    front.SetActive(false);
    EXPECT_EQ(events.Raycast({300, 300})->object, &back);
    back.GetComponent<Image>()->raycastTarget = false;
    EXPECT_FALSE(events.Raycast({300, 300}).has_value());
}

TEST_F(Pointers, AMaskedSubtreeIsTouchedOnlyWhereItIsShown) {
    // A scrolled list whose rows run out of its viewport over a tab beneath it.
    GameObject& tab = Box(root, "Tab", {0, 600, 300, 100});
    GameObject& viewport = Box(root, "Viewport", {0, 0, 300, 500});
    viewport.AddComponent<RectMask>();
    viewport.GetComponent<Image>()->raycastTarget = false;
    // The row spans y 400..800 but the viewport ends at 500. At y 450 the row is visible and hit;
    // at 650 it is masked, and the tab at 600..700 answers instead.
    GameObject& row = Box(viewport, "Row", {0, 400, 300, 400});
    EXPECT_EQ(events.Raycast({100, 450})->object, &row);
    EXPECT_EQ(events.Raycast({100, 650})->object, &tab) << "the row is clipped away there";
    viewport.GetComponent<Image>()->raycastTarget = true;
    // At y 100 the row has not begun, so the viewport itself is hit once it is a target again.
    EXPECT_EQ(events.Raycast({100, 100})->object, &viewport);
}

TEST_F(Pointers, HigherCanvasOrderIsOnTopEvenFromTheProjectScene) {
    GameObject& overlay = engine.ProjectScene().CreateObject("Overlay");
    overlay.Rect().StretchToParent();
    overlay.AddComponent<Canvas>().sortingOrder = 100;
    overlay.AddComponent<Image>();
    Box(root, "Button", {0, 0, 300, 300});
    EXPECT_EQ(events.Raycast({10, 10})->object, &overlay);
    overlay.SetActive(false);
    EXPECT_EQ(events.Raycast({10, 10})->object->Name(), "Button");
}

TEST_F(Pointers, CanvasGroupsLetThroughOrSwallowPointers) {
    GameObject& button = Box(root, "Button", {0, 0, 300, 300});
    button.AddComponent<Listener>(&journal);
    // Has no handler of its own, but as the later sibling it is hit before the button and keeps
    // the tap from it.
    GameObject& cover = Box(root, "Cover", {0, 0, 1080, 1920});
    auto& group = cover.AddComponent<CanvasGroup>();

    Tap({100, 100});
    EXPECT_TRUE(journal.empty()) << "an opaque cover takes the tap";

    group.blocksRaycasts = false;
    Tap({100, 100});
    EXPECT_THAT(journal, ElementsAre("Button.down", "Button.up", "Button.click"));

    journal.clear();
    group.blocksRaycasts = true;
    auto& buttonGroup = button.AddComponent<CanvasGroup>();
    // Takes the cover out of the way, so that only the button's own group decides the outcome.
    cover.SetActive(false);
    buttonGroup.interactable = false;
    Tap({100, 100});
    EXPECT_TRUE(journal.empty()) << "a non-interactable group hears nothing";
    // The ray still returns a hit, only flagged as not interactable; it does not come back empty.
    EXPECT_FALSE(events.Raycast({100, 100})->interactable);
}

TEST_F(Pointers, ClickNeedsPressAndReleaseOnTheSameHandler) {
    GameObject& a = Box(root, "A", {0, 0, 300, 300});
    int clicks = 0;
    a.AddComponent<ClickOnly>(&clicks);
    GameObject& b = Box(root, "B", {400, 0, 300, 300});
    b.AddComponent<ClickOnly>(&clicks);
    events.PointerDown(0, {100, 100});
    events.PointerUp(0, {500, 100});  // released over another handler
    engine.Frame(0.016f);
    EXPECT_EQ(clicks, 0);
    // Without a drag handler, moving within the same object still clicks.
    events.PointerDown(0, {10, 10});
    events.PointerMove(0, {250, 250});
    events.PointerUp(0, {250, 250});
    engine.Frame(0.016f);
    EXPECT_EQ(clicks, 1);
    // Handlers on a parent hear taps on its children.
    Box(a, "Label", {50, 50, 50, 50}).GetComponent<Image>()->raycastTarget = true;
    // The point lies inside Label (50..100), which has no handler, so the click goes up to A.
    Tap({60, 60});
    EXPECT_EQ(clicks, 2);
}

TEST_F(Pointers, DraggingCancelsTheClickAndReportsThePressPosition) {
    GameObject& list = Box(root, "List", {0, 0, 1080, 600});
    auto& listener = list.AddComponent<Listener>(&journal);
    events.PointerDown(0, {500, 300});
    events.PointerMove(0, {505, 300});  // within the threshold
    events.PointerMove(0, {560, 300});
    events.PointerMove(0, {600, 300});
    events.PointerUp(0, {600, 300});
    engine.Frame(0.016f);
    // The move that crosses the threshold raises both begin-drag and drag, and the next move
    // raises the second drag. On release, up comes before end-drag and no click follows.
    EXPECT_THAT(journal, ElementsAre("List.down", "List.begin-drag", "List.drag", "List.drag", "List.up",
                                     "List.end-drag"));

    journal.clear();
    events.PointerDown(0, {300, 200});
    // About 11.2 units from the press still counts as a click, whereas 60 units began a drag
    // above.
    events.PointerMove(0, {310, 205});
    events.PointerUp(0, {310, 205});
    engine.Frame(0.016f);
    EXPECT_THAT(journal, ElementsAre("List.down", "List.up", "List.click"));
    EXPECT_FLOAT_EQ(listener.clickPress.x, 300);
    EXPECT_FLOAT_EQ(listener.clickPress.y, 200);
}

TEST_F(Pointers, HandlerDestroyedMidGestureIsLeftAlone) {
    GameObject& a = Box(root, "A", {0, 0, 300, 300});
    a.AddComponent<Listener>(&journal);
    events.PointerDown(0, {100, 100});
    engine.Frame(0.016f);
    // The frame that follows lets the destruction take effect before the release, so neither up
    // nor click may reach the journal.
    engine.Destroy(a);
    engine.Frame(0.016f);
    events.PointerUp(0, {100, 100});
    engine.Frame(0.016f);
    EXPECT_THAT(journal, ElementsAre("A.down"));
}

}  // namespace
}  // namespace engine
