/*
 * Plays the game at random and reports the first thing that goes wrong in an action. Next chooses
 * an action and writes it as script lines, and Play runs those lines through GameUnderTest and
 * tallies what was reached. The choices come from one seeded generator, so adding, removing or
 * reordering a draw changes the actions that follow for the same seed. Some state carries over
 * between actions: a running spell of repeated input, the direction of the last handle drag and
 * the focus last sent.
 */
#include "tests/reliability/Monkey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/math/ReferenceCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/views/ViewManager.h"
#include "engine/widgets/Selectable.h"
#include "tests/reliability/GameUnderTest.h"

namespace reliability {
namespace {

// Positions are in units of the reference canvas, not window pixels, so a resize does not change
// the range they are drawn from.
constexpr float kCanvasWidth = engine::kReferenceCanvasSize.x;
constexpr float kCanvasHeight = engine::kReferenceCanvasSize.y;
// Each point of a stroke costs a frame; a pattern drawn with this many a stroke still reads as itself.
constexpr std::size_t kMaxStrokePoints = 24;

// Rounds to a whole unit, so 12.6 is written as 13.
std::string Number(float value) {
    return std::to_string(static_cast<long>(std::lround(value)));
}

std::string Seconds(float value) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%.2f", static_cast<double>(value));
    return text.data();
}

std::string PointText(engine::Vec2 p) {
    return Number(p.x) + "," + Number(p.y);
}

// Gives the same parent/name form that FindActive accepts, so kLeaveButton can serve both for a
// lookup and for comparison with this result.
std::string PathName(const engine::GameObject& object) {
    const engine::GameObject* parent = object.Parent();
    return parent == nullptr ? object.Name() : parent->Name() + "/" + object.Name();
}

bool IsSelfOrDescendant(const engine::GameObject* object, const engine::GameObject& of) {
    for (; object != nullptr; object = object->Parent())
        if (object == &of) return true;
    return false;
}

// Looks components up by handler interface, then casts across to Component to reach the object.
// The list is shared by several calls, so an object that handles both clicks and presses is
// entered once.
template <typename Handler>
void CollectHandlers(engine::Engine& engine, std::vector<engine::GameObject*>& objects) {
    for (Handler* handler : engine.FindObjectsOfType<Handler>()) {
        auto* component = dynamic_cast<engine::Component*>(handler);
        if (component == nullptr) continue;
        // Skips this component only; another handler on the same object can still bring it in.
        if (const auto* selectable = dynamic_cast<engine::Selectable*>(component);
            selectable != nullptr && !selectable->IsInteractable())
            continue;
        engine::GameObject& object = component->gameObject();
        if (std::find(objects.begin(), objects.end(), &object) == objects.end()) objects.push_back(&object);
    }
}

}  // namespace

Monkey::Monkey(GameUnderTest& game, SeededRandom& random, const engine::GesturePatterns& patterns,
               MonkeyFigures& figures)
    : _game(game), _random(random), _patterns(patterns), _figures(figures) {}

// While a spell lasts, its actions are returned as they are, without the extra frames added below.
// When Persist finds nothing to act on, the spell ends and an ordinary action is chosen in the
// same call.
MonkeyAction Monkey::Next() {
    if (_persist > 0) {
        --_persist;
        if (std::optional<MonkeyAction> action = Persist()) return *action;
        _persist = 0;
    }
    // Only a windowed run draws a number for a resize, so the actions a seed plays headless do not hang on
    // it.
    MonkeyAction action = _game.Display().windowed && _random.Chance(kResizeChance) ? Resize() : Scripted();
    action.lines += "\nframes " + std::to_string(_random.Int(1, 12));
    return action;
}

