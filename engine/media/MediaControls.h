#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class GameObject;
class Image;
class StreamingPlayer;

// On-screen controls over a streaming player's picture: a loading indicator (a ring of dots whose
// brightness runs round it) in the middle, a progress bar along the bottom edge and, when asked
// for, play/pause on a tap. The indicator shows while it is switched on, and by itself while the
// player opens a file. The controls build their parts as children when they wake.
class MediaControls final : public Component, public IPointerClickHandler {
public:
    static constexpr int DotCount = 8;

    StreamingPlayer* Player() const;
    void SetPlayer(StreamingPlayer* player);

    // Switches the loading indicator on or off.
    void SetLoadingIndicator(bool on) {
        _loadingIndicator = on;
        Refresh();
    }
    bool LoadingIndicator() const { return _loadingIndicator; }
    // Whether the indicator is on screen now.
    bool IsLoadingIndicatorShown() const;

    // The indicator also shows while the player opens a file.
    bool showWhileOpening = true;
    bool showProgress = true;
    bool togglePlayOnTap = false;

    // The parts; null before the controls woke.
    GameObject* IndicatorObject() const { return _indicator; }
    GameObject* ProgressObject() const { return _progress; }

    void OnPointerClick(PointerEventData& data) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Build();
    void Refresh();

    StreamingPlayer* _player = nullptr;
    std::weak_ptr<const void> _playerAlive;
    bool _loadingIndicator = false;
    GameObject* _indicator = nullptr;
    GameObject* _progress = nullptr;
    Image* _progressFill = nullptr;
    Image* _dots[DotCount] = {};
    float _spin = 0;  // turns of the ring, wrapped to 0..1
};

}  // namespace engine
