/*
 * Plays a parsed script against the running game. Run passes one command at a time to Execute,
 * whose handlers send input, let frames pass or compare the game with what the script expects. A
 * handler returns a text when something is wrong and an empty optional otherwise, but empty can
 * also mean it was cut short. Every frame goes through Frame, which counts it and returns false
 * when the handler must give up. The reason is then left in _stop or in the engine's quit request,
 * so Run has to look at those after each command before it goes on.
 */
#include "engine/automation/ScriptRunner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

// Game time is a sum of float frame lengths; a wait that is short by less than this is over.
constexpr double kTimeTolerance = 1e-6;
// How far a preference's stored float may lie from the number in the script. It lets a rounded
// decimal pass: 0.333333 matches a stored third, as they differ by about 0.0000003.
constexpr double kFloatTolerance = 1e-6;

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Gives the shortest digits that read back as the same float, so 0.1f prints as 0.1 and not
// 0.100000001. No float needs 32 characters in this form, which is why the error code is not
// looked at.
std::string NumberText(float value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string PointText(Vec2 p) {
    return "(" + NumberText(p.x) + ", " + NumberText(p.y) + ")";
}

// "a/b" gives a and b, and a text without a slash, even an empty one, gives one part, so the
// result is never empty. The parts are views into `path`, whose characters must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        // For the last part `slash` is npos, so the length is larger than what is left and substr
        // cuts it at the end of the text.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The object's own name and its parents' names end with `parts`.
bool EndsWithPath(const GameObject& object, const std::vector<std::string_view>& parts) {
    const GameObject* at = &object;
    // Compares from the last part backwards while climbing, so "Panel/Button" matches a Button
    // directly under a Panel, whatever lies above the Panel. Running out of parents before running
    // out of parts is no match.
    for (std::size_t i = parts.size(); i-- > 0; at = at->Parent())
        if (at == nullptr || at->Name() != parts[i]) return false;
    return true;
}

// Builds the whole path from the root down by putting each parent in front, so that two objects of
// the same name can be told apart in a message.
std::string Describe(const GameObject& object) {
    std::string path = object.Name();
    for (const GameObject* at = object.Parent(); at != nullptr; at = at->Parent())
        path.insert(0, "/").insert(0, at->Name());
    return path + " in scene " + object.GetScene().Name();
}

std::string List(const std::vector<GameObject*>& objects) {
    std::string text;
    for (const GameObject* object : objects) text += (text.empty() ? "" : ", ") + Describe(*object);
    return text;
}

using Matches = ScriptRunner::Matches;

// Goes on into the children whether or not the object matched or is active, so matches nested in
// one another and those under inactive parents are found too. Inactive and destroyed objects are
// kept apart in `hidden`, where they serve only to explain a failure.
void Collect(GameObject& object, const std::vector<std::string_view>& parts, Matches& matches) {
    if (EndsWithPath(object, parts))
        (object.ActiveInHierarchy() && !object.IsDestroyed() ? matches.live : matches.hidden)
            .push_back(&object);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), parts, matches);
}

void Collect(const Scene& scene, const std::vector<std::string_view>& parts, Matches& matches) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) Collect(scene.Root(i), parts, matches);
}

// Climbs from `object` to its root looking for `of`; a null object is under nothing and gives
// false.
bool IsSelfOrDescendant(const GameObject* object, const GameObject& of) {
    for (; object != nullptr; object = object->Parent())
        if (object == &of) return true;
    return false;
}

