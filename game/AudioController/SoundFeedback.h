#pragma once

#include <string_view>

#include "engine/feedback/Feedback.h"
#include "game/Kernel/Services/AudioKey.h"

namespace engine {
class Engine;
}

namespace game {

// A feedback entry that plays an effect of the sound table, through the audio service, so it sounds at
// the effects level the player chose. Without an audio service it plays nothing.
class SoundFeedback : public engine::Feedback {
public:
    AudioKey key = AudioKey::Tap;

    std::string_view Kind() const override { return "sound"; }
    void Play(engine::FeedbackPlayer& player, engine::Vec2 canvasPosition, float intensity) override;
};

// Plays the effect on the engine's audio service, when there is one.
void PlayEffect(engine::Engine& engine, AudioKey key);

}  // namespace game
