#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/widgets/Link.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class VideoControl;

// Pause/continue and stop buttons for a clip player. The caption shows what the pause button will do
// and flips on every press, whether or not the player changed state; stop hides the panel.
class VideoControlPanel : public engine::Component,
                          public engine::IInitializable,
                          public engine::IDisposable {
public:
    static constexpr std::string_view PauseCaption = "||";
    static constexpr std::string_view ContinueCaption = ">";

    // Authored.
    engine::Link<engine::CanvasGroup> _canvasGroup;
    engine::Link<engine::Button> _btnPause;
    engine::Link<engine::Button> _btnStop;
    engine::Link<engine::Text> _pauseLabel;

    void Construct(VideoControl& videoControl);
    // Throws std::runtime_error naming the panel when a reference is missing.
    void Initialize() override;
    void Dispose() override;

    void Show();
    void Hide();

    bool IsPaused() const { return _isPaused; }

private:
    void OnPauseClicked();
    void OnStopClicked();
    void SetVisible(bool on);

    VideoControl* _videoControl = nullptr;
    bool _isPaused = false;
};

}  // namespace game
