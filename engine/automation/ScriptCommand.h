#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

enum class ScriptCommandKind {
    Wait,
    Frames,
    Tap,
    Click,
    Drag,
    Stroke,
    Focus,
    ExpectState,
    ExpectVisible,
    ExpectText,
    ExpectPref,
    ExpectNoPref,
    ExpectNoObject,
    ExpectFeedback,
    ExpectAlpha,
    ExpectMusic,
    Key,
    Reload,
    Screenshot,
    Quit,
};

// One parsed script line. Only the fields its kind uses are set.
struct ScriptCommand {
    ScriptCommandKind kind = ScriptCommandKind::Quit;
    int line = 0;
    std::string text;          // the line as written, without surrounding blanks
    std::vector<Vec2> points;  // tap: 1, drag: start and end (only the end when it starts on `name`),
                               // stroke: 2 or more
    double seconds = 0;        // wait, drag
    double alpha = 0;          // expect-alpha
    std::int64_t count = 0;    // frames, expect-feedback
    std::int32_t key = 0;      // key: the SDL key code
    bool focus = false;        // focus: true for "gained"
    std::string name;          // click or drag target, state, view category, preference key, label, object,
                               // screenshot file, music key
    std::string value;         // view name, expected preference value or label text
};

}  // namespace engine
