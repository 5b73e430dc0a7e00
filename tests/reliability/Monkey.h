#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/stroke/GesturePatterns.h"
#include "tests/reliability/SeededRandom.h"

namespace reliability {

class GameUnderTest;

// A window size in the window system's pixels.
struct WindowSize {
    int width = 0;
    int height = 0;
};

// One random input as the script lines that play it, so that a failing run's actions are a script. A
// script cannot resize a window: a resize is played before the lines (which then only wait).
struct MonkeyAction {
    MonkeyAction() = default;
    MonkeyAction(std::string kind_, std::string lines_, std::optional<WindowSize> resize_ = std::nullopt)
        : kind(std::move(kind_)), lines(std::move(lines_)), resize(resize_) {}

    std::string kind;
    std::string lines;
    std::optional<WindowSize> resize;
};

// What a monkey run tried and saw, summed over every game it drove.
struct MonkeyFigures {
    std::map<std::string, std::int64_t> actions;  // by kind
    std::map<std::string, std::int64_t> scenes;   // actions ended in each loaded scene
    std::map<std::string, std::int64_t> states;   // actions ended in each state
    std::set<std::string> views;                  // category/view shown
    std::set<std::string> pressed;                // the targets tapped by name
    std::int64_t frames = 0;
};

// Chooses random input for the game as it is now: taps anywhere or on a visible target (a button, a
// toggle, a slider, a tap area, an open gallery item: whatever takes a press where a finger would land),
// drags, strokes (on the drawing surface in the gesture scenes, often a pattern's own drawing), Escape,
// focus lost and gained, waits and now and then a reload; in a window, now and then a new window size. In
// a mini-game it sometimes keeps at it for a
// while (a run of fast taps, strokes of the drag handle, drawn patterns), as a player would to win.
class Monkey {
public:
    Monkey(GameUnderTest& game, SeededRandom& random, const engine::GesturePatterns& patterns,
           MonkeyFigures& figures);

    MonkeyAction Next();
    // Plays the action; its failure (a script line that could not run), or nullopt.
    std::optional<std::string> Play(const MonkeyAction& action);

private:
    // The quit question's Quit: the monkey is a player who stays, so it never presses it (the back key
    // on the main menu asks that question, and the monkey presses the back key often).
    static constexpr const char* kLeaveButton = "PopupQuit/Button";
    // How often a windowed run resizes its window, and the sides it takes: portrait, landscape, tiny and
    // large (the window test's screen is 1280 x 1024).
    static constexpr double kResizeChance = 0.04;
    static constexpr int kMinSide = 120;
    static constexpr int kMaxSide = 960;

    struct Target {
        std::string name;
        engine::Rect rect;
    };

    // Every object that takes a press at its centre, hit-tested as a finger's tap would be.
    std::vector<Target> PressableTargets() const;
    // The one active object of that name, or nullopt.
    std::optional<Target> Named(const std::string& name) const;
    // `p`, or a point just below the quit button when `p` is on it.
    engine::Vec2 AwayFromTheExit(engine::Vec2 p) const;
    std::optional<MonkeyAction> Persist();
    // One of the inputs a script can play.
    MonkeyAction Scripted();
    MonkeyAction Resize();
    // The window's drawing size after a resize, when it is not the one asked for.
    std::optional<std::string> CheckWindowSize(const WindowSize& asked) const;
    MonkeyAction TapSomewhere();
    MonkeyAction PressTarget();
    MonkeyAction Drag();
    MonkeyAction Stroke();
    // A pattern's sample fitted into `area`, a stroke command per stroke.
    std::string PatternLines(const engine::Rect& area);
    engine::Vec2 PointIn(const engine::Rect& area, float margin);
    void Record();

    GameUnderTest& _game;
    SeededRandom& _random;
    const engine::GesturePatterns& _patterns;
    MonkeyFigures& _figures;
    int _persist = 0;  // actions left in the current run of mini-game input
    bool _focused = true;
    bool _dragUp = true;
};

}  // namespace reliability