// Out of 100 rolls: 38 press a target, 14 tap anywhere, 8 begin a spell, 9 drag, 9 stroke, 10
// wait, 6 press Escape, 5 switch the focus and 1 reloads.
MonkeyAction Monkey::Scripted() {
    MonkeyAction action;
    const auto roll = _random.Int(0, 99);
    if (roll < 38) {
        action = PressTarget();
    } else if (roll < 52) {
        action = TapSomewhere();
    } else if (roll < 60) {
        // Counts the actions still to come after this one: 15 means 16 in all. If nothing can be
        // persisted with, a press takes its place and the count is cleared.
        _persist = static_cast<int>(_random.Int(15, 60));
        std::optional<MonkeyAction> persist = Persist();
        action = persist ? *persist : PressTarget();
        if (!persist) _persist = 0;
    } else if (roll < 69) {
        action = Drag();
    } else if (roll < 78) {
        action = Stroke();
    } else if (roll < 88) {
        const float seconds = _random.Chance(0.15) ? _random.Real(4.0f, 13.0f) : _random.Real(0.1f, 3.0f);
        action = {"wait", "wait " + Seconds(seconds)};
    } else if (roll < 94) {
        action = {"escape", "key Escape"};
    } else if (roll < 99) {
        // Alternates, so a loss is followed by a gain and the game is not told the same thing
        // twice running.
        _focused = !_focused;
        action = {"focus", _focused ? "focus gained" : "focus lost"};
    } else {
        action = {"reload", "reload"};
    }
    return action;
}

// The script line is only a comment; Play does the resizing from the size stored in the action.
// The frames that Next appends let the game draw at the new size before it is checked.
MonkeyAction Monkey::Resize() {
    const WindowSize size{static_cast<int>(_random.Int(kMinSide, kMaxSide)),
                          static_cast<int>(_random.Int(kMinSide, kMaxSide))};
    return {"resize",
            "# the window resized to " + std::to_string(size.width) + "x" + std::to_string(size.height),
            size};
}

std::optional<std::string> Monkey::CheckWindowSize(const WindowSize& asked) const {
    const engine::Vec2 drawn = _game.Runtime().GetRenderer().OutputSize();
    if (static_cast<int>(drawn.x) == asked.width && static_cast<int>(drawn.y) == asked.height)
        return std::nullopt;
    return "the window resized to " + std::to_string(asked.width) + "x" + std::to_string(asked.height) +
           " draws at " + Number(drawn.x) + "x" + Number(drawn.y);
}

// The window is resized before the script runs and checked after it. Figures are recorded before
// the result is judged, so a failing action is counted too, and a script failure is reported ahead
// of a wrong size.
std::optional<std::string> Monkey::Play(const MonkeyAction& action) {
    ++_figures.actions[action.kind];
    if (action.resize) _game.ResizeWindow(action.resize->width, action.resize->height);
    const engine::ScriptResult result = _game.Run(action.lines, "monkey " + action.kind);
    _figures.frames += result.frames;
    Record();
    if (!result.ok) return result.Describe();
    if (action.resize) return CheckWindowSize(*action.resize);
    return std::nullopt;
}

// Samples the game once, at the end of an action; a scene or view that came and went in between is
// not counted.
void Monkey::Record() {
    engine::Engine& engine = _game.Engine();
    for (const auto& scene : engine.Scenes().LoadedScenes()) ++_figures.scenes[scene->Name()];
    if (const std::optional<std::string> state = _game.Launcher().CurrentStateName())
        ++_figures.states[*state];
    if (engine::ViewManager* views = engine::ViewManager::Find(engine))
        for (const auto& [category, view] : views->VisibleViews())
            _figures.views.insert(std::string(category).append("/").append(view));
}

// Looks for a drag handle, a draw area and a tap area in that order and acts on the first one
// found. No value means none of them is present exactly once.
std::optional<MonkeyAction> Monkey::Persist() {
    if (const std::optional<Target> handle = Named("DragHandle")) {
        // Successive drags alternate between y 300 and y 1800, with up to 150 units of sideways
        // drift.
        _dragUp = !_dragUp;
        const engine::Vec2 from = handle->rect.Center();
        const engine::Vec2 to{from.x + _random.Real(-150.0f, 150.0f), _dragUp ? 300.0f : 1800.0f};
        return MonkeyAction{"drag-handle", "drag " + Number(from.x) + " " + Number(from.y) + " " +
                                               Number(to.x) + " " + Number(to.y) + " 0.15\nwait 0.05"};
    }
    if (const std::optional<Target> area = Named("DrawArea"))
        return MonkeyAction{"pattern", PatternLines(area->rect) + "\nwait 0.6"};
    if (const std::optional<Target> area = Named("TapArea")) {
        const engine::Vec2 p = PointIn(area->rect, 0.1f);
        return MonkeyAction{"fast-tap", "tap " + Number(p.x) + " " + Number(p.y) + "\nframes 4"};
    }
    return std::nullopt;
}

