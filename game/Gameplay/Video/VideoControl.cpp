/*
 * Wraps a clip player with checked access, prepares clips through a promise and makes repeated
 * play or pause requests harmless. The player is either set from outside or found on the same
 * object, by Awake or at first use. Initialize creates the timer that Prepare waits on, and Update
 * ticks it, so a prepared clip is reported during a later update and not inside the call.
 */
#include "game/Gameplay/Video/VideoControl.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/media/ClipPlayer.h"
#include "engine/media/MediaSystem.h"

namespace game {

namespace {

std::string Line(std::string_view what) {
    return std::string(VideoControl::TypeName) + ": " + std::string(what);
}

}  // namespace

void VideoControl::SetVideoPlayer(engine::ClipPlayer* player) {
    Bind(player);
}

void VideoControl::Reset() {
    Bind(gameObject().GetComponent<engine::ClipPlayer>());
}

// The pointer and its lifetime token change together; a null player gets an empty token, which
// counts as expired.
void VideoControl::Bind(engine::ClipPlayer* player) {
    _videoPlayer = player;
    _videoPlayerAlive = player != nullptr ? player->Lifetime() : std::weak_ptr<const void>{};
}

void VideoControl::Awake() {
    if (_videoPlayer == nullptr) Reset();
}

// By the first frame every authored component is on the object, so a missing player is an error.
void VideoControl::Start() {
    // Called for its exception: it looks for the player once more and throws if there is still
    // none.
    if (_videoPlayer == nullptr) Player();
}

void VideoControl::Construct() {
    engine().GetLog().Info(Line("Create"));
}

void VideoControl::Initialize() {
    engine().GetLog().Info(Line("Initialize"));
    _promiseTimer = std::make_unique<engine::PromiseTimer>();
}

void VideoControl::Dispose() {
    Stop();
}

void VideoControl::Update() {
    // Initialize may not have run yet, in which case there is no timer and nothing to wait for.
    if (_promiseTimer != nullptr) _promiseTimer->Update(engine().GetTime().deltaTime);
}

engine::ClipPlayer& VideoControl::Player() {
    if (_videoPlayer == nullptr) Reset();
    if (_videoPlayer == nullptr)
        throw std::runtime_error(Line("object '" + gameObject().Name() + "' has no ClipPlayer"));
    // A destroyed player leaves the pointer non-null, so the lookup above is skipped and the case
    // is reported here.
    if (_videoPlayerAlive.expired())
        throw std::runtime_error(Line("the ClipPlayer of '" + gameObject().Name() + "' has been destroyed"));
    return *_videoPlayer;
}

engine::Promise<void> VideoControl::Prepare(const VideoClip& videoClip) {
    // Checked before the player is touched, so a call made too early leaves the current clip as it
    // was.
    RequireTimer();
    engine::ClipPlayer& player = Player();
    player.SetClip(videoClip.contentPath);
    player.Prepare();
    return WaitUntilPrepared();
}

engine::Promise<void> VideoControl::Prepare(const std::string& path) {
    RequireTimer();
    engine::ClipPlayer& player = Player();
    player.SetSource(engine::VideoSource::Url);
    // A rooted path replaces the folder; otherwise one separator joins the two.
    player.SetUrl((engine::MediaSystem::Of(engine()).StreamingAssetsDir() / path).string());
    player.Prepare();
    return WaitUntilPrepared();
}

// The condition asks Player() afresh at each check instead of keeping a reference, so a player
// destroyed during the wait raises an error rather than being read.
engine::Promise<void> VideoControl::WaitUntilPrepared() {
    // Conditions are first evaluated at the timer's next tick, so this never settles inside the call.
    return _promiseTimer->WaitUntil([this](const engine::TimeData&) { return Player().IsPrepared(); });
}

void VideoControl::RequireTimer() const {
    if (_promiseTimer == nullptr)
        throw std::logic_error(Line("Prepare on '" + gameObject().Name() + "' before Initialize"));
}

void VideoControl::Play() {
    engine::ClipPlayer& player = Player();
    if (!player.IsPlaying()) player.Play();
}

void VideoControl::PlayWithSetup(float speed, std::int32_t frame) {
    engine::ClipPlayer& player = Player();
    // A running clip keeps its speed and position; the caller has to stop it first for the new
    // values to count.
    if (player.IsPlaying()) return;
    player.SetPlaybackSpeed(speed);
    player.SetFrame(frame);
    player.Play();
}

void VideoControl::Pause() {
    engine::ClipPlayer& player = Player();
    if (player.IsPlaying()) player.Pause();
}

void VideoControl::Continue() {
    engine::ClipPlayer& player = Player();
    // Resumes a paused clip; a stopped one stays stopped, unlike with Play.
    if (player.IsPaused()) player.Play();
}

void VideoControl::Stop() {
    // Does not go through Player(), which throws: Dispose calls this too, when the player may be
    // gone already or was never set.
    if (_videoPlayer == nullptr || _videoPlayerAlive.expired()) return;
    _videoPlayer->Stop();
}

void VideoControl::SetLoop(bool isOn) {
    Player().SetLooping(isOn);
}

void VideoControl::SetSpeed(float speed) {
    Player().SetPlaybackSpeed(speed);
}

}  // namespace game
