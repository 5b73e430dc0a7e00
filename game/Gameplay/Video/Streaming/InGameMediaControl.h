#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "game/DataStorage/Episode/FaceVideoAsset.h"

namespace engine {
class GameObject;
class IMediaControl;
class StreamingPlayer;
}  // namespace engine

namespace game {

// The gameplay scene's three streaming players: the idle loop (main), the smile loop drawn over it
// (secondary, held one second in) and the face close-up, with the object that shows the face.
class InGameMediaControl : public engine::Component, public engine::IInitializable {
public:
    // Where the secondary player rests between smiles.
    static constexpr double SecondaryStartSeconds = 1.0;

    // Authored references.
    void SetPlayers(engine::StreamingPlayer* main, engine::StreamingPlayer* secondary,
                    engine::StreamingPlayer* face);
    void SetFaceScreenContainer(engine::GameObject* container) { _faceScreenContainer = container; }

    void Initialize() override {}

    // Paths are relative to the streaming-assets folder.
    void SetupMain(const std::string& path, bool isLooping, bool autoplay);
    void SetupSecondary(const std::string& path, bool isLooping, bool autoplay);
    // A null asset with isOn set means the episode names no face video: the face stays hidden and
    // a warning names `episodePath` (when given).
    void SetupFace(bool isOn, std::shared_ptr<const FaceVideoAsset> faceVideo,
                   std::string_view episodePath = {});
    void PlayMain();
    void PlaySecondary();
    void PlayFaceSmile();
    void StopAll();
    // The scene part is over: closes the files StopAll would stop, freeing their decoders.
    void CloseAll();

    bool HasFaceVideo() const { return _hasFaceVideo; }
    const std::shared_ptr<const FaceVideoAsset>& FaceVideos() const { return _faceVideos; }

private:
    // Throw std::runtime_error naming the object and the missing reference.
    engine::StreamingPlayer& Require(engine::StreamingPlayer* player, std::string_view field) const;
    engine::GameObject& FaceContainer() const;
    // Null until the player has opened a file.
    engine::IMediaControl* ControlOf(engine::StreamingPlayer* player, std::string_view field) const;

    engine::StreamingPlayer* _mediaPlayerMain = nullptr;
    engine::StreamingPlayer* _mediaPlayerSecondary = nullptr;
    engine::StreamingPlayer* _faceMediaPlayer = nullptr;
    engine::GameObject* _faceScreenContainer = nullptr;
    std::shared_ptr<const FaceVideoAsset> _faceVideos;
    bool _hasFaceVideo = false;
};

}  // namespace game
