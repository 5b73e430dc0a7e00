/*
 * Loads a file of labelled drawings in three passes: parse, report unknown members, then check
 * what the parser's required members leave open, such as an empty label or list. The checks stop
 * at the first problem in file order.
 */
#include "engine/stroke/GestureDrawings.h"

#include <stdexcept>

#include "engine/json/JsonError.h"
#include "engine/json/JsonFile.h"
#include "engine/json/JsonReader.h"

namespace engine {

GestureDrawings GestureDrawings::Load(const std::filesystem::path& file, std::vector<std::string>& warnings) {
    const std::string text = json::ReadJsonFile(file);
    GestureDrawings out;
    json::JsonReader reader;
    try {
        reader.Read(text, out);
    } catch (const json::JsonError& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
    // Done before the checks, so the caller has these warnings even when a check below throws.
    for (const auto& unknown : reader.UnknownMembers())
        warnings.push_back(file.string() + ": " + json::FormatJsonProblem(unknown.pointer, unknown.message));
    auto fault = [&file](const std::string& pointer, const std::string& message) {
        return std::runtime_error(file.string() + ": " + json::FormatJsonProblem(pointer, message));
    };
    for (std::size_t i = 0; i < out.drawings.size(); ++i) {
        const LabelledDrawing& drawing = out.drawings[i];
        const std::string pointer = "/drawings/" + std::to_string(i);
        if (drawing.label.empty()) throw fault(pointer + "/label", "a drawing needs a label");
        if (drawing.strokes.empty()) throw fault(pointer + "/strokes", "a drawing needs at least one stroke");
        // Indices count from zero: an empty third stroke in the second drawing is reported at
        // /drawings/1/strokes/2.
        for (std::size_t k = 0; k < drawing.strokes.size(); ++k)
            if (drawing.strokes[k].empty())
                throw fault(pointer + "/strokes/" + std::to_string(k), "a stroke needs at least one point");
    }
    return out;
}

}  // namespace engine
