#pragma once

#include <string_view>

#include "engine/math/Vec.h"

namespace engine {

class FeedbackPlayer;

// One effect of a feedback player (a burst of particles, a rumble...). Inactive entries are skipped.
class Feedback {
public:
    bool active = true;

    virtual ~Feedback() = default;
    // Short name for messages ("particle burst").
    virtual std::string_view Kind() const = 0;
    // `intensity` scales the effect; it is never negative here.
    virtual void Play(FeedbackPlayer& player, Vec2 canvasPosition, float intensity) = 0;
};

}  // namespace engine
