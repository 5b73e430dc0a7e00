#pragma once

#include <optional>
#include <vector>

#include "engine/footage/ClipThumbnails.h"

namespace engine {

// A stretch of footage to play in a loop: pictures `start` to `end` - 1. The picture after its last,
// `end`, is the one the loop replaces with `start`, so the smaller they differ the less the wrap shows.
struct LoopChoice {
    int start = 0;
    int end = 0;
    double startSeconds = 0;
    double endSeconds = 0;  // when picture `end` would show: the loop lasts endSeconds - startSeconds
    // Difference(picture start, picture end): the jump a viewer sees at the wrap.
    double jump = 0;
};

// The loop of at least `minSeconds` whose wrap jumps least. Each candidate is judged on the pictures at
// the wrap and their neighbours on either side, so that the motion's direction matches too (breath in
// against breath out would otherwise pass for a match); ties go to the longer loop. Nothing when the
// footage is too short for such a loop.
std::optional<LoopChoice> FindLoop(const std::vector<Thumbnail>& pictures, double minSeconds);

// The median difference between one picture and the next: how far footage moves by itself, against
// which a jump can be judged (one within it does not show). 0 for fewer than two pictures.
double TypicalStep(const std::vector<Thumbnail>& pictures);

// Whether a wrap that jumps by `jump` shows, in footage that moves `step` from one picture to the next:
// when it is three times that and more than 2 grey levels (a wrap in the shipped loops is about one
// step; a loop cut at a random place jumps ten times as far).
inline constexpr double kLeastVisibleJump = 2.0;
inline bool JumpShows(double jump, double step) {
    return jump > kLeastVisibleJump && jump > 3 * step;
}

// The picture of `clip`, from `earliestSeconds` on, closest to `target`.
struct EntryChoice {
    int picture = 0;
    double seconds = 0;
    double difference = 0;
};
std::optional<EntryChoice> FindEntry(const std::vector<Thumbnail>& clip, const Thumbnail& target,
                                     double earliestSeconds);

}  // namespace engine
