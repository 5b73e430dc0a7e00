/*
 * Animates a fixed set of particles purely from game time: Progress maps elapsed time to 0..1, and
 * position, size and fade are all derived from it. No per-particle state changes between frames,
 * and Update destroys the whole object once progress reaches 1.
 */
#include "engine/feedback/ParticleBurst.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

ParticleBurst::ParticleBurst(Settings settings, std::vector<Particle> particles, double startTime)
    : _settings(std::move(settings)), _particles(std::move(particles)), _startTime(startTime) {
    raycastTarget = false;
}

float ParticleBurst::Elapsed() const {
    return static_cast<float>(engine().GetTime().time - _startTime);
}

float ParticleBurst::Progress() const {
    // A zero, negative or NaN duration counts as finished, which avoids the division; such a burst
    // draws nothing and goes at its first Update.
    if (!(_settings.duration > 0)) return 1;
    return std::clamp(Elapsed() / _settings.duration, 0.0f, 1.0f);
}

Vec2 ParticleBurst::PositionOf(const Particle& particle) const {
    const float t = Progress();
    // At t = 0.5 this is 0.75, so a particle with travel 1 and distance 140 is already 105 units
    // out.
    const float eased = 1 - (1 - t) * (1 - t);  // fast out, settling
    return _settings.origin + particle.direction * (_settings.distance * particle.travel * eased);
}

void ParticleBurst::Update() {
    if (Progress() >= 1) engine().Destroy(gameObject());
}

void ParticleBurst::Draw(Renderer& renderer, const Rect&, float alpha) {
    const float t = Progress();
    if (t >= 1) return;
    const Color tint = color.WithAlpha(color.a * alpha * (1 - t));
    if (tint.a <= 0) return;
    const Picture* picture = _settings.sprite.empty() ? nullptr : &renderer.LoadPicture(_settings.sprite);
    for (const Particle& particle : _particles) {
        // Shrinks to half size by the end; the box below stays centred on the particle.
        const float size = particle.size * (1 - 0.5f * t);
        const Vec2 at = PositionOf(particle);
        const Rect box{at.x - size / 2, at.y - size / 2, size, size};
        if (picture)
            renderer.DrawTexture(picture->texture, nullptr, box, tint);
        else
            renderer.FillRect(box, tint);
    }
}

}  // namespace engine
