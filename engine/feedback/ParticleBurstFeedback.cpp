/*
 * Builds a randomised ring of particles and hands it to a new ParticleBurst on a stretched child
 * object. The parent and the latest burst are kept as raw pointers paired with weak lifetime
 * tokens, because either may be destroyed between plays.
 */
#include "engine/feedback/ParticleBurstFeedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/ParticleBurst.h"

namespace engine {

void ParticleBurstFeedback::SetParent(GameObject* parent) {
    _parent = parent;
    _parentAlive = parent ? parent->Lifetime() : std::weak_ptr<const void>();
}

ParticleBurst* ParticleBurstFeedback::LastBurst() const {
    // The token is tested before the pointer is dereferenced; IsDestroyed then catches a burst
    // marked destroyed whose token has not expired.
    if (!_last || _lastAlive.expired() || _last->IsDestroyed()) return nullptr;
    return _last;
}

void ParticleBurstFeedback::Play(FeedbackPlayer& player, Vec2 canvasPosition, float intensity) {
    // Capping while still a float keeps a huge intensity from overflowing the integer conversion:
    // with the defaults, intensity 1 gives 8 particles and 10 gives 64, not 80.
    const float wanted = std::min(particlesPerIntensity * intensity, static_cast<float>(maxParticles));
    const int count = wanted > 0 ? static_cast<int>(std::lround(wanted)) : 0;
    if (count <= 0) return;

    // Evenly spread directions, each nudged a little, so a burst never clumps to one side.
    std::uniform_real_distribution<float> jitter(-0.4f, 0.4f), travel(0.6f, 1.0f), scale(0.75f, 1.25f);
    const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(count);
    const float turn = jitter(_random) * step;
    std::vector<ParticleBurst::Particle> particles;
    particles.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Each particle strays at most 0.4 of a step, so neighbours stay at least 0.2 apart: with
        // 8 particles the step is 45 degrees and the smallest gap 9.
        const float angle = turn + step * (static_cast<float>(i) + jitter(_random));
        particles.push_back(
            {{std::cos(angle), std::sin(angle)}, travel(_random), particleSize * scale(_random)});
    }

    GameObject* parent =
        (_parent && !_parentAlive.expired() && !_parent->IsDestroyed()) ? _parent : &player.gameObject();
    GameObject& object = parent->CreateChild("ParticleBurst");
    object.Rect().StretchToParent();
    ParticleBurst::Settings settings{canvasPosition, sprite, duration, distance};
    auto& burst = object.AddComponent<ParticleBurst>(std::move(settings), std::move(particles),
                                                     player.engine().GetTime().time);
    burst.color = color;
    _last = &burst;
    _lastAlive = burst.Lifetime();
}

}  // namespace engine
