/*
 * Builds a loading ring and a progress bar as child objects and keeps them in step with a
 * streaming player. Awake makes the parts; Refresh then decides from the player's state which of
 * them are active, and runs on each LateUpdate as well as when the player or the indicator switch
 * changes. The player is watched, not owned, so its lifetime is checked before each use.
 */
#include "engine/media/MediaControls.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Engine.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

constexpr float IndicatorSize = 160;
constexpr float DotSize = 28;
constexpr float TurnsPerSecond = 1.0f;
constexpr float ProgressHeight = 10;

}  // namespace

// The raw pointer is handed out only while the player's lifetime token is alive, so a destroyed
// player reads as null.
StreamingPlayer* MediaControls::Player() const {
    return _playerAlive.expired() ? nullptr : _player;
}

void MediaControls::SetPlayer(StreamingPlayer* player) {
    _player = player;
    _playerAlive = player ? player->Lifetime() : std::weak_ptr<const void>{};
    Refresh();
}

bool MediaControls::IsLoadingIndicatorShown() const {
    return _indicator && _indicator->ActiveSelf();
}

void MediaControls::Awake() {
    Build();
    Refresh();
}

void MediaControls::Build() {
    _indicator = &gameObject().CreateChild("LoadingIndicator");
    _indicator->Rect().SetAnchor({0.5f, 0.5f});
    _indicator->Rect().SetSize({IndicatorSize, IndicatorSize});
    // Half a dot is left at the rim, so the ring fits its square: (160 - 28) / 2 = 66.
    const float radius = (IndicatorSize - DotSize) / 2;
    for (int i = 0; i < DotCount; ++i) {
        GameObject& dot = _indicator->CreateChild("Dot" + std::to_string(i));
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / DotCount;
        dot.Rect().SetAnchor({0.5f, 0.5f});
        dot.Rect().SetSize({DotSize, DotSize});
        // Y grows downwards, so dot 0 sits at the top, (0, -66), and the dots follow clockwise:
        // dot 2 of 8 is at (66, 0).
        dot.Rect().anchoredPosition = {radius * std::sin(angle), -radius * std::cos(angle)};
        Image& image = dot.AddComponent<Image>();
        image.raycastTarget = false;
        _dots[i] = &image;
    }

    _progress = &gameObject().CreateChild("Progress");
    RectTransform& bar = _progress->Rect();
    // The anchors span the full width at the bottom edge, so the zero width in sizeDelta adds
    // nothing to the parent's own.
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    bar.pivot = {0.5f, 1};
    bar.anchoredPosition = {0, 0};
    bar.sizeDelta = {0, ProgressHeight};
    _progressFill = &_progress->AddComponent<Image>();
    _progressFill->color = Color::White().WithAlpha(0.6f);
    _progressFill->raycastTarget = false;
    _progressFill->filled = true;
    _progressFill->fillMethod = FillMethod::Horizontal;
    _progressFill->SetFillAmount(0);
}

void MediaControls::Refresh() {
    // SetPlayer and SetLoadingIndicator may be called before Awake has built the parts; Awake
    // refreshes again with what they stored.
    if (!_indicator) return;
    StreamingPlayer* player = Player();
    const bool opening = showWhileOpening && player && player->IsOpening();
    if (_indicator->ActiveSelf() != (_loadingIndicator || opening))
        _indicator->SetActive(_loadingIndicator || opening);

    const IMediaControl* control = player ? player->Control() : nullptr;
    // The duration is 0 while unknown; the bar stays hidden then, which also keeps the division
    // below from dividing by zero.
    const bool progress = showProgress && control && player->IsOpen() && control->Duration() > 0;
    if (_progress->ActiveSelf() != progress) _progress->SetActive(progress);
    if (progress)
        _progressFill->SetFillAmount(static_cast<float>(control->CurrentTime() / control->Duration()));
}

void MediaControls::LateUpdate() {
    Refresh();
    if (!IsLoadingIndicatorShown()) return;
    // Unscaled: the indicator keeps turning while the game's time is paused.
    _spin = std::fmod(_spin + engine().GetTime().unscaledDeltaTime * TurnsPerSecond, 1.0f);
    const float head = _spin * DotCount;
    for (int i = 0; i < DotCount; ++i) {
        // Brightest at the head, fading along the dots behind it.
        const float behind = std::fmod(head - static_cast<float>(i) + DotCount, static_cast<float>(DotCount));
        // Alpha runs from 1 at the head down towards 0.2. With the head at 2.5, dot 7 is 3.5
        // behind (2.5 - 7 + 8), giving 1 - 0.8 * 3.5 / 8 = 0.65.
        _dots[i]->color = Color::White().WithAlpha(1.0f - 0.8f * behind / DotCount);
    }
}

void MediaControls::OnPointerClick(PointerEventData& /*data*/) {
    if (!togglePlayOnTap) return;
    StreamingPlayer* player = Player();
    IMediaControl* control = player ? player->Control() : nullptr;
    // Taps do nothing until the file is open, so a tap during opening does not start playback.
    if (!control || !player->IsOpen()) return;
    if (control->IsPlaying())
        control->Pause();
    else
        control->Play();
}

}  // namespace engine
