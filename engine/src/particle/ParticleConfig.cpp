/*
 * Turns a property list dictionary into a ParticleConfig. Numbers go through one small reader that
 * substitutes fallbacks for absent keys, clamps what it finds and remembers the first unreadable
 * value. Reading carries on after such a value, and the error is looked at once at the end, so the
 * config is returned only if every number was readable. Some values are read in a fixed order
 * because later defaults depend on them.
 */
#include "engine/particle/ParticleConfig.h"

#include <algorithm>
#include <cmath>

namespace qe {
namespace {

// Past any real effect; also keeps later products (speed x life x scale) finite.
constexpr double kMaxMagnitude = 1.0e6;

// Holds a reference to the dictionary, which must therefore outlive the reader.
class Reader {
public:
    explicit Reader(const PlistValue& root) : root_(root) {}

    // The first value that could not be read; its message is empty while there is none.
    ParseError error;
    bool ok() const { return error.message.empty(); }

    // A number under `key`, clamped to [lo, hi]; `fallback` when absent.
    float number(const char* key, float fallback, double lo = -kMaxMagnitude, double hi = kMaxMagnitude) {
        const PlistValue& v = root_[key];
        // The fallback is returned as it is, without clamping.
        if (v.isNull()) return fallback;
        if (!v.isNumber() && !v.isString()) return fail(key, fallback);
        // Strings are let through to the conversion. If the NaN passed in comes back, the test
        // below catches it along with infinities.
        const double x = v.asReal(std::nan(""));
        if (!std::isfinite(x)) return fail(key, fallback);
        return static_cast<float>(std::clamp(x, lo, hi));
    }

    ParticleColor color(const std::string& stem, ParticleColor fallback, double lo) {
        // Braces evaluate their parts from left to right, so red is the first to be reported. The
        // temporary key strings live until the whole expression is done, which is long enough for
        // number() to use the pointers.
        return {number((stem + "Red").c_str(), fallback.r, lo, 1.0),
                number((stem + "Green").c_str(), fallback.g, lo, 1.0),
                number((stem + "Blue").c_str(), fallback.b, lo, 1.0),
                number((stem + "Alpha").c_str(), fallback.a, lo, 1.0)};
    }

private:
    float fail(const char* key, float fallback) {
        // Only the first failure is kept; later ones just return their fallback.
        if (ok()) {
            error.position = std::string("key \"") + key + "\"";
            error.message = "not a finite number";
        }
        return fallback;
    }