// Moves a point that falls on the leave button to 40 units below its bottom edge: with the edge at
// 900, y becomes 940 and x stays. It draws no random number, so the detour does not shift the
// sequence.
engine::Vec2 Monkey::AwayFromTheExit(engine::Vec2 p) const {
    const std::optional<Target> exit = Named(kLeaveButton);
    if (!exit || !exit->rect.Contains(p)) return p;
    // Just below it, on the question's backdrop.
    return {p.x, exit->rect.Bottom() + 40};
}

MonkeyAction Monkey::TapSomewhere() {
    const engine::Vec2 p =
        AwayFromTheExit({_random.Real(0.0f, kCanvasWidth), _random.Real(0.0f, kCanvasHeight)});
    return {"tap", "tap " + Number(p.x) + " " + Number(p.y)};
}

MonkeyAction Monkey::PressTarget() {
    const std::vector<Target> targets = PressableTargets();
    // Falls back to a random tap, so there is an action even when nothing can be pressed.
    if (targets.empty()) return TapSomewhere();
    const Target& target = targets[(_random.Index(targets.size()))];
    _figures.pressed.insert(target.name);
    // Near the centre, where hit-testing found the target.
    const engine::Vec2 c = target.rect.Center();
    // At most a tenth of the size off centre: a target 200 wide centred at 540 is tapped between
    // 520 and 560.
    const engine::Vec2 p{c.x + target.rect.width * _random.Real(-0.1f, 0.1f),
                         c.y + target.rect.height * _random.Real(-0.1f, 0.1f)};
    return {"press", "# " + target.name + "\ntap " + Number(p.x) + " " + Number(p.y)};
}

MonkeyAction Monkey::Drag() {
    // Drawn even when a target's centre replaces it below; it remains the start if there are no
    // targets. Only the start avoids the leave button, the end may lie anywhere.
    engine::Vec2 from =
        AwayFromTheExit({_random.Real(0.0f, kCanvasWidth), _random.Real(0.0f, kCanvasHeight)});
    std::string comment;
    if (_random.Chance(0.4)) {
        const std::vector<Target> targets = PressableTargets();
        if (!targets.empty()) {
            const Target& target = targets[static_cast<std::size_t>(_random.Index(targets.size()))];
            from = target.rect.Center();
            comment = "# from " + target.name + "\n";
        }
    }
    const engine::Vec2 to{_random.Real(0.0f, kCanvasWidth), _random.Real(0.0f, kCanvasHeight)};
    const std::string seconds = Seconds(_random.Real(0.05f, 1.2f));
    return {"drag", comment + "drag " + Number(from.x) + " " + Number(from.y) + " " + Number(to.x) + " " +
                        Number(to.y) + " " + seconds};
}

MonkeyAction Monkey::Stroke() {
    const std::optional<Target> drawArea = Named("DrawArea");
    if (drawArea && _random.Chance(0.5)) return {"stroke", PatternLines(drawArea->rect)};
    const engine::Rect area = drawArea ? drawArea->rect : engine::Rect{0, 0, kCanvasWidth, kCanvasHeight};
    std::string line = "stroke";
    const auto points = _random.Int(2, 14);
    for (std::int64_t i = 0; i < points; ++i) line += " " + PointText(PointIn(area, 0));
    return {"stroke", line};
}

