#pragma once

#include <string>

namespace engine {

// What a gesture detector answers for one finished drawing: the best authored pattern and its score
// from 0 to 1, or the one empty result (compared by identity) when no pattern matched well enough.
struct GestureResult {
    std::string patternId;
    float score = 0;

    static const GestureResult& Empty() {
        static const GestureResult empty;
        return empty;
    }
    bool IsEmpty() const { return this == &Empty(); }
};

}  // namespace engine
