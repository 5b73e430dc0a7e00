#pragma once

#include <string>

namespace game {

// One fault in the authored content: the file (a path relative to the content folder), the JSON
// pointer of the member at fault ("" for the file as a whole) and what is wrong.
struct ContentProblem {
    std::string file;
    std::string pointer;
    std::string message;

    bool operator==(const ContentProblem&) const = default;
};

// "episodes/ep1/episode.json: /episodeData/chapters/1/id: chapter ids must run ...", or
// "file: message" for a problem of the whole file.
std::string Describe(const ContentProblem& problem);

}  // namespace game
