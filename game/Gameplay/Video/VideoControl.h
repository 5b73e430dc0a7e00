#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/promise/Promise.h"
#include "engine/promise/PromiseTimer.h"
#include "game/Gameplay/Video/VideoClip.h"

namespace engine {
class ClipPlayer;
}

namespace game {

// Drives the clip player on its own object: preparation as a promise that resolves at the first
// frame tick after the player reports itself prepared (never inside the call), and play, pause and
// continue that leave a player already in the asked state alone. The object must carry a ClipPlayer.
class VideoControl : public engine::Component, public engine::IInitializable, public engine::IDisposable {
public:
    static constexpr std::string_view TypeName = "Gameplay.Video.VideoControl";

    // Authored reference; when unset the player on this object is used.
    engine::ClipPlayer* VideoPlayer() const { return _videoPlayer; }
    void SetVideoPlayer(engine::ClipPlayer* player);
    // Fills the reference with the player on this object, as resetting the authored values does.
    void Reset();

    void Construct();
    void Initialize() override;
    void Dispose() override;

    // Both throw std::logic_error naming the object before Initialize has run.
    engine::Promise<void> Prepare(const VideoClip& videoClip);
    engine::Promise<void> Prepare(const std::string& path);

    void Play();
    void PlayWithSetup(float speed, std::int32_t frame);
    void Pause();
    void Continue();
    void Stop();
    void SetLoop(bool isOn);
    void SetSpeed(float speed);

    bool HasPromiseTimer() const { return _promiseTimer != nullptr; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The player; throws std::runtime_error naming the object when it carries none.
    engine::ClipPlayer& Player();
    engine::Promise<void> WaitUntilPrepared();
    void RequireTimer() const;
    void Bind(engine::ClipPlayer* player);

    engine::ClipPlayer* _videoPlayer = nullptr;
    std::weak_ptr<const void> _videoPlayerAlive;
    std::unique_ptr<engine::PromiseTimer> _promiseTimer;
};

}  // namespace game
