/*
 * Drives a circular scroll list by calls and by pointer events, and checks which item each box
 * shows, where the boxes sit and which events are raised. MakeList builds a fresh list over a bank
 * whose items are their own index as text, so a box's text tells which item it holds. Tests then
 * move the list by ScrollBy, SnapTo, a drag or a tap, let it come to rest, and compare texts, x
 * positions, recorded changes and the number of ended movements.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "ViewsFixture.h"
#include "engine/views/CircularScrollList.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatNear;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pointwise;

// Items are their own index as text; like the game's bank it hands out one reusable object.
class NumberBank : public IListBank<std::string> {
public:
    explicit NumberBank(int listLength) : length(listLength) {}
    int GetListLength() override { return length; }
    // The returned reference points to a single member that the next call overwrites, so the text
    // must be used or copied before another fetch. An index outside 0..length-1 throws, which
    // exposes a list that asks without wrapping.
    const std::string& GetListContent(int index) override {
        if (index < 0 || index >= length) throw std::out_of_range("bank index " + std::to_string(index));
        ++fetches;
        _current = std::to_string(index);
        return _current;
    }
    // Tests change this directly and then call Reload to make the list notice.
    int length;
    int fetches = 0;

private:
    std::string _current;
};

class NumberBox : public Component, public IListBox<std::string> {
public:
    void UpdateDisplayContent(const std::string& content) override {
        // Copied, because the bank overwrites the referenced string on its next fetch.
        shown = content;
        ++refreshes;
    }
    std::string shown;
    int refreshes = 0;
};

class Carousel : public ViewsFixture {
protected:
    // The middle of the list panel: 1080 / 2 across, and 800 + 400 / 2 down.
    static constexpr float kCentreX = 540, kCentreY = 1000;

    // The list spans the canvas width at y 800..1200, its container sits at its centre, boxes are 280 wide.
    // Replaces the list made before, if any.
    CircularScrollList& MakeList(int boxes, int items) {
        // The old list was given a reference to the old bank, so it is destroyed, with a frame for
        // that to take effect, before the bank is replaced below.
        if (list) {
            engine.Destroy(list->gameObject());
            Frames();
        }
        changes.clear();
        ended = 0;
        bank = std::make_unique<NumberBank>(items);
        GameObject& listObject = Panel(root, "List", {0, 800, 1080, 400});
        auto& l = listObject.AddComponent<CircularScrollList>();
        container = &listObject.CreateChild("Boxes");
        for (int i = 0; i < boxes; ++i) {
            GameObject& box = container->CreateChild("Box" + std::to_string(i));
            box.Rect().sizeDelta = {280, 300};
            box.AddComponent<Image>();
            box.AddComponent<NumberBox>();
        }
        l.boxContainer = container;
        l.SetBank(*bank);
        // Subscribed before the first frame, so an event raised while the list sets up would be
        // recorded too.
        l.CenteredContentChanged().Add([this](int id) { changes.push_back(id); });
        l.MovementEnded().Add([this] { ++ended; });
        list = &l;
        Frames();
        return l;
    }
    NumberBox& BoxAt(std::size_t child) const { return *container->Child(child).GetComponent<NumberBox>(); }
    // Texts in child order, which need not be the order on screen: with five boxes the last child
    // sits furthest left.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < container->ChildCount(); ++i) out.push_back(BoxAt(i).shown);
        return out;
    }
    std::vector<float> Xs() const {
        std::vector<float> out;
        for (std::size_t i = 0; i < container->ChildCount(); ++i)
            out.push_back(container->Child(i).Rect().anchoredPosition.x);
        return out;
    }
    int TotalRefreshes() const {
        int total = 0;
        for (std::size_t i = 0; i < container->ChildCount(); ++i) total += BoxAt(i).refreshes;
        return total;
    }
    // The remainder of a negative number is negative in C++, hence the second step: with length
    // 10, -1 gives -1, then 9, then 9. The length must not be zero.
    int Wrap(int id) const { return ((id % bank->length) + bank->length) % bank->length; }
    // The child-1 rule with 3 boxes: left, centre, right, in place and showing their items.
    void ExpectRestingOn(int id) const {
        SCOPED_TRACE("resting on " + std::to_string(id));
        EXPECT_FALSE(list->IsMoving());
        EXPECT_EQ(list->GetCenteredContentID(), id);
        EXPECT_EQ(list->CenteredBox(), &container->Child(1));
        EXPECT_THAT(Shown(), ElementsAre(std::to_string(Wrap(id - 1)), std::to_string(id),
                                         std::to_string(Wrap(id + 1))));
        // The boxes are 280 wide and rest 300 apart. The comparison is exact, so a list at rest
        // must have landed on a whole step.
        EXPECT_THAT(Xs(), ElementsAre(-300, 0, 300));
    }
    // Returns the number of frames run, so that callers can limit how long a movement takes. The
    // cap keeps a list that never rests from hanging the test.
    int RunUntilResting(int maxFrames = 600) {
        int frames = 0;
        while (list->IsMoving() && frames < maxFrames) {
            Frames();
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<NumberBank> bank;
    GameObject* container = nullptr;
    CircularScrollList* list = nullptr;
    std::vector<int> changes;
    int ended = 0;
};

struct StartCase {
    int boxes, items;
    std::vector<std::string> shown;
    std::vector<float> xs;
};

TEST_F(Carousel, StartsWithItemZeroCentredAndRaisesNothing) {
    // Child i starts i - 1 steps from the centre, and a box too far right goes round to the left.
    // With 5 boxes and 7 items the fourth child is at +2, but the fifth would be at +3 and becomes
    // -2: x is -600 and the item is 5.
    const StartCase cases[] = {
        {3, 4, {"3", "0", "1"}, {-300, 0, 300}},
        {5, 7, {"6", "0", "1", "2", "5"}, {-300, 0, 300, 600, -600}},
        {2, 4, {"3", "0"}, {-300, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.boxes) + " boxes");
        MakeList(c.boxes, c.items);
        EXPECT_THAT(Shown(), ElementsAreArray(c.shown));
        EXPECT_THAT(Xs(), ElementsAreArray(c.xs));
        EXPECT_EQ(list->GetCenteredContentID(), 0);
        EXPECT_EQ(list->CenteredBox(), &container->Child(1));
        EXPECT_EQ(TotalRefreshes(), c.boxes) << "one refresh per box";
        Frames(5);
        EXPECT_THAT(changes, IsEmpty());
        EXPECT_EQ(ended, 0);
    }
}

struct WrapCase {
    int length, step;
    std::vector<int> centred;  // after each step
};

TEST_F(Carousel, ItemsWrapInBothDirections) {
    const WrapCase cases[] = {
        {4, -1, {3, 2, 1, 0, 3}}, {4, +1, {1, 2, 3, 0, 1}}, {2, -1, {1, 0, 1}},
        {2, +1, {1, 0, 1}},       {1, +1, {0, 0, 0}},       {1, -1, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length) + ", step " + std::to_string(c.step));
        MakeList(3, c.length);
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.centred.size(); ++i) {
            // Passing false skips the animation, so the list is already at rest when the call
            // returns and no frame is needed before the checks.
            list->ScrollBy(c.step, false);
            seen.push_back(list->GetCenteredContentID());
            ExpectRestingOn(c.centred[i]);
        }
        EXPECT_EQ(seen, c.centred);
        // Each step counts as one ended movement, even in a list of one, where the centred item
        // stays the same.
        EXPECT_EQ(ended, static_cast<int>(c.centred.size()));
        // An unchanged item (a list of one) raises no change.
        EXPECT_EQ(changes, c.length == 1 ? std::vector<int>{} : c.centred);
    }
}

TEST_F(Carousel, BoxesFollowTheFingerAndASlowReleaseSnapsBack) {
    MakeList(3, 10);
    events.PointerDown(0, {kCentreX, kCentreY});
    Frames();
    for (int i = 1; i <= 5; ++i) {
        events.PointerMove(0, {kCentreX - 20.f * static_cast<float>(i), kCentreY});
        Frames();
    }
    EXPECT_EQ(list->CurrentMotion(), CircularScrollList::Motion::Dragging);
    // The finger moved 5 x 20 = 100 units left, and the boxes moved with it from -300, 0 and 300.
    // That is a third of a step, so item 0 stays centred.
    EXPECT_THAT(Xs(), Pointwise(FloatNear(0.01f), {-400.f, -100.f, 200.f}));
    Frames(20);  // the finger rests, so the throw dies down
    events.PointerUp(0, {kCentreX - 100, kCentreY});
    Frames();
    EXPECT_EQ(list->CurrentMotion(), CircularScrollList::Motion::Snapping)
        << "no inertia from a resting finger";
    EXPECT_EQ(ended, 0);
    EXPECT_LE(RunUntilResting(), 16) << "a short eased movement";
    ExpectRestingOn(0);
    EXPECT_THAT(changes, IsEmpty()) << "the centre never passed the half-way mark";
    EXPECT_EQ(ended, 1);
}

TEST_F(Carousel, AFlungListCoastsThenSnapsOntoABox) {
    MakeList(3, 10);
    events.PointerDown(0, {kCentreX, kCentreY});
    Frames();
    for (int i = 1; i <= 10; ++i) {
        events.PointerMove(0, {kCentreX - 40.f * static_cast<float>(i), kCentreY});
        Frames();
    }
    events.PointerUp(0, {kCentreX - 400, kCentreY});
    Frames();
    const double released = list->ScrollPosition();
    EXPECT_EQ(list->CurrentMotion(), CircularScrollList::Motion::Coasting);
    // 400 units are 1.33 steps of 300: the half-way mark at 150 is passed, the next one at 450 is
    // not, so there is one change.
    EXPECT_THAT(changes, ElementsAre(1)) << "changes are raised during the drag";

    RunUntilResting();
    const int centred = list->GetCenteredContentID();
    // Positions count in boxes, so a whole number means that a box is exactly centred.
    EXPECT_EQ(list->ScrollPosition(), std::floor(list->ScrollPosition()));
    EXPECT_GT(list->ScrollPosition(), released + 1) << "inertia carried the list past the release point";
    ExpectRestingOn(centred);
    EXPECT_EQ(ended, 1);
    // Coasting may not skip an item: each reported one follows the one before it, with 9 followed
    // by 0.
    for (std::size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i], Wrap(changes[i - 1] + 1)) << i;
    EXPECT_EQ(changes.back(), centred);
}

TEST_F(Carousel, OnlyBoxesThatChangeItemAreRefreshed) {
    MakeList(3, 10);
    ASSERT_EQ(TotalRefreshes(), 3);
    list->ScrollBy(1, false);
    EXPECT_EQ(TotalRefreshes(), 4) << "the left box moved to the right end";
    EXPECT_THAT(Shown(), ElementsAre("0", "1", "2"));
    list->ScrollBy(-2, false);
    // Going from item 1 back to 9 moves two boxes to the left end, so two refreshes are added to
    // the four.
    EXPECT_EQ(TotalRefreshes(), 6);
    EXPECT_THAT(Shown(), ElementsAre("8", "9", "0"));
    list->ScrollBy(7, false);
    EXPECT_EQ(TotalRefreshes(), 9) << "a long jump refreshes each box once";
    EXPECT_THAT(Shown(), ElementsAre("5", "6", "7"));
    // One fetch for each refresh: the list does not ask the bank for content that it does not
    // show.
    EXPECT_EQ(bank->fetches, TotalRefreshes());

    list->ScrollBy(3);
    RunUntilResting();
    EXPECT_EQ(TotalRefreshes(), 12) << "an animated move of three boxes refreshes three";
    ExpectRestingOn(9);
}

TEST_F(Carousel, SnapToTakesTheShortWayRoundAndEndsOnce) {
    MakeList(3, 10);
    list->SnapTo(8);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(list->IsMoving());
    EXPECT_LE(RunUntilResting(), 16);
    // The scroll position is not wrapped, unlike the content ID: from 0, two steps left give -2,
    // which is item 8.
    EXPECT_EQ(list->ScrollPosition(), -2) << "left through 9 rather than right through 1..7";
    EXPECT_THAT(changes, ElementsAre(9, 8));
    EXPECT_EQ(ended, 1);
    ExpectRestingOn(8);

    list->SnapTo(8);
    EXPECT_FALSE(list->IsMoving());
    EXPECT_EQ(ended, 1) << "already there: nothing happens";

    list->SnapTo(3);  // five either way: goes right
    RunUntilResting();
    // Continues from the unwrapped position: -2 + 5 = 3.
    EXPECT_EQ(list->ScrollPosition(), 3);

    // Steps during a snap add up from where it is going.
    list->ScrollBy(1);
    Frames(2);
    // Comes before the first step has landed. The target moves on from 4 to 5 and both steps end
    // as one movement, so the count rises only from 2 to 3.
    list->ScrollBy(1);
    RunUntilResting();
    ExpectRestingOn(5);
    EXPECT_EQ(ended, 3);

    // SnapTo does not wrap its argument as ScrollBy does: just outside 0..9 on either side it
    // throws, with the list's name and the bad index in the message.
    for (int bad : {10, -1}) {
        try {
            list->SnapTo(bad);
            FAIL() << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_THAT(e.what(), HasSubstr("'List'"));
            EXPECT_THAT(e.what(), HasSubstr(std::to_string(bad)));
        }
    }
}

TEST_F(Carousel, ATapOnASideBoxBringsItToTheCentre) {
    MakeList(3, 10);
    // 300 units right of the centre is the neighbouring box, which shows item 1.
    Tap({kCentreX + 300, kCentreY});
    RunUntilResting();
    ExpectRestingOn(1);
    Tap({kCentreX, kCentreY});
    Frames();
    EXPECT_FALSE(list->IsMoving()) << "the centred box stays";
    Tap({kCentreX - 300, kCentreY});
    RunUntilResting();
    ExpectRestingOn(0);
    // One movement for each tap on a side box and none for the tap on the centred box.
    EXPECT_EQ(ended, 2);
}

TEST_F(Carousel, AnEmptyBankShowsNothingUntilReloaded) {
    MakeList(3, 0);
    EXPECT_EQ(list->GetCenteredContentID(), -1);
    EXPECT_EQ(list->CenteredBox(), nullptr);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(container->Child(i).ActiveSelf());
    // With no items a step is ignored, and no movement starts.
    list->ScrollBy(1);
    EXPECT_FALSE(list->IsMoving());

    bank->length = 10;
    list->Reload();
    ExpectRestingOn(0);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(container->Child(i).ActiveSelf());

    list->SnapTo(5, false);
    bank->length = 8;
    list->Reload();
    // Reload keeps the centred item while it still exists: 5 is valid among 8 items, but not among
    // 3, where the list falls back to 0.
    ExpectRestingOn(5);
    bank->length = 3;
    list->Reload();
    ExpectRestingOn(0);
    EXPECT_THAT(changes, ElementsAre(5)) << "reloading raises nothing";
}

TEST_F(Carousel, BadSetupsAreReportedByName) {
    MakeList(3, 4);
    EXPECT_EQ(&list->GetBank<std::string>(), bank.get());
    try {
        // The bank holds strings, so asking for another content type throws and names the list.
        list->GetBank<int>();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("'List'"));
    }

    // A box without an IListBox<std::string>, found when the list sets up.
    MakeList(3, 4);
    container->CreateChild("Stray");
    try {
        // No frame runs after the stray child is added, so it is Reload itself that finds it and
        // throws.
        list->Reload();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("'Stray'"));
    }

    // No boxes at all: the list's Start logs it, naming the container.
    GameObject& bare = Panel(root, "Bare", {0, 0, 100, 100});
    auto& lonely = bare.AddComponent<CircularScrollList>();
    lonely.boxContainer = &bare.CreateChild("Empty");
    NumberBank small(2);
    lonely.SetBank(small);
    // Unlike the Reload case, the failure does not leave the frame as an exception; it ends up as
    // one log entry.
    Frames();
    EXPECT_EQ(logSink->Find(LogLevel::Exception, "'Empty' has no boxes").size(), 1u);
}

}  // namespace
}  // namespace engine
