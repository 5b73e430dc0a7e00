#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// Tells the player, in plain words, when their progress cannot be saved (a full disk, above all), and
// keeps trying: while the store holds changes its last flush could not write, a banner at the top of the
// screen says so and the store is flushed again every RetrySeconds, so a win is saved as soon as there is
// room again, and the banner goes. It lives on the project scene, over every scene, and takes no touches.
class SaveProblemNotice : public engine::Component {
public:
    static constexpr double RetrySeconds = 2.0;
    static constexpr const char* DiskFullText = "Your progress cannot be saved: the disk is full.";
    static constexpr const char* OtherText = "Your progress cannot be saved right now.";
    static constexpr const char* HintText = "Free some space and the game saves it by itself.";

    bool IsShown() const;

protected:
    void Update() override;

private:
    void Show(bool diskFull);
    void Hide();

    engine::GameObject* _banner = nullptr;
    engine::Text* _text = nullptr;
    double _triedAt = 0;
};

}  // namespace game
