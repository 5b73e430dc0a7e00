#include <algorithm>
#include <string>
#include <vector>

#include "engine/stroke/GesturePatterns.h"
#include "game/Content/ContentChecker.h"

namespace game {

void ContentChecker::CheckGestures() {
    std::string file;
    const auto document = Open(std::string(engine::GesturePatterns::DefaultFile), "", "", file);
    if (!document) return;
    engine::GesturePatterns patterns;
    const std::size_t before = _problems.size();
    ReadRecord(file, *document, patterns);
    const std::vector<ContentProblem> unread(_problems.begin() + static_cast<std::ptrdiff_t>(before),
                                             _problems.end());
    for (const auto& problem : patterns.Problems()) {
        // A member that could not be read keeps a default, which can break what holds it (a point
        // left at 0, 0 can leave its sample without extent): the reader's problem is the one to mend.
        const bool knockOn = std::any_of(unread.begin(), unread.end(), [&](const ContentProblem& read) {
            return read.pointer.starts_with(problem.pointer + "/");
        });
        if (!knockOn) AddUnlessFaulty(file, problem.pointer, problem.message);
    }
}

}  // namespace game
