#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "engine/feedback/Feedback.h"
#include "engine/render/Color.h"

namespace engine {

class GameObject;
class ParticleBurst;

// Bursts small sprites (or coloured squares) out from the played position. Each play adds a
// ParticleBurst child to the authored parent, or to the player's object, as its last child, so it
// draws above what is there.
class ParticleBurstFeedback : public Feedback {
public:
    std::string sprite;  // content path; empty draws squares of `color`
    Color color = Color::White();
    float particlesPerIntensity = 8;
    int maxParticles = 64;
    float particleSize = 24;  // canvas units
    float distance = 140;     // how far the particles fly, canvas units
    float duration = 0.4f;    // seconds of game time

    explicit ParticleBurstFeedback(std::uint32_t seed = 1) : _random(seed) {}

    // Where bursts go; null (or a destroyed object) means the player's object.
    void SetParent(GameObject* parent);

    std::string_view Kind() const override { return "particle burst"; }
    void Play(FeedbackPlayer& player, Vec2 canvasPosition, float intensity) override;

    // The burst of the latest play while it lasts.
    ParticleBurst* LastBurst() const;

private:
    GameObject* _parent = nullptr;
    std::weak_ptr<const void> _parentAlive;
    ParticleBurst* _last = nullptr;
    std::weak_ptr<const void> _lastAlive;
    std::minstd_rand _random;
};

}  // namespace engine
