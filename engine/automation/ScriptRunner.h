// engine/automation: scripted runs. A Script is parsed whole from text (one command a line) before
// anything runs; ScriptRunner plays it against a runtime, stepping frames itself and sending taps,
// drags and strokes through the runtime's event system, so scripted input is hit-tested like a
// finger's. Expectations it cannot check itself (game state, views) come through query callbacks.
// Configured by ScriptRunnerConfig (frame time, frame budget). Depends on runtime and core.
// Parts: Script and ScriptCommand (the parsed lines), ScriptError (a bad line or file, with its line),
// ScriptRunner and ScriptResult (how the run ended).

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/Script.h"
#include "engine/automation/ScriptResult.h"
#include "engine/math/Vec.h"

namespace engine {

class Engine;
class GameObject;
class Runtime;

struct ScriptRunnerConfig {
    // Every frame the runner steps is this long.
    float fixedDeltaTime = 1.0f / 60.0f;
    // A run that would need more frames than this fails; negative means no limit.
    std::int64_t maxFrames = -1;
};

// Plays an automation script against a running game: it steps the frames itself and feeds pointers
// through the event system, so scripted input meets the same hit-testing as a person's.
class ScriptRunner {
public:
    // Scripted pointers use their own id, so a real mouse or finger in a windowed run cannot end them.
    static constexpr int kPointerId = -1;
    // A wait fails once game time has stood still for this much frame time (time scale 0).
    static constexpr double kStalledWaitSeconds = 60;

    // Throws std::invalid_argument when the frame time is not a positive number.
    ScriptRunner(Runtime& runtime, ScriptRunnerConfig config = {});

    // The running state machine's current state; nullopt (or unset) when none runs.
    std::function<std::optional<std::string>()> stateQuery;
    // The sound-table key of the music playing now; nullopt when none plays (unset: no audio service).
    std::function<std::optional<std::string>()> musicQuery;
    // Whether a view is visible; nullopt when there is no such view.
    std::function<std::optional<bool>(const std::string& category, const std::string& view)> viewQuery;
    // Why the run must stop now from outside the game (a signal); nullopt while it may go on. Asked
    // before every line and after every frame; such a stop fails the line that was running, even the last.
    std::function<std::optional<std::string>()> interruptionQuery;
    // Reads the content again and rebuilds the scene shown (the `reload` command); unset, it fails.
    std::function<void()> reloadHook;

    // Runs the script to its end or `quit`. A failure is logged as an error and stops the run.
    ScriptResult Run(const Script& script);

    // The objects of the loaded scenes whose names (and parents' names) end with a path A/B.
    struct Matches {
        std::vector<GameObject*> live;
        std::vector<GameObject*> hidden;  // inactive or on their way out
    };

private:
    enum class Stop { None, Script, Budget, Interrupted };

    // The failure, or nullopt when the command did what it should.
    std::optional<std::string> Execute(const ScriptCommand& command);
    // Steps one frame; false when the run must stop instead.
    bool Frame();
    // Records an outside stop; true when there is one.
    bool Interrupted();
    void Tap(Vec2 point);
    // Down at the first point, moves along the line over the command's seconds, up at the second.
    std::optional<std::string> Drag(const ScriptCommand& command);
    // Down at the first point, one move a frame to each next point, up at the last.
    void Stroke(const std::vector<Vec2>& points);
    std::optional<std::string> Wait(double seconds);
    std::optional<std::string> Click(const ScriptCommand& command);
    Matches Find(const std::string& name) const;
    // The one active object of that name or path; nullptr with `problem` saying why not.
    GameObject* FindOne(const std::string& name, std::string& problem) const;
    // No active object has that name or path.
    std::optional<std::string> ExpectNoObject(const std::string& name) const;
    // The feedback player on the one active object of that name has played `count` times.
    std::optional<std::string> ExpectFeedback(const std::string& name, std::int64_t count) const;
    std::optional<std::string> ExpectAlpha(const std::string& name, double alpha) const;
    std::optional<std::string> ExpectState(const std::string& state) const;
    std::optional<std::string> ExpectMusic(const std::string& key) const;
    std::optional<std::string> ExpectVisible(const std::string& category, const std::string& view) const;
    // The one active object of that name (or path) shows `text` in its label; a trailing '*' matches a
    // prefix.
    std::optional<std::string> ExpectText(const std::string& name, const std::string& text) const;
    std::optional<std::string> ExpectPref(const std::string& key, const std::string& value) const;

    Runtime& _runtime;
    Engine& _engine;
    ScriptRunnerConfig _config;
    std::int64_t _frames = 0;
    Stop _stop = Stop::None;
    std::string _interruption;
};

}  // namespace engine
