#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/Content/ContentProblem.h"

namespace game {

// A video the content names, with where it is first named and what the game does with it.
struct NamedClip {
    std::string file;     // the JSON file naming it, relative to the content folder
    std::string pointer;  // the member naming it
    std::string video;    // its video path, relative to StreamingAssets/
    std::string role;     // an import-clip role: idle, smile, laughter, final, chapter or preview
    bool loops = false;   // an idle loop or a chapter's background, whose last picture leads into its first
};

// Every video the content's JSON files name that is there, once each, by the member that names it.
std::vector<NamedClip> NamedClips(const std::filesystem::path& contentDir);

// What the check does not refuse but an author should hear of, as problems of the file and member that
// name the clip: a clip that costs far more to play than one made at the guide's size and rate (naming
// the import-clip command that makes one), and a loop whose last picture jumps visibly from its first
// (naming find-loop). Clips that cannot be opened are left to the check. The clips are read in parallel.
std::vector<ContentProblem> ClipWarnings(const std::filesystem::path& contentDir);

// The full check of the content (CheckContent) and the clip warnings, each clip opened once: its
// warnings are read while the check has it open, and only clips the check does not decode are opened
// again for them.
struct AdvisedCheck {
    std::vector<ContentProblem> problems;
    std::vector<ContentProblem> warnings;
    std::set<std::string> namedMedia;  // as ContentChecker::NamedMedia
};
AdvisedCheck CheckContentWithAdvice(const std::filesystem::path& contentDir);

}  // namespace game