template <typename T>
std::optional<T> Parse(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12px", an empty text, a leading blank or a value out of
    // range for T all give nullopt.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

ScriptRunner::ScriptRunner(Runtime& runtime, ScriptRunnerConfig config)
    : _runtime(runtime), _engine(runtime.GetEngine()), _config(config) {
    // Drag divides by the frame time, so zero, negative, infinite and NaN values are refused
    // before any script can run.
    if (!(std::isfinite(_config.fixedDeltaTime) && _config.fixedDeltaTime > 0))
        throw std::invalid_argument("the script frame time must be a positive number of seconds, not " +
                                    NumberText(_config.fixedDeltaTime));
}

// The frame count, and with it the budget, starts anew for each script, while the game stays in
// whatever state it is in. The first command that fails ends the run.
ScriptResult ScriptRunner::Run(const Script& script) {
    _frames = 0;
    _stop = Stop::None;
    _interruption.clear();
    auto fail = [&](const ScriptCommand& command, const std::string& problem) {
        ScriptResult result =
            ScriptResult::Failure(script.Source(), command.line, command.text + ": " + problem);
        result.frames = _frames;
        // A run stopped by a signal did as it was asked: the line it stopped at is information.
        if (_stop == Stop::Interrupted)
            _engine.GetLog().Info(result.Describe());
        else
            _engine.GetLog().Error(result.Describe());
        return result;
    };
    for (const ScriptCommand& command : script.Commands()) {
        // Asked here as well as in Frame, because many commands run no frame and would not notice
        // an interruption by themselves.
        if (Interrupted()) return fail(command, _interruption + " before this line ran");
        // The game may quit during a command (a quit button, a closed window); only the last may do so.
        if (_engine.QuitRequested()) return fail(command, "the game quit before this line ran");
        std::optional<std::string> failure;
        try {
            failure = Execute(command);
        } catch (const std::exception& e) {
            // An exception thrown while the command runs becomes the failure of its line, so the
            // result still names the line and the frames run.
            failure = e.what();
        }
        // Comes before the handler's own answer: a command cut short returns no problem and would
        // otherwise pass as done. It also wins over a spent budget or a quit command.
        if (Interrupted()) return fail(command, _interruption);
        if (failure) return fail(command, *failure);
        if (_stop == Stop::Budget)
            return fail(command,
                        "the run's budget of " + std::to_string(_config.maxFrames) + " frames is spent");
        // The script's own quit ends the run as a success, and the lines after it are not run.
        if (_stop == Stop::Script) break;
    }
    // Also reached when the game asked to quit during the last command, as no later line is left
    // to fail.
    ScriptResult result;
    result.source = script.Source();
    result.frames = _frames;
    return result;
}

// Runs one frame and tells whether the caller may go on. With the budget spent it steps nothing;
// on an interruption or a quit request the frame has already run and been counted.
bool ScriptRunner::Frame() {
    // A negative budget means no limit. With a budget of 100 the hundredth frame still runs, and
    // only asking for one more stops the run, so a script that needs exactly 100 passes.
    if (_config.maxFrames >= 0 && _frames >= _config.maxFrames) {
        _stop = Stop::Budget;
        return false;
    }
    _runtime.Step(_config.fixedDeltaTime);
    ++_frames;
    return !Interrupted() && !_engine.QuitRequested();
}

// Once the query has given a reason, the answer stays true and the query is not asked again, so
// the first reason is the one reported. Without a query a run cannot be interrupted.
bool ScriptRunner::Interrupted() {
    if (_stop == Stop::Interrupted) return true;
    if (!interruptionQuery) return false;
    std::optional<std::string> why = interruptionQuery();
    if (!why) return false;
    _interruption = std::move(*why);
    _stop = Stop::Interrupted;
    return true;
}

// The handlers rely on the parser for the shape of a command, such as at least one point for a tap
// or a stroke; nothing is checked again here.
std::optional<std::string> ScriptRunner::Execute(const ScriptCommand& command) {
    switch (command.kind) {
        case ScriptCommandKind::Wait:
            return Wait(command.seconds);
        case ScriptCommandKind::Frames:
            for (std::int64_t i = 0; i < command.count; ++i)
                if (!Frame()) break;
            return std::nullopt;
        case ScriptCommandKind::Tap:
            Tap(command.points.front());
            return std::nullopt;
        case ScriptCommandKind::Click:
            return Click(command);
        case ScriptCommandKind::Drag:
            return Drag(command);
        case ScriptCommandKind::Stroke:
            Stroke(command.points);
            return std::nullopt;
        case ScriptCommandKind::Focus:
            _engine.SetApplicationFocus(command.focus);
            return std::nullopt;
        case ScriptCommandKind::ExpectState:
            return ExpectState(command.name);
        case ScriptCommandKind::ExpectVisible:
            return ExpectVisible(command.name, command.value);
        case ScriptCommandKind::ExpectText:
            return ExpectText(command.name, command.value);
        case ScriptCommandKind::ExpectPref:
            return ExpectPref(command.name, command.value);
        case ScriptCommandKind::ExpectNoObject:
            return ExpectNoObject(command.name);
        case ScriptCommandKind::ExpectFeedback:
            return ExpectFeedback(command.name, command.count);
        case ScriptCommandKind::ExpectAlpha:
            return ExpectAlpha(command.name, command.alpha);
        case ScriptCommandKind::ExpectMusic:
            return ExpectMusic(command.name);
        case ScriptCommandKind::Key:
            // Through the platform's key event, as a key pressed on the keyboard would come.
            _runtime.GetPlatform().KeyDown().Invoke(command.key);
            // Gives the game a frame to react to the key before the next line looks at it.
            Frame();
            return std::nullopt;
        case ScriptCommandKind::Reload:
            if (!reloadHook) return "no game to reload";
            reloadHook();
            // The next line then sees the game after a frame has run since the reload.
            Frame();
            return std::nullopt;
        case ScriptCommandKind::ExpectNoPref:
            if (!_engine.Prefs().HasKey(command.name)) return std::nullopt;
            return "the key is present";
        case ScriptCommandKind::Screenshot:
            _runtime.SaveScreenshot(command.name);
            return std::nullopt;
        case ScriptCommandKind::Quit:
            // Only marks the run as finished; the engine itself is not asked to quit here.
            _stop = Stop::Script;
            return std::nullopt;
    }
    // Reached only by a value outside the enum. The switch has no default label, so a compiler can
    // warn when a new kind lacks a case.
    return "command kind " + std::to_string(static_cast<int>(command.kind)) + " is not known to the runner";
}

// Presses, moves in even steps and releases, which takes the steps plus two frames. A named start
// is looked up once, before the press, so the drag begins where the object's centre was then.
std::optional<std::string> ScriptRunner::Drag(const ScriptCommand& command) {
    EventSystem& events = _runtime.Events();
    Vec2 from;
    if (!command.name.empty()) {
        std::string problem;
        GameObject* start = FindOne(command.name, problem);
        if (start == nullptr) return problem;
        from = start->Rect().WorldRect().Center();
    } else {
        from = command.points.front();
    }
    // Right for both forms: after a named start the end is the only point, otherwise it is the
    // second of two.
    const Vec2 to = command.points.back();
    // Rounds up to whole frames: 0.25 s at 0.1 s a frame is 2.5, so 3 steps. The tolerance keeps a
    // quotient such as 3.0000005, off only by rounding, from becoming 4.
    const double frames = std::ceil(command.seconds / _config.fixedDeltaTime - kTimeTolerance);
    // Checked before the conversion: a count past the integer's range has no value at all.
    if (!(frames <= static_cast<double>(Script::kMaxFrames)))
        return "S at " + NumberText(_config.fixedDeltaTime) + " s a frame needs more than " +
               std::to_string(Script::kMaxFrames) + " frames";
    // A drag of zero seconds still makes one move, straight to the end, and the division by
    // `steps` below stays valid.
    const auto steps = std::max<std::int64_t>(1, static_cast<std::int64_t>(frames));
    events.PointerDown(kPointerId, from);
    if (!Frame()) return std::nullopt;
    for (std::int64_t k = 1; k <= steps; ++k) {
        const float along = static_cast<float>(static_cast<double>(k) / static_cast<double>(steps));
        // With 4 steps the pointer goes to 0.25, 0.5 and 0.75 of the way. The last move uses `to`
        // itself, so rounding cannot leave it beside the end point.
        events.PointerMove(kPointerId, k == steps ? to : from + (to - from) * along);
        if (!Frame()) return std::nullopt;
    }
    events.PointerUp(kPointerId, to);
    Frame();
    return std::nullopt;
}

// One frame for each point and one more for the release, so three points take four frames. The
// first point is the press, hence the loop from 1.
void ScriptRunner::Stroke(const std::vector<Vec2>& points) {
    EventSystem& events = _runtime.Events();
    events.PointerDown(kPointerId, points.front());
    if (!Frame()) return;
    for (std::size_t i = 1; i < points.size(); ++i) {
        events.PointerMove(kPointerId, points[i]);
        if (!Frame()) return;
    }
    events.PointerUp(kPointerId, points.back());
    Frame();
}

// Press and release fall in separate frames, so the game sees the pointer held for a frame.
void ScriptRunner::Tap(Vec2 point) {
    EventSystem& events = _runtime.Events();
    events.PointerDown(kPointerId, point);
    if (!Frame()) return;
    events.PointerUp(kPointerId, point);
    Frame();
}

// Measures game time and not frames, so at half time scale the wait takes twice as many frames. A
// wait of zero runs none.
std::optional<std::string> ScriptRunner::Wait(double seconds) {
    const Time& time = _engine.GetTime();
    const double start = time.time;
    double lastTime = time.time;
    double lastProgress = time.unscaledTime;
    while (time.time - start + kTimeTolerance < seconds) {
        if (!Frame()) return std::nullopt;
        // Game time can stand still while the game is paused, and without a frame budget the loop
        // would then never end. The unscaled clock measures how long it has stood still, and any
        // progress restarts that measure, so shorter pauses are waited out.
        if (time.time > lastTime) {
            lastTime = time.time;
            lastProgress = time.unscaledTime;
        } else if (time.unscaledTime - lastProgress >= kStalledWaitSeconds) {
            return "game time has not moved for " + NumberText(static_cast<float>(kStalledWaitSeconds)) +
                   " seconds of frames (time scale " + NumberText(time.timeScale) + ")";
        }
    }
    return std::nullopt;
}

// Gathers the matches of all these scenes without choosing among them; a script narrows an
// ambiguous name by writing more of the path.
ScriptRunner::Matches ScriptRunner::Find(const std::string& name) const {
    const std::vector<std::string_view> parts = SplitPath(name);
    Matches matches;
    Collect(_engine.ProjectScene(), parts, matches);
    for (const auto& scene : _engine.Scenes().LoadedScenes()) Collect(*scene, parts, matches);
    return matches;
}

// Returns an object only when exactly one active object matches, and sets `problem` only when it
// returns null. Several matches are an error, since taking the first would make the script depend
// on the order of the scene.
GameObject* ScriptRunner::FindOne(const std::string& name, std::string& problem) const {
    const Matches matches = Find(name);
    if (matches.live.empty()) {
        problem = "no active object is named " + Quoted(name);
        if (!matches.hidden.empty()) problem += " (inactive: " + List(matches.hidden) + ")";
        return nullptr;
    }
    if (matches.live.size() > 1) {
        problem = std::to_string(matches.live.size()) + " active objects are named " + Quoted(name) + ": " +
                  List(matches.live);
        return nullptr;
    }
    return matches.live.front();
}

std::optional<std::string> ScriptRunner::ExpectNoObject(const std::string& name) const {
    const Matches matches = Find(name);
    // An object that exists but is inactive or destroyed counts as absent.
    if (matches.live.empty()) return std::nullopt;
    return "active: " + List(matches.live);
}

// The count must be exact: more plays than expected fail just as fewer do.
std::optional<std::string> ScriptRunner::ExpectFeedback(const std::string& name, std::int64_t count) const {
    std::string problem;
    const GameObject* object = FindOne(name, problem);
    if (object == nullptr) return problem;
    const auto* player = object->GetComponent<FeedbackPlayer>();
    if (player == nullptr) return Quoted(name) + " has no feedback player";
    if (player->PlayCount() == count) return std::nullopt;
    return "it played " + std::to_string(player->PlayCount()) + " times";
}

std::optional<std::string> ScriptRunner::ExpectAlpha(const std::string& name, double alpha) const {
    std::string problem;
    const GameObject* object = FindOne(name, problem);
    if (object == nullptr) return problem;
    const auto* group = object->GetComponent<CanvasGroup>();
    if (group == nullptr) return Quoted(name) + " has no canvas group";
    // Alphas are floats: a thousandth apart is the same picture.
    if (std::abs(static_cast<double>(group->Alpha()) - alpha) <= 0.001) return std::nullopt;
    return "its alpha is " + NumberText(group->Alpha());
}

// The object only supplies the point. The tap is sent to the screen position, so something lying
// over the target receives it, which is logged but does not fail the line.
std::optional<std::string> ScriptRunner::Click(const ScriptCommand& command) {
    std::string problem;
    GameObject* found = FindOne(command.name, problem);
    if (found == nullptr) return problem;
    GameObject& target = *found;
    const Vec2 centre = target.Rect().WorldRect().Center();
    // The tap goes wherever a finger there would go; say so when that is not the target.
    const auto hit = _runtime.Events().Raycast(centre);
    // A hit on a child counts as the target, such as a label inside a button.
    if (!hit || !IsSelfOrDescendant(hit->object, target))
        _engine.GetLog().Info(command.text + ": the tap at " + PointText(centre) + " lands on " +
                              (hit ? Describe(*hit->object) : std::string("nothing")));
    Tap(centre);
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::ExpectText(const std::string& name, const std::string& text) const {
    // FindOne would not do here: objects that share the name but have no enabled label are passed
    // over, and only two visible labels make the name ambiguous.
    const Matches matches = Find(name);
    std::vector<const Text*> labels;
    for (const GameObject* object : matches.live)
        if (const Text* label = object->GetComponent<Text>(); label != nullptr && label->Enabled())
            labels.push_back(label);
    if (labels.empty()) {
        std::string problem = "no visible label is named " + Quoted(name);
        if (!matches.hidden.empty()) problem += " (inactive: " + List(matches.hidden) + ")";
        return problem;
    }
    if (labels.size() > 1) return std::to_string(labels.size()) + " visible labels are named " + Quoted(name);
    const std::string& shown = labels.front()->text;
    // A '*' at the end asks for the beginning only: "Score: *" accepts "Score: 120", and "*" alone
    // accepts any text, even an empty one.
    const bool prefix = !text.empty() && text.back() == '*';
    const std::string_view wanted = prefix ? std::string_view(text).substr(0, text.size() - 1) : text;
    if (prefix ? shown.starts_with(wanted) : shown == wanted) return std::nullopt;
    return "the label shows " + Quoted(shown);
}

std::optional<std::string> ScriptRunner::ExpectState(const std::string& state) const {
    // A query that is not set and one that returns nothing are reported alike.
    const std::optional<std::string> current = stateQuery ? stateQuery() : std::nullopt;
    if (!current) return "no state machine is running";
    if (*current != state) return "found " + *current;
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::ExpectMusic(const std::string& key) const {
    if (!musicQuery) return "no audio service is running";
    const std::optional<std::string> playing = musicQuery();
    if (!playing) return "no music is playing";
    if (*playing != key) return "found " + *playing;
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::ExpectVisible(const std::string& category,
                                                       const std::string& view) const {
    if (!viewQuery) return "no view manager is running";
    // Nothing means the view is not known, false means it is known but not shown; the two get
    // different messages so that a misspelt name stands out.
    const std::optional<bool> visible = viewQuery(category, view);
    if (!visible) return "no such view " + Quoted(category + "/" + view);
    if (!*visible) return "not visible";
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::ExpectPref(const std::string& key, const std::string& value) const {
    PreferenceStore& prefs = _engine.Prefs();
    const std::vector<PreferenceEntry> entries = prefs.Entries();
    // The binary search needs the entries sorted by key. It stops at the first key not less than
    // the wanted one, so the key found still has to be compared.
    const auto entry =
        std::lower_bound(entries.begin(), entries.end(), key,
                         [](const PreferenceEntry& e, const std::string& k) { return e.key < k; });
    if (entry == entries.end() || entry->key != key) return "absent";

    if (entry->type == "string") {
        if (entry->value == value) return std::nullopt;
        // Written as the script would write it.
        std::string shown;
        for (const char c : entry->value) {
            if (c == '\n')
                shown += "\\n";
            else if (c == '\\')
                shown += "\\\\";
            else
                shown += c;
        }
        return "found \"" + shown + "\" (string)";
    }
    const std::string found = "found " + entry->value + " (" + entry->type + ")";
    if (entry->type == "int") {
        // Compared as numbers, so "007" matches a stored 7, while "7.0" is refused as not whole.
        const auto expected = Parse<std::int64_t>(value);
        if (!expected) return found + "; " + Quoted(value) + " is not a whole number";
        if (*expected == prefs.GetInt(key)) return std::nullopt;
        return found;
    }
    // A value written exactly as the store shows it passes without being parsed.
    if (entry->value == value) return std::nullopt;
    const auto expected = Parse<double>(value);
    if (!expected) return found + "; " + Quoted(value) + " is not a number";
    // Either test is enough. Narrowing the expected number to float serves large values: 123456.7
    // is stored as 123456.703125, far outside the tolerance, yet both are the same float. The
    // tolerance serves small values written with fewer digits.
    const float stored = prefs.GetFloat(key);
    if (static_cast<float>(*expected) == stored ||
        std::abs(*expected - static_cast<double>(stored)) <= kFloatTolerance)
        return std::nullopt;
    return found;
}

}  // namespace engine
