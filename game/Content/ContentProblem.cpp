/*
 * Turns a problem into one line of text, dropping an empty pointer with its separator.
 */
#include "game/Content/ContentProblem.h"

namespace game {

std::string Describe(const ContentProblem& problem) {
    if (problem.pointer.empty()) return problem.file + ": " + problem.message;
    return problem.file + ": " + problem.pointer + ": " + problem.message;
}

}  // namespace game
