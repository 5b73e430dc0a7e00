/*
 * Gives tween tests a manager and one float to animate, and counts setter calls and completions so
 * that tests can tell whether a tween was touched at all.
 */
#pragma once

#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

namespace engine {

// One float driven by tweens, with counts of setter calls and completions.
class TweenFixture : public ::testing::Test {
protected:
    // Linear by default, which keeps expected values simple: Make(10, 1) from 0 stands at 5 after
    // half a second.
    Tween Make(float end, float duration, Ease ease = Ease::Linear) {
        Tween tween = manager.To([this] { return value; },
                                 [this](float v) {
                                     value = v;
                                     ++sets;
                                 },
                                 end, duration);
        tween.SetEase(ease).OnComplete([this] { ++completions; });
        return tween;
    }

    TweenManager manager;
    float value = 0;
    int sets = 0;
    int completions = 0;
};

}  // namespace engine
