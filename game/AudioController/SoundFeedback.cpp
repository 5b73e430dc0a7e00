/*
 * Looks the audio service up anew on each call and hands it the key; a feedback entry takes the
 * same path, and position and intensity play no part.
 */
#include "game/AudioController/SoundFeedback.h"

#include "engine/core/Engine.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/Kernel/Services/AudioService.h"

namespace game {

void PlayEffect(engine::Engine& engine, AudioKey key) {
    if (AudioService* audio = engine.Services().Find<AudioService>()) audio->PlaySFX(key);
}

void SoundFeedback::Play(engine::FeedbackPlayer& player, engine::Vec2 /*canvasPosition*/,
                         float /*intensity*/) {
    PlayEffect(player.engine(), key);
}

}  // namespace game
