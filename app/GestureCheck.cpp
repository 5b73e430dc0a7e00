/*
 * Measures how well the gesture patterns recognise a file of labelled drawings. RunGestureCheck
 * loads both files, asks the recognizer for the best match of each drawing and prints a line for
 * it, while filling two records: counts by label and answer under the run's threshold, and a list
 * of Answer that keeps the scores unfiltered. The summaries after the loop are read from these.
 * SuggestThreshold works from the list alone, so its figure does not depend on the threshold of
 * the run.
 */
#include "app/GestureCheck.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/TabCell.h"
#include "engine/stroke/GestureDrawings.h"
#include "engine/stroke/GesturePattern.h"
#include "engine/stroke/GesturePatterns.h"
#include "engine/stroke/GestureRecognizer.h"

namespace reelplay {

namespace {

// The 100.0 makes the division floating-point, so 1 of 3 gives "33.3%"; a whole of zero gives
// "0.0%" instead of a division by zero.
std::string Percent(int part, int whole) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", whole > 0 ? 100.0 * part / whole : 0.0);
    return text;
}

// One drawing's result before any threshold is applied, so that SuggestThreshold can try every
// candidate on the same list.
struct Answer {
    bool pattern;  // the label is a pattern id
    bool right;    // the best match is the label's pattern
    float score;   // of the best match; below 0 for no match at all
};

// The least threshold, in hundredths, at which under 5% of the drawings labelled with no pattern id are
// accepted, and what it does to the drawings of patterns: an author picks a threshold for the people who
// drew the file.
std::string SuggestThreshold(const std::vector<Answer>& answers) {
    const auto others = static_cast<int>(
        std::count_if(answers.begin(), answers.end(), [](const Answer& a) { return !a.pattern; }));
    const int patterns = static_cast<int>(answers.size()) - others;
    if (others == 0)
        return "no drawing is labelled with a name that is no pattern id, so no threshold is suggested";
    // Goes up from 0.00 and returns at the first value that passes, which is therefore the least.
    // Counting in whole hundredths keeps rounding errors from adding up.
    for (int hundredths = 0; hundredths <= 100; ++hundredths) {
        const float t = static_cast<float>(hundredths) / 100;
        int accepted = 0, recognised = 0;
        for (const Answer& a : answers) {
            // A drawing without a match has the score -1, so it is left out even at threshold 0. A
            // score equal to the threshold is accepted, as in RunGestureCheck.
            if (a.score < t) continue;
            accepted += !a.pattern;
            recognised += a.pattern && a.right;
        }
        // The test accepted / others < 1/20 in integers. Of 40 such drawings 1 may be accepted (20
        // < 40) but not 2 (40 < 40 is false); of 20 or fewer, none may.
        if (accepted * 20 < others) {
            char text[160];
            std::snprintf(
                text, sizeof text,
                "threshold that keeps drawings labelled with no pattern id accepted under 5%%: %.2f "
                "(%s of them accepted, %s of the drawings of patterns recognised)",
                static_cast<double>(t), Percent(accepted, others).c_str(),
                Percent(recognised, patterns).c_str());
            return text;
        }
    }
    return "no threshold keeps drawings labelled with no pattern id accepted under 5%: over 5% of them match "
           "a "
           "pattern perfectly";
}

}  // namespace

std::filesystem::path GesturePatternsFile(const Options& options) {
    return options.patternsFile.empty() ? options.contentDir / engine::GesturePatterns::DefaultFile
                                        : options.patternsFile;
}

int RunGestureCheck(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.arguments.size() != 1) {
        err << "reelplay: gesture-check takes one file of drawings\n" << Usage();
        return 2;
    }
    const std::filesystem::path file = options.arguments[0];
    engine::GestureDrawings drawings;
    // Optional because it can only be built inside the try, from the loaded patterns, yet is used
    // after it.
    std::optional<engine::GestureRecognizer> recognizer;
    std::vector<std::string> ids;
    try {
        const engine::GesturePatterns patterns = engine::GesturePatterns::Load(GesturePatternsFile(options));
        for (const auto& pattern : patterns.patterns) ids.push_back(pattern.id);
        recognizer.emplace(patterns);
        std::vector<std::string> warnings;
        drawings = engine::GestureDrawings::Load(file, warnings);
        for (const std::string& warning : warnings) err << warning << "\n";
    } catch (const std::runtime_error& error) {
        err << "reelplay: " << error.what() << "\n";
        return 1;
    }
    const float threshold = options.threshold.value_or(engine::GestureRecognizer::DefaultThreshold);
    const std::set<std::string> known(ids.begin(), ids.end());

    std::vector<std::string> labels;  // in the order they first appear
    std::map<std::string, std::map<std::string, int>> confusion;
    int others = 0, othersAccepted = 0;
    std::vector<Answer> answers;
    for (const engine::LabelledDrawing& drawing : drawings.drawings) {
        const auto match = recognizer->Best(drawing.strokes);
        answers.push_back({known.contains(drawing.label), match.patternId == drawing.label,
                           match.patternId.empty() ? -1.0f : match.score});
        const bool accepted = !match.patternId.empty() && match.score >= threshold;
        const std::string answer = accepted ? match.patternId : "?";
        char score[16];
        std::snprintf(score, sizeof score, "%.3f", static_cast<double>(match.score));
        out << TabCell(drawing.label) << '\t' << TabCell(answer) << '\t' << score << '\n';
        // Has to come before the increment, whose operator[] enters the label in the map and would
        // make every label look seen.
        if (!confusion.contains(drawing.label)) labels.push_back(drawing.label);
        ++confusion[drawing.label][answer];
        if (!known.contains(drawing.label)) {
            ++others;
            othersAccepted += accepted;
        }
    }

    out << "\naccuracy per label (threshold " << threshold
        << "; a label that is no pattern id is right when refused)\n";
    for (const std::string& label : labels) {
        int total = 0;
        for (const auto& [answer, count] : confusion[label]) total += count;
        // For a label that is no pattern id the right answer is "?". If the right answer was never
        // given, operator[] yields 0. Ten drawings of "circle" answered 8 times "circle" and twice
        // "?" print 8/10 and 80.0%.
        const int right = confusion[label][known.contains(label) ? label : "?"];
        out << TabCell(label) << '\t' << right << '/' << total << '\t' << Percent(right, total) << '\n';
    }

    out << "\nconfusion (rows: label, columns: answer)\nlabel";
    std::vector<std::string> columns = ids;
    columns.push_back("?");
    for (const std::string& column : columns) out << '\t' << TabCell(column);
    out << '\n';
    for (const std::string& label : labels) {
        out << TabCell(label);
        // Pairs that never occurred are entered here as 0, so each row has a cell for every
        // column.
        for (const std::string& column : columns) out << '\t' << confusion[label][column];
        out << '\n';
    }

    out << "\ndrawings labelled with no pattern id accepted: " << othersAccepted << '/' << others << '\t'
        << Percent(othersAccepted, others) << '\n';
    out << SuggestThreshold(answers) << '\n';
    return 0;
}

}  // namespace reelplay
