/*
 * Grows the pattern file from a file of labelled drawings. Both files are loaded before anything
 * is written; then, pattern by pattern, the drawings with its id that are not yet samples become
 * candidates, PickRepresentatives chooses among them and AppendSamples writes the choice to the
 * file. Labels without a pattern are gathered first and named at the end.
 */
#include "app/GestureLearn.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GestureCheck.h"
#include "engine/stroke/GestureDrawings.h"
#include "engine/stroke/GestureLearning.h"
#include "engine/stroke/GesturePatterns.h"

namespace reelplay {

int RunGestureLearn(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.arguments.size() != 1) {
        err << "reelplay: gesture-learn takes one file of drawings\n" << Usage();
        return 2;
    }
    const std::filesystem::path file = GesturePatternsFile(options);
    engine::GesturePatterns patterns;
    engine::GestureDrawings drawings;
    try {
        patterns = engine::GesturePatterns::Load(file);
        std::vector<std::string> warnings;
        drawings = engine::GestureDrawings::Load(options.arguments[0], warnings);
        for (const std::string& warning : warnings) err << warning << "\n";
    } catch (const std::runtime_error& error) {
        err << "reelplay: " << error.what() << "\n";
        return 1;
    }

    // A set, so a label is named once, in sorted order, however many drawings carry it.
    std::set<std::string> passedOver;
    for (const engine::LabelledDrawing& d : drawings.drawings)
        if (!patterns.Find(d.label)) passedOver.insert(d.label);
    for (const engine::GesturePattern& pattern : patterns.patterns) {
        std::vector<engine::GestureDrawing> candidates;
        // Only a drawing whose strokes equal a stored sample exactly is left out; one that is
        // merely similar stays a candidate.
        for (const engine::LabelledDrawing& d : drawings.drawings)
            if (d.label == pattern.id &&
                std::find(pattern.samples.begin(), pattern.samples.end(), d.strokes) == pattern.samples.end())
                candidates.push_back(d.strokes);
        if (candidates.empty()) continue;
        std::vector<engine::GestureDrawing> picked;
        // The results are indices into candidates, not into the drawings of the file.
        for (const std::size_t i : engine::PickRepresentatives(candidates, pattern.samples, options.perLabel))
            picked.push_back(candidates[i]);
        if (picked.empty()) continue;
        // Each pattern is written on its own: a failure ends the run, but what was added to the
        // patterns before it stays in the file.
        try {
            const std::size_t count = engine::GesturePatterns::AppendSamples(file, pattern.id, picked);
            out << pattern.id << ": added " << picked.size() << " of " << candidates.size() << " drawings, "
                << count << " samples now\n";
        } catch (const std::runtime_error& error) {
            err << "reelplay: " << error.what() << "\n";
            return 1;
        }
    }
    if (!passedOver.empty()) {
        out << "labels that are no pattern id, passed over:";
        for (const std::string& label : passedOver) out << ' ' << label;
        out << '\n';
    }
    out << "saved to " << file.string() << '\n';
    return 0;
}

}  // namespace reelplay
