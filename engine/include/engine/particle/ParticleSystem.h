#pragma once

// A particle emitter: the node's origin is where particles are born. Stepping happens on the
// node's per-frame update while it runs; every random draw comes from the shared generator, so a
// seeded run emits the same particles frame for frame.
//
// Within one update: living particles age by dt (those whose life is over are dropped) and move,
// then, while the system is active, new particles are emitted at the emission rate (a newborn is
// first stepped in the next frame), then the emission time is checked against the duration (past
// it the system stops by itself). A stopped system emits nothing more; its particles live out
// their lives. With auto-remove on, a stopped system whose last particle died removes itself from
// its parent (with clean-up).

#include <vector>

#include "engine/asset/Texture2D.h"
#include "engine/particle/ParticleConfig.h"
#include "engine/scene/Node.h"

namespace qe {

class ParticleSystem : public Node {
public:
    struct Particle {
        Vec2 position;                    // from the birth origin, node units
        Vec2 origin;                      // the emitter's origin at birth, in the space of the position type
        ParticleColor color, deltaColor;  // per second
        float size = 0, deltaSize = 0;
        float spin = 0, deltaSpin = 0;  // degrees
        float timeToLive = 0;
        // Gravity mode.
        Vec2 velocity;
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode.
        float angle = 0, degreesPerSecond = 0;  // angle in radians
        float radius = 0, deltaRadius = 0;
    };

    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    const char* className() const override { return "ParticleSystem"; }

    // --- life cycle ------------------------------------------------------------------------------
    // Stops emitting; the particles already out live on.
    void stopSystem();
    // Starts again from nothing: every particle gone, emission time back to 0, active.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    bool isFull() const { return getParticleCount() >= config_.maxParticles; }
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    // --- settings --------------------------------------------------------------------------------
    const ParticleConfig& getConfig() const { return config_; }
    // Takes effect for particles born from now on (the count limit at once).
    void setConfig(const ParticleConfig& config);
    ParticlePositionType getPositionType() const { return config_.positionType; }
    void setPositionType(ParticlePositionType type) { config_.positionType = type; }
    float getDuration() const { return config_.duration; }
    void setDuration(float seconds) { config_.duration = seconds < 0 ? ParticleConfig::kDurationForever : seconds; }
    float getEmissionRate() const { return config_.emissionRate; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond > 0 ? perSecond : 0.0f; }
    int getTotalParticles() const { return config_.maxParticles; }
    void setTotalParticles(int count);
    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    BlendMode getBlendMode() const { return config_.blend; }
    void setBlendMode(BlendMode mode) { config_.blend = mode; }
    // Seconds emitted so far.
    float getElapsed() const { return elapsed_; }
    const std::vector<Particle>& getParticles() const { return particles_; }
    // Where a particle is now, in this node's space.
    Vec2 particlePositionInNode(const Particle& particle) const;

    void onEnter() override;
    void update(float dt) override;

    explicit ParticleSystem(const ParticleConfig& config) : config_(config) {}
    bool init() override;

protected:
    void emitParticle();
    void stepParticles(float dt);
    // This node's space <- the space particle origins are kept in (which the position type says).
    AffineTransform originToNodeTransform() const;

    ParticleConfig config_;
    RefPtr<Texture2D> texture_;
    std::vector<Particle> particles_;
    float elapsed_ = 0.0f;
    double emitCounter_ = 0.0;
    bool active_ = true;
    bool autoRemove_ = false;
};

}  // namespace qe