// Draws a randomly chosen recorded sample, scaled evenly and placed at random inside the area. For
// a sample 200 by 100, an area 600 by 800 and a factor of 0.5, the size is 300 and the scale 1.5.
// The result is 300 by 150, and its corner may lie up to 300 right and 650 down from the area's
// own. Relies on each pattern having a sample and each stroke a point.
std::string Monkey::PatternLines(const engine::Rect& area) {
    if (_patterns.patterns.empty())
        return "stroke " + PointText(PointIn(area, 0)) + " " + PointText(PointIn(area, 0));
    const auto& pattern = _patterns.patterns[(_random.Index(_patterns.patterns.size()))];
    const auto& sample = pattern.samples[(_random.Index(pattern.samples.size()))];
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const auto& stroke : sample)
        for (const engine::Vec2& p : stroke) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    // The floor of 1 keeps the scale finite for a sample that is a single dot.
    const float side = std::max({right - left, bottom - top, 1.0f});
    const float size = std::min(area.width, area.height) * _random.Real(0.4f, 0.85f);
    const float scale = size / side;
    // The room left over cannot be negative, as the scaled sample takes at most 0.85 of the area's
    // shorter side.
    const engine::Vec2 origin{area.x + _random.Real(0.0f, area.width - (right - left) * scale),
                              area.y + _random.Real(0.0f, area.height - (bottom - top) * scale)};
    std::string lines = "# " + pattern.id;
    for (const auto& stroke : sample) {
        // Rounded up to stay within the limit: 50 points give a step of 3, which keeps 17 of them,
        // from index 0 to 48.
        const std::size_t step = (stroke.size() + kMaxStrokePoints - 1) / kMaxStrokePoints;
        std::vector<engine::Vec2> points;
        for (std::size_t i = 0; i < stroke.size(); i += std::max<std::size_t>(step, 1))
            points.push_back(stroke[i]);
        // The step can pass over the last point, so it is added to end the stroke where the
        // recording ended; the 50 points above become 18.
        if (points.back() != stroke.back()) points.push_back(stroke.back());
        // A stroke of one point gets it twice, so that the line has both a start and an end.
        if (points.size() < 2) points.push_back(points.front());
        lines += "\nstroke";
        for (const engine::Vec2& p : points)
            lines += " " + PointText({origin.x + (p.x - left) * scale, origin.y + (p.y - top) * scale});
    }
    return lines;
}

// `margin` is the share left out on each side: 0.1 of a width of 500 gives 50 to 450. It must not
// exceed 0.5, or the range turns round.
engine::Vec2 Monkey::PointIn(const engine::Rect& area, float margin) {
    return {area.x + area.width * _random.Real(margin, 1 - margin),
            area.y + area.height * _random.Real(margin, 1 - margin)};
}

// Handlers only supply candidates. One counts if a raycast at its centre reaches it, so an object
// covered there by something else is left out.
std::vector<Monkey::Target> Monkey::PressableTargets() const {
    engine::Engine& engine = _game.Engine();
    std::vector<engine::GameObject*> objects;
    CollectHandlers<engine::IPointerClickHandler>(engine, objects);
    CollectHandlers<engine::IPointerDownHandler>(engine, objects);
    CollectHandlers<engine::IBeginDragHandler>(engine, objects);
    const engine::EventSystem& events = _game.Runtime().Events();
    std::vector<Target> targets;
    for (engine::GameObject* object : objects) {
        const engine::Rect rect = object->Rect().WorldRect();
        const engine::Vec2 centre = rect.Center();
        if (centre.x < 0 || centre.y < 0 || centre.x > kCanvasWidth || centre.y > kCanvasHeight) continue;
        const auto hit = events.Raycast(centre);
        // A hit on a child, such as a button's label, counts as a hit on the object itself.
        if (!hit || !hit->interactable || !IsSelfOrDescendant(hit->object, *object)) continue;
        if (PathName(*object) == kLeaveButton) continue;
        targets.push_back({PathName(*object), rect});
    }
    // In a stable order, so the same seed chooses the same target.
    std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
        // Objects that share a name, such as the rows of a list, are ordered by position.
        return std::tie(a.name, a.rect.x, a.rect.y) < std::tie(b.name, b.rect.x, b.rect.y);
    });
    return targets;
}

// Several active matches give no value, just as none does, so callers never act on an arbitrary
// one.
std::optional<Monkey::Target> Monkey::Named(const std::string& name) const {
    const std::vector<engine::GameObject*> found = _game.FindActive(name);
    if (found.size() != 1) return std::nullopt;
    return Target{name, found.front()->Rect().WorldRect()};
}

}  // namespace reliability
