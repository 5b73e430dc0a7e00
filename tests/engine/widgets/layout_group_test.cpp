/*
 * Tests the layout groups that place a panel's children in a column, a row or a grid. Each test
 * adds one group to a 500 x 800 panel, makes children, has them laid out by LayoutNow or by
 * running a frame, and compares rectangles measured from the panel's top left corner. The expected
 * values are worked out from padding, spacing and sizes. A group can also resize the children or
 * fit the panel to them, so what one layout writes carries over to the next in the same test.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/core/Template.h"
#include "engine/widgets/GridLayoutGroup.h"
#include "engine/widgets/HorizontalLayoutGroup.h"
#include "engine/widgets/VerticalLayoutGroup.h"

namespace engine {
namespace {

// A 500 x 800 panel at (100, 100); children are checked in the panel's space.
class LayoutTest : public WidgetFixture {
protected:
    GameObject& Child(const std::string& name, Vec2 size) {
        GameObject& go = Box(panel, name, {0, 0, size.x, size.y});
        // Start from centred anchors: the group must take over whatever the child had.
        go.Rect().anchorMin = go.Rect().anchorMax = go.Rect().pivot = {0.5f, 0.5f};
        return go;
    }
    static Rect In(const GameObject& go) { return go.Rect().RectInParent(); }

    // Needs root, which the base class has already made when this initializer runs. Child adds to
    // this panel, so the order of those calls is the child order that the groups follow.
    GameObject& panel = [this]() -> GameObject& {
        GameObject& p = root.CreateChild("Panel");
        PlaceTopLeft(p, {100, 100, 500, 800});
        return p;
    }();
};

// The tolerance allows for float rounding, as some expected sizes are not whole, such as 440 / 3.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.width, want.width, 1e-3);
    EXPECT_NEAR(got.height, want.height, 1e-3);
}

TEST_F(LayoutTest, VerticalStacksActiveChildrenInChildOrderWithPaddingAndSpacing) {
    auto& group = panel.AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the first child lands at x 10 and y 30, and 500 - 10
    // - 20 = 470 remains across.
    group.padding = {10, 20, 30, 40};
    group.spacing = 5;
    GameObject& a = Child("A", {100, 50});
    GameObject& b = Child("B", {200, 60});
    GameObject& hidden = Child("Hidden", {300, 300});
    hidden.SetActive(false);
    GameObject& d = Child("D", {150, 70});
    group.LayoutNow();
    ExpectRect(In(a), {10, 30, 100, 50});
    // B follows at 30 + 50 + 5 = 85 and D at 85 + 60 + 5 = 150. The inactive child between them
    // takes up neither its height nor a spacing.
    ExpectRect(In(b), {10, 85, 200, 60});
    ExpectRect(In(d), {10, 150, 150, 70});
    // The group has replaced the centred anchors and pivot from Child with the top left corner.
    EXPECT_EQ(d.Rect().anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(d.Rect().pivot, (Vec2{0, 0}));

    // Reordered siblings line up in their new order on the next frame, centred across.
    group.childAlignment = ChildAlignment::UpperCenter;
    // D now comes first at y 30, so A moves to 30 + 70 + 5 = 105 and B to 105 + 50 + 5 = 160. Each
    // is centred on its own width: D gets x 10 + 160 = 170.
    d.SetAsFirstSibling();
    Frames();
    ExpectRect(In(d), {10 + (470 - 150) / 2.0f, 30, 150, 70});
    ExpectRect(In(a), {10 + (470 - 100) / 2.0f, 105, 100, 50});
    ExpectRect(In(b), {10 + (470 - 200) / 2.0f, 160, 200, 60});
}

TEST_F(LayoutTest, AlignmentPlacesTheBlockInTheFreeSpace) {
    auto& group = panel.AddComponent<HorizontalLayoutGroup>();
    group.spacing = 10;
    GameObject& first = Child("First", {100, 100});
    GameObject& second = Child("Second", {100, 60});
    struct Case {
        ChildAlignment alignment;
        float x, y;  // of the first child; the block is 210 x 100 in 500 x 800
    };
    // The free space is 500 - 210 = 290 across and 800 - 100 = 700 down. None, half or all of it
    // goes before the block, which gives x 0, 145 or 290 and y 0, 350 or 700.
    const Case cases[] = {
        {ChildAlignment::UpperLeft, 0, 0},        {ChildAlignment::UpperCenter, 145, 0},
        {ChildAlignment::UpperRight, 290, 0},     {ChildAlignment::MiddleLeft, 0, 350},
        {ChildAlignment::MiddleCenter, 145, 350}, {ChildAlignment::MiddleRight, 290, 350},
        {ChildAlignment::LowerLeft, 0, 700},      {ChildAlignment::LowerCenter, 145, 700},
        {ChildAlignment::LowerRight, 290, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        group.childAlignment = c.alignment;
        group.LayoutNow();
        ExpectRect(In(first), {c.x, c.y, 100, 100});
        // Across the row each child aligns on its own.
        const float secondY = c.y == 0 ? 0.0f : (c.y == 350 ? 370.0f : 740.0f);
        ExpectRect(In(second), {c.x + 110, secondY, 100, 60});
    }
}

TEST_F(LayoutTest, ControlledSizesShareTheLengthAndFillAcross) {
    auto& group = panel.AddComponent<HorizontalLayoutGroup>();
    group.padding = {10, 10, 10, 10};
    group.spacing = 20;
    group.childControlWidth = true;
    group.childControlHeight = true;
    GameObject& a = Child("A", {50, 50});
    GameObject& b = Child("B", {300, 10});
    GameObject& c = Child("C", {5, 5});
    group.LayoutNow();
    // Padding leaves 500 - 20 = 480, and two spacings take 40 of it. The three children share the
    // other 440 equally, whatever widths they had, and fill the height of 800 - 20 = 780.
    const float w = (480 - 40) / 3.0f;
    ExpectRect(In(a), {10, 10, w, 780});
    ExpectRect(In(b), {10 + w + 20, 10, w, 780});
    ExpectRect(In(c), {10 + 2 * (w + 20), 10, w, 780});

    // Only heights controlled: widths are the children's own.
    group.childControlWidth = false;
    a.Rect().sizeDelta.x = 70;
    group.LayoutNow();
    ExpectRect(In(a), {10, 10, 70, 780});
    // B starts at 10 + 70 + 20 = 100. Its own width is now the w that the earlier layout wrote,
    // not the 300 it was made with.
    ExpectRect(In(b), {100, 10, w, 780});
}

TEST_F(LayoutTest, FittedContentGrowsWithChildrenMadeFromTemplates) {
    auto& group = panel.AddComponent<VerticalLayoutGroup>();
    group.padding = {0, 0, 10, 10};
    group.spacing = 4;
    group.fitContentHeight = true;
    group.childControlWidth = true;
    group.childControlHeight = true;  // ignored on the fitted axis: rows keep their height
    // The function dereferences its parent, so these rows can only be made under an object.
    Template<GameObject> row("Row", [this](Scene&, GameObject* parent) -> GameObject& {
        return Box(*parent, "Row", {0, 0, 10, 100});
    });
    for (int i = 0; i < 3; ++i) row.Instantiate(panel);
    // No LayoutNow here: running a frame has to be enough for the group to pick up the new rows
    // and resize the panel.
    Frames();
    // 10 + 300 + 8 + 10 = 328, down from 800, so fitting shrinks the panel as well as growing it.
    EXPECT_FLOAT_EQ(panel.Rect().Size().y, 10 + 3 * 100 + 2 * 4 + 10);
    EXPECT_FLOAT_EQ(panel.Rect().Size().x, 500);
    // The third row starts at 10 + 2 * (100 + 4) = 218. It was made 10 wide and fills 500 because
    // the group controls widths.
    ExpectRect(In(panel.Child(2)), {0, 218, 500, 100});
    EXPECT_FLOAT_EQ(panel.Rect().RectInParent().y, 100) << "the top edge stays put";

    GameObject& added = row.Instantiate(panel);
    // A row is added and another switched off, so three still count: the height stays 328 and the
    // new row takes the last place, at 218.
    panel.Child(0).SetActive(false);
    Frames();
    EXPECT_FLOAT_EQ(panel.Rect().Size().y, 10 + 3 * 100 + 2 * 4 + 10);
    ExpectRect(In(added), {0, 218, 500, 100});

    engine.Destroy(added);
    Frames();
    // Two active rows are left, with one spacing between them: 10 + 200 + 4 + 10 = 224.
    EXPECT_FLOAT_EQ(panel.Rect().Size().y, 10 + 2 * 100 + 4 + 10);
}

TEST_F(LayoutTest, GridColumnsComeFromTheConstraint) {
    auto& grid = panel.AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 20};
    std::vector<GameObject*> cells;
    cells.reserve(7);
    // Made 30 x 30, so the 100 x 50 expected below shows that the grid gives each child the cell
    // size.
    for (int i = 0; i < 7; ++i) cells.push_back(&Child("Cell" + std::to_string(i), {30, 30}));
    struct Case {
        GridLayoutGroup::Constraint constraint;
        int count;
        int columns;
    };
    // A fixed row count sets the columns by rounding up: 7 cells in 2 rows need 4 columns, and in
    // 3 rows they need 3.
    const Case cases[] = {
        {GridLayoutGroup::Constraint::Flexible, 0, 4},  // (500 + 10) / 110 columns fit
        {GridLayoutGroup::Constraint::FixedColumnCount, 2, 2},
        {GridLayoutGroup::Constraint::FixedRowCount, 2, 4},
        {GridLayoutGroup::Constraint::FixedRowCount, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.constraint) << " x" << c.count);
        grid.constraint = c.constraint;
        grid.constraintCount = c.count;
        grid.LayoutNow();
        for (int i = 0; i < 7; ++i) {
            // Cells fill row by row. With 4 columns, cell 5 is in column 1 of row 1, at (110, 70),
            // as one step is 100 + 10 across and 50 + 20 down.
            const int column = i % c.columns, row = i / c.columns;
            ExpectRect(In(*cells[i]),
                       {static_cast<float>(column) * 110, static_cast<float>(row) * 70, 100, 50});
        }
    }

    // Width that fits exactly four columns still gets four.
    grid.constraint = GridLayoutGroup::Constraint::Flexible;
    // (430 + 10) / 110 is exactly 4, so a rounding error must not push the result down to 3.
    // ShapeFor gives the answer without moving the cells.
    panel.Rect().sizeDelta.x = 430;
    EXPECT_EQ(grid.ShapeFor(7, panel.Rect().Size()).columns, 4);
}

TEST_F(LayoutTest, GridFitsItsContentAndAlignsTheBlock) {
    auto& grid = panel.AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 10};
    grid.padding = {5, 5, 5, 5};
    for (int i = 0; i < 5; ++i) Child("Cell" + std::to_string(i), {1, 1});

    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    grid.fitContentHeight = true;
    grid.LayoutNow();
    // Five cells in 2 columns make 3 rows, so the height is 5 + 150 + 20 + 5 = 180. The width is
    // not fitted and stays 500.
    EXPECT_FLOAT_EQ(panel.Rect().Size().y, 5 + 3 * 50 + 2 * 10 + 5);
    EXPECT_FLOAT_EQ(panel.Rect().Size().x, 500);

    grid.fitContentHeight = false;
    grid.childAlignment = ChildAlignment::LowerRight;
    // The fitted layout left the height at 180, so it is put back to give the block free space to
    // be aligned in.
    panel.Rect().sizeDelta.y = 800;
    grid.LayoutNow();
    // The block is 210 x 170; it sits in the padded area's bottom-right corner.
    ExpectRect(In(panel.Child(0)), {5 + 490 - 210, 5 + 790 - 170, 100, 50});
    // The fifth cell is alone in the last row. It keeps the left column, at x 285, because the
    // block is aligned as a whole and not row by row.
    ExpectRect(In(panel.Child(4)), {5 + 490 - 210, 5 + 790 - 50, 100, 50});

    // Flexible with a fitted width takes the squarest grid: 5 cells in 3 columns.
    grid.constraint = GridLayoutGroup::Constraint::Flexible;
    grid.fitContentWidth = grid.fitContentHeight = true;
    grid.LayoutNow();
    // 3 columns give a width of 5 + 300 + 20 + 5 = 330, and the 2 rows they need give a height of
    // 5 + 100 + 10 + 5 = 120.
    EXPECT_FLOAT_EQ(panel.Rect().Size().x, 5 + 3 * 100 + 2 * 10 + 5);
    EXPECT_FLOAT_EQ(panel.Rect().Size().y, 5 + 2 * 50 + 10 + 5);
}

TEST_F(LayoutTest, SettingsThatCannotBeLaidOutAreNamedAndLoggedOnce) {
    auto& grid = panel.AddComponent<GridLayoutGroup>();
    Child("Cell", {1, 1});
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Zero columns cannot hold a cell. A direct LayoutNow throws, with the kind of group, the
    // object's name and the setting in the message.
    grid.constraintCount = 0;
    try {
        grid.LayoutNow();
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("grid layout group 'Panel'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("constraint count"), std::string::npos) << e.what();
    }
    // In a frame the same error is logged instead of thrown, and three frames with the setting
    // unchanged give one entry.
    Frames(3);
    EXPECT_EQ(logSink->Find(LogLevel::Error, "grid layout group 'Panel'").size(), 1u);
    // With a usable count the next frame lays out again, so the earlier error has not switched the
    // group off. The cell was made 1 x 1 and takes the default cell size, 100 x 100.
    grid.constraintCount = 1;
    Frames();
    ExpectRect(In(panel.Child(0)), {0, 0, 100, 100});
}

}  // namespace
}  // namespace engine
