/*
 * Keeps one handler registered on a borrowed streaming player and turns its events into two stored
 * callbacks. Play stores the callbacks and opens a file; the player's events, or Finish in their
 * place, later run them. A flag set by Play and cleared by Stop or a finished event decides
 * whether Finish has anything to report.
 */
#include "game/Gameplay/Video/Streaming/MediaControl.h"

#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/media/IMediaControl.h"
#include "engine/media/StreamingPlayer.h"

namespace game {

void MediaControl::SetMediaPlayer(engine::StreamingPlayer* player) {
    // An equal pointer is not enough: a new player can occupy a destroyed one's address, and it
    // still needs the handler.
    if (player == _mediaPlayer && !_mediaPlayerAlive.expired()) return;
    Unregister();
    _mediaPlayer = player;
    _mediaPlayerAlive = player != nullptr ? player->Lifetime() : std::weak_ptr<const void>{};
    Register();
}

void MediaControl::Awake() {
    Register();
}

void MediaControl::Initialize() {
    Register();
}

void MediaControl::OnDestroy() {
    Unregister();
}

void MediaControl::Register() {
    if (_mediaPlayer == nullptr || _mediaPlayerAlive.expired()) return;
    // Removing first leaves one handler whatever the order of SetMediaPlayer, Awake and
    // Initialize; two would run onComplete twice per ending.
    _mediaPlayer->Events().Remove(this, &MediaControl::PlayerEventHandler);
    _mediaPlayer->Events().Add(this, &MediaControl::PlayerEventHandler);
}

void MediaControl::Unregister() {
    if (_mediaPlayer == nullptr || _mediaPlayerAlive.expired()) return;
    _mediaPlayer->Events().Remove(this, &MediaControl::PlayerEventHandler);
}

engine::StreamingPlayer& MediaControl::Player() const {
    if (_mediaPlayer == nullptr)
        throw std::runtime_error("MediaControl on '" + gameObject().Name() + "': no streaming player is set");
    if (_mediaPlayerAlive.expired())
        throw std::runtime_error("MediaControl on '" + gameObject().Name() +
                                 "': its streaming player was destroyed");
    return *_mediaPlayer;
}

void MediaControl::Play(const std::string& path, bool autoplay, std::function<void()> onPlayStart,
                        std::function<void()> onComplete) {
    // Throws before anything is stored, so a failed call leaves the earlier callbacks in place.
    engine::StreamingPlayer& player = Player();
    _onPlayStart = std::move(onPlayStart);
    _onComplete = std::move(onComplete);
    _awaitingEnd = true;
    player.OpenMedia(path, autoplay);
}

void MediaControl::Stop() {
    engine::StreamingPlayer& player = Player();
    // Cleared ahead of the early return, so Finish does nothing after Stop even when the file was
    // paused and stays open.
    _awaitingEnd = false;
    engine::IMediaControl* control = player.Control();
    if (control == nullptr || !control->IsPlaying()) return;
    control->Stop();
    player.CloseMedia();
}

void MediaControl::Finish() {
    if (!_awaitingEnd) return;
    engine::StreamingPlayer& player = Player();
    // Whatever became of the file (playing, paused, still opening, or refused by the decoder), it is over.
    Stop();
    if (player.IsOpen() || player.IsOpening()) player.CloseMedia();
    _onPlayStart = {};
    auto onComplete = _onComplete;
    if (onComplete) onComplete();
}

void MediaControl::PlayerEventHandler(engine::StreamingPlayer&, engine::MediaEventKind kind,
                                      engine::MediaError) {
    switch (kind) {
        case engine::MediaEventKind::FirstFrameReady: {
            // Taken out first: the callback may start another file with a new start callback.
            auto onPlayStart = std::exchange(_onPlayStart, {});
            if (onPlayStart) onPlayStart();
            break;
        }
        case engine::MediaEventKind::FinishedPlaying: {
            _onPlayStart = {};
            // Must precede the callback: a Play inside it sets the flag again, and clearing it
            // afterwards would make Finish ignore the new file.
            _awaitingEnd = false;
            // A copy, so that a callback that calls Play replaces the stored one safely.
            auto onComplete = _onComplete;
            if (onComplete) onComplete();
            break;
        }
        // Other events leave the flag set, so Finish can still complete a file that failed.
        default:
            break;
    }
}

}  // namespace game
