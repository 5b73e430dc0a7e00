#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A short-lived burst: particles fly out from a canvas point while fading, then the burst's object
// destroys itself. Made by ParticleBurstFeedback; it draws in the normal UI pass.
class ParticleBurst : public Graphic {
public:
    struct Particle {
        Vec2 direction;  // unit vector
        float travel;    // fraction of the burst distance it covers
        float size;      // canvas units
    };
    struct Settings {
        Vec2 origin;            // canvas point
        std::string sprite;     // content path; empty draws solid squares
        float duration = 0.4f;  // seconds of game time
        float distance = 140;   // canvas units at full travel
    };

    ParticleBurst(Settings settings, std::vector<Particle> particles, double startTime);

    const Settings& GetSettings() const { return _settings; }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Game seconds since the burst started.
    float Elapsed() const;
    // Where a particle is now, on the canvas.
    Vec2 PositionOf(const Particle& particle) const;

    void Draw(Renderer& renderer, const Rect& canvasRect, float alpha) override;

protected:
    void Update() override;

private:
    float Progress() const;

    Settings _settings;
    std::vector<Particle> _particles;
    double _startTime;
};

}  // namespace engine
