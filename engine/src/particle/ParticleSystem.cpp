/*
 * Simulates an emitter's particles on the CPU. Each update first ages and moves the live
 * particles, then emits new ones from accumulated time, and last checks the duration and automatic
 * removal. emitParticle turns the configured start and end values into rates per second, which
 * stepParticles then adds up frame by frame. A particle stores its origin in the space chosen by
 * the position type, apart from its own offset, and originToNodeTransform brings such origins back
 * to node space.
 */
#include "engine/particle/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"

namespace qe {
namespace {

// Emission and death compare accumulated time with this slack, so that a rate of 10 a second
// stepped in 0.1 s frames emits one particle a frame although 0.1 is not exact in binary.
constexpr double kTimeSlack = 1.0e-6;

float degreesToRadians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Each channel is clamped after its variance is added, so a base of 0.9 with variance 0.3 and a
// draw of 1 gives 1, not 1.2.
ParticleColor varied(const ParticleColor& base, const ParticleColor& var, Random& random) {
    // Four draws in a fixed order: red, green, blue, alpha.
    const float r = clamp01(base.r + var.r * random.nextMinus1To1());
    const float g = clamp01(base.g + var.g * random.nextMinus1To1());
    const float b = clamp01(base.b + var.b * random.nextMinus1To1());
    const float a = clamp01(base.a + var.a * random.nextMinus1To1());
    return {r, g, b, a};
}

}  // namespace

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    return createWithInit<ParticleSystem>(config);
}

bool ParticleSystem::init() {
    // Sends the configured maximum through the clamp and reserves the storage before the first
    // update.
    setTotalParticles(config_.maxParticles);
    // Fading or tinting the emitter reaches its particles (they are drawn by this node).
    setCascadeOpacityEnabled(true);
    scheduleUpdate();
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // An emitter removed with clean-up and added again keeps running.
    scheduleUpdate();
}

// Live particles stay and keep the rates they were emitted with, except those beyond the new
// maximum. The second call replaces the copied maximum with its clamped value.
void ParticleSystem::setConfig(const ParticleConfig& config) {
    config_ = config;
    setTotalParticles(config.maxParticles);
}

// A negative count becomes 0. Lowering the maximum drops particles from the end of the vector at
// once, and the reserve lets emission append up to the maximum without reallocating.
void ParticleSystem::setTotalParticles(int count) {
    config_.maxParticles = std::clamp(count, 0, ParticleConfig::kMaxParticlesLimit);
    if (particles_.size() > static_cast<std::size_t>(config_.maxParticles))
        particles_.resize(static_cast<std::size_t>(config_.maxParticles));
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
}

// Only emission ends here; particles already alive are still stepped until they die. Dropping the
// saved time keeps a later start from opening with a burst.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0.0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0;
    particles_.clear();
}

// Free origins are world points and Relative ones parent points, so they stay put when the node
// moves. With a Relative origin of (100, 0) and an unrotated, unscaled node moved from (100, 0) to
// (130, 0), the origin comes out at (-30, 0) in node space.
AffineTransform ParticleSystem::originToNodeTransform() const {
    switch (config_.positionType) {
        case ParticlePositionType::Free:
            return getWorldToNodeTransform();
        case ParticlePositionType::Relative:
            return getNodeToParentTransform().inverse();
        case ParticlePositionType::Grouped:
            break;
    }
    return AffineTransform::identity();  // grouped origins are all (0, 0)
}

// Only the origin is converted. The offset is already in node space, so it turns and scales with
// the emitter whatever the position type.
Vec2 ParticleSystem::particlePositionInNode(const Particle& particle) const {
    return originToNodeTransform().apply(particle.origin) + particle.position;
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0.0f)) return;
    // Auto-removal may drop the parent's reference, the last one.
    RefPtr<ParticleSystem> keepAlive(this);
    // Stepping comes before emission, so the dead make room for new particles in the same frame
    // and a new particle does not age until the next one.
    stepParticles(dt);

    if (active_ && config_.emissionRate > 0.0f) {
        // At 10 a second the interval is 0.1 s; a step of 0.25 s from a zero counter emits two
        // particles and leaves 0.05 s for the next frame.
        const double interval = 1.0 / static_cast<double>(config_.emissionRate);
        if (!isFull()) emitCounter_ += static_cast<double>(dt);
        while (!isFull() && emitCounter_ + kTimeSlack >= interval) {
            emitParticle();
            emitCounter_ -= interval;
        }
        // A full system does not save up particles for later.
        if (isFull()) emitCounter_ = 0.0;
    }
    // Checked after emission, so the last frame still emits. A negative duration never ends the
    // emitter, and a duration of 0 ends it after one update.
    if (active_) {
        elapsed_ += dt;
        if (config_.duration >= 0.0f && elapsed_ + kTimeSlack >= config_.duration) stopSystem();
    }

    // Removal waits until the last particle has died, so a stopped emitter fades out instead of
    // vanishing.
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) removeFromParentAndCleanup(true);
}

