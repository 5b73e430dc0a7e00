/*
 * Runs the main, secondary and face players so that the smile takes over from the idle loop and
 * hands back to it. The Setup methods open the clips; PlaySecondary pauses the loop, and PlayMain
 * stops the smile and takes the loop up again. _hasFaceVideo, set by SetupFace, decides whether
 * PlayMain, StopAll and CloseAll touch the face player. SetPlayers has to supply the players
 * before a clip is opened, as opening throws on a null one.
 */
#include "game/Gameplay/Video/Streaming/InGameMediaControl.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/media/IMediaControl.h"
#include "engine/media/StreamingPlayer.h"

namespace game {

void InGameMediaControl::SetPlayers(engine::StreamingPlayer* main, engine::StreamingPlayer* secondary,
                                    engine::StreamingPlayer* face) {
    _mediaPlayerMain = main;
    _mediaPlayerSecondary = secondary;
    _faceMediaPlayer = face;
}

engine::StreamingPlayer& InGameMediaControl::Require(engine::StreamingPlayer* player,
                                                     std::string_view field) const {
    if (player == nullptr)
        throw std::runtime_error("InGameMediaControl on '" + gameObject().Name() +
                                 "': " + std::string(field) + " is not set");
    return *player;
}

engine::GameObject& InGameMediaControl::FaceContainer() const {
    if (_faceScreenContainer == nullptr)
        throw std::runtime_error("InGameMediaControl on '" + gameObject().Name() +
                                 "': _faceScreenContainer is not set");
    return *_faceScreenContainer;
}

// Absence is handled in two ways: a player that isn't set throws, while a null control is returned
// for the caller to test.
engine::IMediaControl* InGameMediaControl::ControlOf(engine::StreamingPlayer* player,
                                                     std::string_view field) const {
    return Require(player, field).Control();
}

void InGameMediaControl::SetupMain(const std::string& path, bool isLooping, bool autoplay) {
    engine::StreamingPlayer& player = Require(_mediaPlayerMain, "_mediaPlayerMain");
    player.SetLooping(isLooping);
    player.OpenMedia(path, autoplay);
}

void InGameMediaControl::SetupSecondary(const std::string& path, bool isLooping, bool autoplay) {
    engine::StreamingPlayer& player = Require(_mediaPlayerSecondary, "_mediaPlayerSecondary");
    player.SetLooping(isLooping);
    player.OpenMedia(path, autoplay);
    // Moves the waiting clip to the position PlayMain also returns it to, so the first smile
    // starts where later ones do.
    if (engine::IMediaControl* control = player.Control()) control->Seek(SecondaryStartSeconds);
}

void InGameMediaControl::SetupFace(bool isOn, std::shared_ptr<const FaceVideoAsset> faceVideo,
                                   std::string_view episodePath) {
    engine::GameObject& container = FaceContainer();
    // Takes a share in the asset's ownership and drops the previous one, even when the face is
    // switched off.
    _faceVideos = std::move(faceVideo);
    if (isOn && _faceVideos == nullptr) {
        std::string message =
            "InGameMediaControl on '" + gameObject().Name() + "': the area shows a face video but ";
        message +=
            episodePath.empty() ? std::string("the episode") : "episode '" + std::string(episodePath) + "'";
        message += " names none; the face stays hidden";
        engine().GetLog().Warning(message);
    }
    // Both are needed: switched on with no asset gives a warning and a hidden face, switched off
    // with an asset gives a hidden face and no warning.
    _hasFaceVideo = isOn && _faceVideos != nullptr;
    if (!_hasFaceVideo) {
        container.SetActive(false);
        // Leaves before Require, so an area without a face works with no face player set.
        return;
    }
    engine::StreamingPlayer& face = Require(_faceMediaPlayer, "_faceMediaPlayer");
    container.SetActive(true);
    face.OpenMedia(_faceVideos->pathHardSmile, false);
}

void InGameMediaControl::PlayMain() {
    engine::IMediaControl* secondary = ControlOf(_mediaPlayerSecondary, "_mediaPlayerSecondary");
    // Skipped when no smile is playing, so PlayMain during the idle loop only rewinds that loop.
    if (secondary != nullptr && secondary->IsPlaying()) {
        secondary->Stop();
        secondary->Seek(SecondaryStartSeconds);
        if (_hasFaceVideo)
            if (engine::IMediaControl* face = ControlOf(_faceMediaPlayer, "_faceMediaPlayer")) face->Stop();
    }
    // The smile paused the idle loop; it plays on from its start, or the character would stand frozen.
    if (engine::IMediaControl* main = ControlOf(_mediaPlayerMain, "_mediaPlayerMain")) {
        // Read before Rewind, so the choice rests on the pause PlaySecondary left. A loop that
        // wasn't paused is rewound but gets no Play call.
        const bool resume = main->IsPaused();
        main->Rewind();
        if (resume) main->Play();
    }
}

void InGameMediaControl::PlaySecondary() {
    engine::IMediaControl* main = ControlOf(_mediaPlayerMain, "_mediaPlayerMain");
    if (main != nullptr && main->IsPlaying()) main->Pause();
    if (engine::IMediaControl* secondary = ControlOf(_mediaPlayerSecondary, "_mediaPlayerSecondary"))
        secondary->Play();
}

void InGameMediaControl::PlayFaceSmile() {
    if (engine::IMediaControl* face = ControlOf(_faceMediaPlayer, "_faceMediaPlayer")) face->Play();
}

void InGameMediaControl::StopAll() {
    if (engine::IMediaControl* main = ControlOf(_mediaPlayerMain, "_mediaPlayerMain")) main->Stop();
    if (engine::IMediaControl* secondary = ControlOf(_mediaPlayerSecondary, "_mediaPlayerSecondary"))
        secondary->Stop();
    if (_hasFaceVideo)
        if (engine::IMediaControl* face = ControlOf(_faceMediaPlayer, "_faceMediaPlayer")) face->Stop();
}

// Tests for null rather than calling Require, so closing doesn't throw when a player was never
// set.
void InGameMediaControl::CloseAll() {
    if (_mediaPlayerMain) _mediaPlayerMain->CloseMedia();
    if (_mediaPlayerSecondary) _mediaPlayerSecondary->CloseMedia();
    if (_hasFaceVideo && _faceMediaPlayer) _faceMediaPlayer->CloseMedia();
}

}  // namespace game
