#pragma once

#include <cstddef>
#include <vector>

#include "engine/stroke/GesturePattern.h"

namespace engine {

// Which of many drawings of one shape (by several people) to keep as samples: the `count` that best
// stand for all of them, beside the samples the pattern has already. Picked one at a time, each the
// drawing that most shortens the distances from the other drawings to their nearest sample (kept or
// picked), so the first picks are the common ways of drawing the shape and later ones the rarer
// ways nothing covers yet; a drawing unlike all others (a slip) stands for none and is picked last. Answers
// indices into `drawings`, in the order picked; all of them when there are no more than `count`. Drawings the
// recognizer cannot use are never picked.
std::vector<std::size_t> PickRepresentatives(const std::vector<GestureDrawing>& drawings,
                                             const std::vector<GestureDrawing>& kept, std::size_t count);

}  // namespace engine
