#include "engine/ui/Image.h"
#include "game/Gameplay/MiniGame/Drag/DragMiniGame.h"
#include "game/Gameplay/MiniGame/Tap/SimpleTapGameplay.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

// A drag area (1,1,2 gives 112), stepped one fixed step (0.02 s) a frame.
class DragTest : public GameplayTest {
protected:
    DragTest() {
        SetPlayedId("1,1,2");
        StartScene();
        FixedStep();
    }
    void FixedStep() { Step(0.02f); }
    void DragTo(float x, float y) {
        engine::PointerEventData data;
        data.position = {x, y};
        handle->OnDrag(data);
        FixedStep();
    }
    void Release() {
        engine::PointerEventData data;
        handle->OnEndDrag(data);
    }
    float Value() const { return barImage->FillAmount(); }
};

TEST_F(DragTest, TheHandleFollowsTheFingerAndJumpsBackWhenLetGo) {
    const engine::Vec3 rest = handle->StartPosition();
    EXPECT_FLOAT_EQ(rest.x, 540);
    EXPECT_FLOAT_EQ(rest.y, 960);
    DragTo(200, 300);
    EXPECT_TRUE(handle->IsDragging());
    EXPECT_FLOAT_EQ(handle->Position().x, 200);
    EXPECT_FLOAT_EQ(handle->Position().y, 300);
    Release();
    EXPECT_FALSE(handle->IsDragging());
    EXPECT_EQ(handle->Position(), rest);
}

TEST_F(DragTest, OnlyAMoveOfMoreThanAHundredOnOneAxisCounts) {
    DragTo(50, 50);  // the first test is against the origin: 50 is not more than 100
    EXPECT_FALSE(handle->IsStepPending());
    DragTo(150, 50);  // exactly 100
    EXPECT_FALSE(handle->IsStepPending());
    DragTo(230, 130);  // 80 on each axis, about 113 long
    EXPECT_FALSE(handle->IsStepPending());
    DragTo(330.5f, 130);  // 100.5
    EXPECT_TRUE(handle->IsStepPending());
    Wait(0.1f);
    EXPECT_FALSE(handle->IsStepPending());
    EXPECT_FLOAT_EQ(Value(), 0.1f);  // firstFill 0.05 + fillDeltaByDrag 0.05
    ASSERT_EQ(particleEffect->plays.size(), 1u);
    EXPECT_FLOAT_EQ(particleEffect->plays[0].position.x, 330.5f);
    EXPECT_TRUE(tapGame->IsSmile());
}

TEST_F(DragTest, OneStepAtATimeDeliveredAtTheLastDraggedPositionEvenAfterRelease) {
    DragTo(300, 300);  // far from the origin: counts
    ASSERT_TRUE(handle->IsStepPending());
    DragTo(500, 300);  // fast again while a step is pending: not counted
    DragTo(700, 300);
    Release();
    Wait(0.1f);
    ASSERT_EQ(particleEffect->plays.size(), 1u);
    EXPECT_FLOAT_EQ(particleEffect->plays[0].position.x, 700);
    EXPECT_EQ(handle->Position(), handle->StartPosition());
    // A later drag is tested against where the last one ended.
    DragTo(720, 300);
    EXPECT_FALSE(handle->IsStepPending());
}

TEST_F(DragTest, ASlowDragNeverFillsTheBar) {
    DragTo(60, 60);
    for (int i = 1; i <= 100; ++i) DragTo(60.0f + 9.0f * static_cast<float>(i), 60);
    Wait(0.2f);
    EXPECT_EQ(Value(), 0);
    EXPECT_TRUE(particleEffect->plays.empty());
}

}  // namespace
}  // namespace gameplay_test
