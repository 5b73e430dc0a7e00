/*
 * Checks the segment strip on its own, calling Setup and MarkNext directly instead of going
 * through the chapter screen. Setup rebuilds the children between the "Start" and "End" pieces,
 * and MarkNext animates one segment and reports through a promise. The tests read the result from
 * the container's children in order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "game/UI/Chapter/LevelProgress.h"
#include "game/UI/Chapter/LevelProgressSegment.h"
#include "tests/game/lobby/LobbyFixture.h"

namespace lobby_test {
namespace {

using ::testing::ElementsAre;

class Strip : public LobbyTest {
protected:
    // Per segment: its fill, icon and label.
    std::vector<std::string> Pieces() const {
        std::vector<std::string> pieces;
        for (std::size_t i = 0; i < stripContainer->ChildCount(); ++i) {
            engine::GameObject& child = stripContainer->Child(i);
            // Inactive children are left out, because right after a second Setup the previous
            // strip may still be in the container until a frame has run.
            if (!child.ActiveSelf()) continue;
            auto* segment = child.GetComponent<game::LevelProgressSegment>();
            if (!segment) {
                pieces.push_back(child.Name());
                continue;
            }
            // The fill is cut to three characters, not rounded, so 0.96 would read "0.9". The icon
            // is reduced to its file name; without a slash, rfind plus one wraps to 0 and the
            // whole string is kept.
            pieces.push_back(std::to_string(segment->_lineFG->FillAmount()).substr(0, 3) + " " +
                             segment->_icon->sprite.substr(segment->_icon->sprite.rfind('/') + 1) + " '" +
                             segment->_label->text + "'");
        }
        return pieces;
    }
};

TEST_F(Strip, SetupMarksTheFirstSegmentsAndNumbersTheOthers) {
    // The second argument is the zero-based index of the last marked segment: 1 marks two segments
    // and -1 marks none. Names and labels count from one, so index 2 is Segment_3.
    strip->Setup(4, 1);
    EXPECT_THAT(Pieces(), ElementsAre("Start", "1.0 marked.png ''", "1.0 marked.png ''",
                                      "0.0 segment.png '3'", "0.0 segment.png '4'", "End"));
    EXPECT_EQ(strip->Segments().at(2)->gameObject().Name(), "Segment_3") << "named for scripts";
    strip->Setup(3, -1);
    EXPECT_THAT(Pieces(), ElementsAre("Start", "0.0 segment.png '1'", "0.0 segment.png '2'",
                                      "0.0 segment.png '3'", "End"));
    Step();
    EXPECT_EQ(stripContainer->ChildCount(), 5u);  // the first strip is gone
    strip->Setup(0, -1);
    EXPECT_THAT(Pieces(), ElementsAre("Start", "End"));
}

TEST_F(Strip, MarkNextFillsOverAQuarterSecondAndTellsWhetherItWasTheLast) {
    strip->Setup(4, -1);
    std::vector<bool> results;
    strip->MarkNext(3).Then([&](bool last) { results.push_back(last); });
    game::LevelProgressSegment& fourth = *strip->Segments().at(3);
    Steps(4);  // 0.133 s: half full, still numbered
    EXPECT_GT(fourth._lineFG->FillAmount(), 0.3f);
    EXPECT_LT(fourth._lineFG->FillAmount(), 0.7f);
    EXPECT_EQ(fourth._label->text, "4");
    EXPECT_TRUE(results.empty());
    // Eight frames come to about 0.267 s, just past the quarter second. Only then does the promise
    // resolve, the label clear and the icon change.
    Steps(4);
    EXPECT_THAT(results, ElementsAre(true));
    EXPECT_EQ(fourth._label->text, "");
    EXPECT_EQ(fourth._icon->sprite, "pictures/ui/marked.png");

    // Index 1 of four is not the last, so this reports false. Segments need not be marked in
    // order, as index 3 was done first.
    strip->MarkNext(1).Then([&](bool last) { results.push_back(last); });
    Steps(9);
    EXPECT_THAT(results, ElementsAre(true, false));

    bool rejected = false;
    // Four segments end at index 3, so 4 is out of range, and the rejection arrives without a
    // frame being run.
    strip->MarkNext(4).Catch([&](std::exception_ptr) { rejected = true; });
    EXPECT_TRUE(rejected);
}

}  // namespace
}  // namespace lobby_test
