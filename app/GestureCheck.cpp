#include "app/GestureCheck.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/json/JsonError.h"
#include "engine/json/JsonFile.h"
#include "engine/json/JsonReader.h"
#include "engine/stroke/GesturePattern.h"
#include "engine/stroke/GesturePatterns.h"
#include "engine/stroke/GestureRecognizer.h"

namespace reelplay {

namespace {

struct LabelledDrawing {
    std::string label;
    engine::GestureDrawing strokes;

    template <class V>
    void Fields(V& v) {
        v("label", label, engine::json::Required);
        v("strokes", strokes, engine::json::Required);
    }
};

struct DrawingsFile {
    std::vector<LabelledDrawing> drawings;

    template <class V>
    void Fields(V& v) {
        v("drawings", drawings, engine::json::Required);
    }
};

// Throws std::runtime_error naming the file and the JSON pointer of the first problem.
DrawingsFile ReadDrawings(const std::filesystem::path& file, std::ostream& err) {
    const std::string text = engine::json::ReadJsonFile(file);
    DrawingsFile drawings;
    engine::json::JsonReader reader;
    try {
        reader.Read(text, drawings);
    } catch (const engine::json::JsonError& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
    for (const auto& unknown : reader.UnknownMembers())
        err << file.string() << ": " << engine::json::FormatJsonProblem(unknown.pointer, unknown.message)
            << "\n";
    auto fault = [&file](const std::string& pointer, const std::string& message) {
        return std::runtime_error(file.string() + ": " + engine::json::FormatJsonProblem(pointer, message));
    };
    for (std::size_t i = 0; i < drawings.drawings.size(); ++i) {
        const LabelledDrawing& drawing = drawings.drawings[i];
        const std::string pointer = "/drawings/" + std::to_string(i);
        if (drawing.label.empty()) throw fault(pointer + "/label", "a drawing needs a label");
        if (drawing.strokes.empty()) throw fault(pointer + "/strokes", "a drawing needs at least one stroke");
        for (std::size_t k = 0; k < drawing.strokes.size(); ++k)
            if (drawing.strokes[k].empty())
                throw fault(pointer + "/strokes/" + std::to_string(k), "a stroke needs at least one point");
    }
    return drawings;
}

// A label or pattern id as one cell of the tab-separated output: a tab or a line break in it would
// start another cell or line, so those (and the backslash) are written as escapes.
std::string Cell(const std::string& text) {
    std::string cell;
    for (const char c : text) {
        switch (c) {
            case '\t':
                cell += "\\t";
                break;
            case '\n':
                cell += "\\n";
                break;
            case '\r':
                cell += "\\r";
                break;
            case '\\':
                cell += "\\\\";
                break;
            default:
                cell += c;
        }
    }
    return cell;
}

std::string Percent(int part, int whole) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", whole > 0 ? 100.0 * part / whole : 0.0);
    return text;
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
    DrawingsFile drawings;
    std::optional<engine::GestureRecognizer> recognizer;
    std::vector<std::string> ids;
    try {
        const engine::GesturePatterns patterns = engine::GesturePatterns::Load(GesturePatternsFile(options));
        for (const auto& pattern : patterns.patterns) ids.push_back(pattern.id);
        recognizer.emplace(patterns);
        drawings = ReadDrawings(file, err);
    } catch (const std::runtime_error& error) {
        err << "reelplay: " << error.what() << "\n";
        return 1;
    }
    const float threshold = engine::GestureRecognizer::DefaultThreshold;
    const std::set<std::string> known(ids.begin(), ids.end());

    std::vector<std::string> labels;  // in the order they first appear
    std::map<std::string, std::map<std::string, int>> confusion;
    int others = 0, othersAccepted = 0;
    for (const LabelledDrawing& drawing : drawings.drawings) {
        const auto match = recognizer->Best(drawing.strokes);
        const bool accepted = !match.patternId.empty() && match.score >= threshold;
        const std::string answer = accepted ? match.patternId : "?";
        char score[16];
        std::snprintf(score, sizeof score, "%.3f", static_cast<double>(match.score));
        out << Cell(drawing.label) << '\t' << Cell(answer) << '\t' << score << '\n';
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
        const int right = confusion[label][known.contains(label) ? label : "?"];
        out << Cell(label) << '\t' << right << '/' << total << '\t' << Percent(right, total) << '\n';
    }

    out << "\nconfusion (rows: label, columns: answer)\nlabel";
    std::vector<std::string> columns = ids;
    columns.push_back("?");
    for (const std::string& column : columns) out << '\t' << Cell(column);
    out << '\n';
    for (const std::string& label : labels) {
        out << Cell(label);
        for (const std::string& column : columns) out << '\t' << confusion[label][column];
        out << '\n';
    }

    out << "\ndrawings labelled with no pattern id accepted: " << othersAccepted << '/' << others << '\t'
        << Percent(othersAccepted, others) << '\n';
    return 0;
}

}  // namespace reelplay
