#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/media/MediaEvent.h"

namespace engine {
class StreamingPlayer;
}

namespace game {

// Opens files on one streaming player and reports, through the caller's callbacks, when the first
// frame of the file is on screen (once per Play) and each time the file finishes playing. A file
// that cannot be played calls neither.
class MediaControl : public engine::Component, public engine::IInitializable {
public:
    engine::StreamingPlayer* MediaPlayer() const { return _mediaPlayer; }
    // Authored reference; registers the event handler with it.
    void SetMediaPlayer(engine::StreamingPlayer* player);

    void Initialize() override;

    // `path` is relative to the streaming-assets folder. Replaces both callbacks (either may be empty).
    void Play(const std::string& path, bool autoplay, std::function<void()> onPlayStart,
              std::function<void()> onComplete);
    // Stops and closes the file only while it plays; a finished or paused file stays open.
    void Stop();
    // Skips to the end: stops and closes the file, whatever became of it (playing, paused, still opening,
    // or one that could not be played), and reports it finished, as if it had played out. Nothing when
    // no file was started since it last finished, was finished or was stopped.
    void Finish();

    void PlayerEventHandler(engine::StreamingPlayer& player, engine::MediaEventKind kind,
                            engine::MediaError error);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Throws std::runtime_error naming the object when no player is set.
    engine::StreamingPlayer& Player() const;
    // One registration per player, however often it is asked for.
    void Register();
    void Unregister();

    engine::StreamingPlayer* _mediaPlayer = nullptr;
    std::weak_ptr<const void> _mediaPlayerAlive;
    std::function<void()> _onPlayStart;
    std::function<void()> _onComplete;
    // A file was started and has not finished since, nor been finished or stopped.
    bool _awaitingEnd = false;
};

}  // namespace game