// Appends without checking the maximum; update tests isFull before each call. Either mode takes
// nineteen draws, so a change of mode does not shift the random sequence for later particles.
void ParticleSystem::emitParticle() {
    Random& random = Random::shared();
    const ParticleConfig& c = config_;
    Particle p;

    // The draws come in a fixed order, so a seeded run is reproducible.
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * random.nextMinus1To1());
    const float x = c.sourcePosVar.x * random.nextMinus1To1();
    const float y = c.sourcePosVar.y * random.nextMinus1To1();
    p.position = {x, y};
    switch (c.positionType) {
        case ParticlePositionType::Free:
            p.origin = getNodeToWorldTransform().apply({0, 0});
            break;
        case ParticlePositionType::Relative:
            p.origin = getNodeToParentTransform().apply({0, 0});
            break;
        case ParticlePositionType::Grouped:
            p.origin = {0, 0};
            break;
    }

    const float life = p.timeToLive;
    // Spreads a change evenly over the lifetime: from 1 to 0 in 2 s is -0.5 a second. A lifetime
    // of 0 gives a rate of 0 instead of dividing by zero.
    const auto perSecond = [life](float from, float to) { return life > 0.0f ? (to - from) / life : 0.0f; };

    p.color = varied(c.startColor, c.startColorVar, random);
    const ParticleColor end = varied(c.endColor, c.endColorVar, random);
    p.deltaColor = {perSecond(p.color.r, end.r), perSecond(p.color.g, end.g), perSecond(p.color.b, end.b),
                    perSecond(p.color.a, end.a)};

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * random.nextMinus1To1());
    // Drawn even when the end size is negative and the draw goes unused, which keeps the number of
    // draws the same. A negative end size means the particle keeps its start size.
    const float endSizeDraw = random.nextMinus1To1();
    const float endSize = c.endSize < 0.0f ? p.size : std::max(0.0f, c.endSize + c.endSizeVar * endSizeDraw);
    p.deltaSize = perSecond(p.size, endSize);

    p.spin = c.startSpin + c.startSpinVar * random.nextMinus1To1();
    const float endSpin = c.endSpin + c.endSpinVar * random.nextMinus1To1();
    p.deltaSpin = perSecond(p.spin, endSpin);

    const float angle = degreesToRadians(c.angle + c.angleVar * random.nextMinus1To1());
    if (c.mode == ParticleEmitterMode::Gravity) {
        const float speed = c.speed + c.speedVar * random.nextMinus1To1();
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * random.nextMinus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random.nextMinus1To1();
    } else {
        p.radius = c.startRadius + c.startRadiusVar * random.nextMinus1To1();
        const float endRadius = c.endRadius + c.endRadiusVar * random.nextMinus1To1();
        p.deltaRadius = perSecond(p.radius, endRadius);
        p.angle = angle;
        // The field holds radians per second despite its name, because stepParticles adds it
        // straight to an angle in radians.
        p.degreesPerSecond = degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVar * random.nextMinus1To1());
        // Replaces the position drawn from sourcePosVar, which has no effect in this mode.
        p.position = Vec2{std::cos(angle), std::sin(angle)} * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::stepParticles(float dt) {
    const ParticleConfig& c = config_;
    std::size_t i = 0;
    while (i < particles_.size()) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= kTimeSlack) {
            // Order among particles does not matter for the look; swap-remove keeps this linear.
            p = particles_.back();
            particles_.pop_back();
            // The index stays where it is, so the particle moved in from the end is stepped in
            // this pass too.
            continue;
        }
        if (c.mode == ParticleEmitterMode::Gravity) {
            // At the origin there is no outward direction, and dividing by the length would give
            // NaN, so very short offsets skip the division.
            Vec2 radial;
            if (const float len = p.position.length(); len > 1.0e-6f) radial = p.position / len;
            // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
            const Vec2 tangential{-radial.y, radial.x};
            const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
            // Velocity changes before position and the new velocity moves the particle: from rest,
            // an acceleration of 100 over 0.1 s gives a speed of 10 and a move of 1.
            p.velocity += accel * dt;
            p.position += p.velocity * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.position = Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
        }
        // The last step may run past the end value, so channels and size are clamped again here.
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
        ++i;
    }
}

}  // namespace qe
