/*
 * Builds emitters from a configuration or from property-list text and draws each visible particle
 * as one textured quad. The file and text factories meet in fromText, which parses, converts,
 * loads the picture and then calls createWithConfig. Unreadable or malformed input is logged and
 * gives null, while a missing picture still gives an emitter that runs but draws nothing.
 */
#include "engine/particle/ParticleSystemQuad.h"

#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/asset/FileUtils.h"
#include "engine/asset/TextureCache.h"
#include "engine/core/Log.h"

namespace qe {
namespace {

// The picture of a particle file: beside the file first (the designer saves them together), then
// through the search paths. `fullPath` is empty for text that came from memory.
Texture2D* loadPicture(const ParticleConfig& config, const std::string& name, const std::string& fullPath) {
    if (!config.textureFileName.empty()) {
        if (!fullPath.empty()) {
            // A file at fx/fire.plist naming spark.png looks for fx/spark.png first. The error
            // code overload keeps a failed check from throwing; the search then goes on through
            // the texture cache.
            const std::filesystem::path beside = std::filesystem::path(fullPath).parent_path() / config.textureFileName;
            std::error_code ec;
            if (std::filesystem::is_regular_file(beside, ec))
                if (Texture2D* texture = TextureCache::getInstance().addImage(beside.string())) return texture;
        }
        // The texture cache reports a picture that is nowhere.
        return TextureCache::getInstance().addImage(config.textureFileName);
    }
    // Reached only when no file name is given. Both cases warn and return null, which the emitter
    // accepts as having no picture.
    if (config.hasEmbeddedTexture)
        logWarning("particle file \"%s\": embedded pictures are not read; give \"textureFileName\"", name.c_str());
    else
        logWarning("particle file \"%s\" names no picture; its particles are invisible", name.c_str());
    return nullptr;
}

}  // namespace

// The texture may be null; draw then returns early while the simulation goes on.
ParticleSystemQuad* ParticleSystemQuad::createWithConfig(const ParticleConfig& config, Texture2D* texture) {
    ParticleSystemQuad* system = createWithInit<ParticleSystemQuad>(config);
    if (system) system->setTexture(texture);
    return system;
}

ParticleSystemQuad* ParticleSystemQuad::create(std::string_view plistFile) {
    const std::string name(plistFile);
    FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(name);
    // An empty path and a file that cannot be read both end as no text, so they share one warning.
    std::optional<std::string> text = fullPath.empty() ? std::nullopt : files.getStringFromFile(fullPath);
    if (!text) {
        logWarning("particle file \"%s\" not found; nothing shown", name.c_str());
        return nullptr;
    }
    return fromText(*text, name, fullPath);
}

// Passes no path, so the picture is looked up by its name alone and not beside a file. The name
// serves the messages and describe.
ParticleSystemQuad* ParticleSystemQuad::createWithText(std::string_view plistText, std::string_view name) {
    return fromText(plistText, std::string(name), {});
}

ParticleSystemQuad* ParticleSystemQuad::fromText(std::string_view text, const std::string& name,
                                                 const std::string& fullPath) {
    PlistResult parsed = parsePlist(text, name);
    // A parse error is carried over into the configuration result, so the single check below
    // covers both bad syntax and bad content.
    Result<ParticleConfig> config = parsed ? ParticleConfig::fromPlist(*parsed, name) : parsed.error();
    if (!config) {
        logError("particle file \"%s\" is malformed (%s); nothing shown", name.c_str(),
                 config.error().describe().c_str());
        return nullptr;
    }
    // The picture is loaded only once the configuration is known to be good.
    ParticleSystemQuad* system = createWithConfig(*config, loadPicture(*config, name, fullPath));
    if (system) system->fileName_ = name;
    return system;
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& transform) {
    const Texture2D* texture = getTexture();
    if (!texture || particles_.empty()) return;
    const Size pictureSize = texture->getContentSize();
    // Guards the division below against a width of 0.
    if (pictureSize.width <= 0 || pictureSize.height <= 0) return;
    // A particle's size is its width and the height follows the picture: at size 20 a 64 by 32
    // picture is drawn 20 by 10.
    const float aspect = pictureSize.height / pictureSize.width;

    // Particle origins are kept in the space of the position type; one conversion serves all.
    const AffineTransform originToNode = originToNodeTransform();
    const Color3B& tint = getDisplayedColor();
    const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
    // Scales a 0 to 1 value to a byte, with the tint as the upper bound: red 0.5 under a tint of
    // 200 gives 100. Clamping first keeps the result within the byte.
    const auto channel = [](float value, std::uint8_t scale) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * static_cast<float>(scale)));
    };

    // One quad is reused for the whole loop; texture, source and blend are the same for each
    // particle and are set once.
    TexturedQuad quad;
    quad.texture = texture;
    quad.source = Rect{0, 0, pictureSize.width, pictureSize.height};
    quad.blend = config_.blend;
    for (const Particle& p : particles_) {
        if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
        // The same sum as in particlePositionInNode, but with the conversion worked out once
        // before the loop instead of per particle.
        const Vec2 at = originToNode.apply(p.origin) + p.position;
        // Node space <- particle space: turned clockwise by the spin, then moved to the particle.
        const float radians = p.spin * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(radians), sn = std::sin(radians);
        const AffineTransform place{cs, -sn, sn, cs, at.x, at.y};
        const float w = p.size, h = p.size * aspect;
        // Centred on (0, 0), so the spin turns the particle about its middle.
        quad.destination = Rect{-w * 0.5f, -h * 0.5f, w, h};
        quad.transform = transform * place;
        quad.color = Color4B(channel(p.color.r, tint.r), channel(p.color.g, tint.g), channel(p.color.b, tint.b),
                             channel(p.color.a * opacity, 255));
        renderer.drawTexturedQuad(quad);
    }
}

// Reports the particle file or text name stored by fromText, not the name of the texture.
void ParticleSystemQuad::describe(NodeDescription& out) const { out.picture = fileName_; }

}  // namespace qe
