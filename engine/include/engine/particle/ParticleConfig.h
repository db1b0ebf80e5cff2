#pragma once

// The settings of a particle system, as the common particle-designer ".plist" files give them.
// Keys read (all numbers; colours are 0..1):
//
//   maxParticles (required), duration (-1: forever), emissionRate (else maxParticles divided by
//   particleLifespan), particleLifespan(+Variance), emitterType (0 gravity, 1 radius),
//   angle(+Variance) in degrees counter-clockwise from +x, speed(+Variance) in points/s,
//   gravityx/gravityy in points/s^2 (y up), radialAcceleration/radialAccelVariance,
//   tangentialAcceleration/tangentialAccelVariance, sourcePositionVariancex/y,
//   startColor{Red,Green,Blue,Alpha}(+VarianceX), finishColor{...}(+VarianceX),
//   startParticleSize(+Variance), finishParticleSize(+Variance) (-1: keep the start size),
//   rotationStart/rotationEnd(+Variance) in degrees clockwise, maxRadius(+Variance),
//   minRadius(+Variance), rotatePerSecond(+Variance) in degrees/s (radius mode), positionType
//   (0 free, 1 relative, 2 grouped), blendFuncSource/blendFuncDestination (GL blend constants),
//   textureFileName, textureImageData.
//
// sourcePositionx/y (where the designer's canvas had the emitter) are ignored: the node's position
// is the emitter. Values out of sensible ranges are clamped; a value that is not a number where a
// number belongs, or a non-finite one, makes the file malformed.

#include <string>
#include <string_view>

#include "engine/asset/Plist.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"
#include "engine/render/Renderer.h"

namespace qe {

enum class ParticleEmitterMode { Gravity, Radius };

// Where emitted particles live when the emitter moves afterwards.
enum class ParticlePositionType {
    Free,      // in the world: they stay where they were emitted
    Relative,  // in the emitter's parent: they follow the parent, not the emitter
    Grouped,   // in the emitter: they move with it
};

struct ParticleColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

struct ParticleConfig {
    static constexpr int kMaxParticlesLimit = 10000;
    static constexpr float kDurationForever = -1.0f;
    static constexpr float kSameAsStartSize = -1.0f;

    int maxParticles = 100;
    float duration = kDurationForever;  // seconds of emission
    float emissionRate = 10.0f;         // particles a second
    float life = 1.0f, lifeVar = 0.0f;  // seconds
    ParticleEmitterMode mode = ParticleEmitterMode::Gravity;
    ParticlePositionType positionType = ParticlePositionType::Free;
    float angle = 90.0f, angleVar = 0.0f;  // degrees, counter-clockwise from +x
    Vec2 sourcePosVar;                     // points, emitter-relative spread of birth places

    // Gravity mode.
    Vec2 gravity;                         // points/s^2
    float speed = 0.0f, speedVar = 0.0f;  // points/s
    float radialAccel = 0.0f, radialAccelVar = 0.0f;
    float tangentialAccel = 0.0f, tangentialAccelVar = 0.0f;

    // Radius mode: particles circle the emitter from the start radius to the end radius.
    float startRadius = 0.0f, startRadiusVar = 0.0f;  // "maxRadius"
    float endRadius = 0.0f, endRadiusVar = 0.0f;      // "minRadius"
    float rotatePerSecond = 0.0f, rotatePerSecondVar = 0.0f;

    ParticleColor startColor, startColorVar{0, 0, 0, 0};
    ParticleColor endColor, endColorVar{0, 0, 0, 0};
    float startSize = 10.0f, startSizeVar = 0.0f;  // points
    float endSize = kSameAsStartSize, endSizeVar = 0.0f;
    float startSpin = 0.0f, startSpinVar = 0.0f;  // degrees, clockwise
    float endSpin = 0.0f, endSpinVar = 0.0f;

    BlendMode blend = BlendMode::Normal;
    std::string textureFileName;
    bool hasEmbeddedTexture = false;  // textureImageData present

    // The settings of a particle file's root dictionary, or where and why it is not usable;
    // `file` names it in a failure.
    static Result<ParticleConfig> fromPlist(const PlistValue& root, std::string_view file = {});
};

}  // namespace qe