    const PlistValue& root_;
};

// GL blend constants as the designer writes them.
constexpr int kGlZero = 0, kGlOne = 1, kGlSrcColor = 0x300, kGlDstColor = 0x306;

// The order of the tests matters: a destination of one is additive whatever the source is, even
// kGlDstColor. Pairs that match nothing, such as the defaults 0x302 and 0x303, end up as Normal.
BlendMode blendFrom(int source, int destination) {
    if (destination == kGlOne) return BlendMode::Additive;
    if (source == kGlDstColor || (source == kGlZero && destination == kGlSrcColor)) return BlendMode::Multiply;
    if (source == kGlOne && destination == kGlZero) return BlendMode::Opaque;
    return BlendMode::Normal;
}

}  // namespace

Result<ParticleConfig> ParticleConfig::fromPlist(const PlistValue& root, std::string_view file) {
    using Parsed = Result<ParticleConfig>;
    if (!root.isDict()) return Parsed::failure({}, "the file does not hold a dictionary").inFile(file);
    if (!root.contains("maxParticles")) return Parsed::failure({}, "\"maxParticles\" is missing").inFile(file);
    Reader read(root);
    ParticleConfig c;
    // The cast drops any fraction, so 99.9 gives 99 particles.
    c.maxParticles = static_cast<int>(read.number("maxParticles", 0, 0, kMaxParticlesLimit));
    c.duration = read.number("duration", kDurationForever, -1.0, kMaxMagnitude);
    // Any negative duration means "forever", as -1 does.
    if (c.duration < 0) c.duration = kDurationForever;
    c.life = read.number("particleLifespan", 1.0f, 0.0, kMaxMagnitude);
    c.lifeVar = read.number("particleLifespanVariance", 0.0f, 0.0, kMaxMagnitude);
    // Used when the file gives no rate: 200 particles with a life of 4 give 50. It needs
    // maxParticles and life to be read already, and a life of 0 gives a rate of 0 and avoids the
    // division.
    const float derivedRate = c.life > 0 ? static_cast<float>(c.maxParticles) / c.life : 0.0f;
    c.emissionRate = read.number("emissionRate", derivedRate, 0.0, kMaxMagnitude);
    // Out of range values are clamped first, so 7 counts as 1 and means Radius, while 0.4 means
    // Gravity.
    c.mode = read.number("emitterType", 0, 0, 1) >= 0.5f ? ParticleEmitterMode::Radius : ParticleEmitterMode::Gravity;
    const int positionType = static_cast<int>(read.number("positionType", 0, 0, 2));
    c.positionType = positionType == 1   ? ParticlePositionType::Relative
                     : positionType == 2 ? ParticlePositionType::Grouped
                                         : ParticlePositionType::Free;
    c.angle = read.number("angle", 90.0f);
    c.angleVar = read.number("angleVariance", 0.0f);
    c.sourcePosVar = {read.number("sourcePositionVariancex", 0.0f), read.number("sourcePositionVariancey", 0.0f)};

    c.gravity = {read.number("gravityx", 0.0f), read.number("gravityy", 0.0f)};
    c.speed = read.number("speed", 0.0f);
    c.speedVar = read.number("speedVariance", 0.0f);
    c.radialAccel = read.number("radialAcceleration", 0.0f);
    c.radialAccelVar = read.number("radialAccelVariance", 0.0f);
    c.tangentialAccel = read.number("tangentialAcceleration", 0.0f);
    c.tangentialAccelVar = read.number("tangentialAccelVariance", 0.0f);

    c.startRadius = read.number("maxRadius", 0.0f);
    c.startRadiusVar = read.number("maxRadiusVariance", 0.0f);
    c.endRadius = read.number("minRadius", 0.0f);
    c.endRadiusVar = read.number("minRadiusVariance", 0.0f);
    c.rotatePerSecond = read.number("rotatePerSecond", 0.0f);
    c.rotatePerSecondVar = read.number("rotatePerSecondVariance", 0.0f);

    c.startColor = read.color("startColor", {1, 1, 1, 1}, 0.0);
    // Variances may go down to -1, while the colors themselves stop at 0.
    c.startColorVar = read.color("startColorVariance", {0, 0, 0, 0}, -1.0);
    c.endColor = read.color("finishColor", {1, 1, 1, 1}, 0.0);
    c.endColorVar = read.color("finishColorVariance", {0, 0, 0, 0}, -1.0);
    c.startSize = read.number("startParticleSize", 10.0f, 0.0, kMaxMagnitude);
    c.startSizeVar = read.number("startParticleSizeVariance", 0.0f);
    c.endSize = read.number("finishParticleSize", kSameAsStartSize, -1.0, kMaxMagnitude);
    // Any negative size means "same as the start size", so -0.5 ends up as the same marker as an
    // absent key.
    if (c.endSize < 0) c.endSize = kSameAsStartSize;
    c.endSizeVar = read.number("finishParticleSizeVariance", 0.0f);
    c.startSpin = read.number("rotationStart", 0.0f);
    c.startSpinVar = read.number("rotationStartVariance", 0.0f);
    c.endSpin = read.number("rotationEnd", 0.0f);
    c.endSpinVar = read.number("rotationEndVariance", 0.0f);

    const int source = static_cast<int>(read.number("blendFuncSource", 0x302, 0, 0xffff));
    const int destination = static_cast<int>(read.number("blendFuncDestination", 0x303, 0, 0xffff));
    c.blend = blendFrom(source, destination);
    c.textureFileName = root["textureFileName"].asString();
    // Records only that image data is present; the data itself is not put into the config.
    c.hasEmbeddedTexture = !root["textureImageData"].asString().empty();
    // Has to come after the last number is read, or a later bad value would go unnoticed.
    if (!read.ok()) return Parsed(std::move(read.error)).inFile(file);
    return c;
}

}  // namespace qe
