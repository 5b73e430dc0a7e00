#include <gtest/gtest.h>

#include "app/Play.h"

namespace reelplay {
namespace {

TEST(PlayGrid, ShowsThePicturesLargestOnThePortraitCanvas) {
    constexpr float Portrait = 9.0f / 16.0f;
    constexpr float Landscape = 16.0f / 9.0f;
    struct Case {
        std::size_t count;
        float aspect;
        PlayGrid grid;
    };
    for (const Case& c : {
             Case{1, Portrait, {1, 1}},
             Case{2, Portrait, {2, 1}},  // side by side: stacked, each would be half as high
             Case{3, Portrait, {2, 2}},  // 540 wide each, not 360 in a row of three
             Case{4, Portrait, {2, 2}},
             Case{2, Landscape, {1, 2}},  // landscape clips stack
             Case{4, Landscape, {1, 4}},
         }) {
        EXPECT_EQ(ChoosePlayGrid(c.count, 1080, 1920, c.aspect, 64), c.grid)
            << c.count << " clips of aspect " << c.aspect;
    }
}

TEST(PlayGrid, LabelsNameTheFileAsGiven) {
    EXPECT_EQ(PlayLabel("ep1/preview.mp4"), "ep1/preview.mp4");
    EXPECT_EQ(PlayLabel("/home/ann/clips/take-2.mp4"), "take-2.mp4");
}

}  // namespace
}  // namespace reelplay
