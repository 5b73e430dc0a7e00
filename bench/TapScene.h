// The real tap gameplay scene brought to the point a benchmark measures: episode 2's first chapter,
// the area whose idle and smile clips come with the face close-up, reached through the lobby as a
// player does, the cover lifted and the character smiling. Taps keep coming every half second, as
// slowly as keeps her smiling without filling the bar; the idle clip is kept playing under the smile
// and the face clip loops, so all three clips decode and are drawn each frame.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/automation/ScriptResult.h"

namespace engine {
class Application;
class StreamingPlayer;
}  // namespace engine

namespace game {
class GameLauncher;
}

namespace bench {

class TapScene {
public:
    static constexpr double kTapSeconds = 0.5;

    // Starts the game on `app` and plays the way to the scene; Ready() tells whether it got there.
    TapScene(engine::Application& app, const std::filesystem::path& content);
    TapScene(const TapScene&) = delete;
    TapScene& operator=(const TapScene&) = delete;
    ~TapScene();

    // Empty when the scene plays its three clips; otherwise what went wrong.
    std::string Problem() const;
    // The clips shown, relative to StreamingAssets: idle, smile, face.
    std::array<std::string, 3> Videos() const;

private:
    void OnFrameEnd();

    engine::Application& _app;
    std::unique_ptr<game::GameLauncher> _launcher;
    engine::ScriptResult _reached;
    std::array<engine::StreamingPlayer*, 3> _players{};
    double _nextTap = 0;
    bool _pressed = false;
};

}  // namespace bench
