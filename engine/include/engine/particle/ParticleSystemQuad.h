#pragma once

// A particle system drawn as one textured quad per particle (the picture stretched to the
// particle's size, turned by its spin, tinted by its colour).
//
//     auto* sparkle = qe::ParticleSystemQuad::create("object/score.plist");  // null when unusable
//     sparkle->setPosition(w / 2, h / 2);
//     layer->addChild(sparkle, 100);
//     sparkle->stopSystem();
//
// The picture is "textureFileName", looked for first beside the ".plist" file and then through
// the search paths. A missing picture leaves the particles invisible (they still live and move);
// pictures embedded as textureImageData are not read (one log line). A missing or malformed file
// gives null and one log line naming it.

#include <string>
#include <string_view>

#include "engine/particle/ParticleSystem.h"

namespace qe {

class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create(std::string_view plistFile);
    // From plist text already in memory, named `name` in log lines; the picture is looked up
    // through the search paths only. For tools and fuzzing.
    static ParticleSystemQuad* createWithText(std::string_view plistText, std::string_view name);
    static ParticleSystemQuad* createWithConfig(const ParticleConfig& config, Texture2D* texture);
    const char* className() const override { return "ParticleSystemQuad"; }

    const std::string& getFileName() const { return fileName_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    // The file's name, as a picture's name (the dump shows which effect it is).
    void describe(NodeDescription& out) const override;

    explicit ParticleSystemQuad(const ParticleConfig& config) : ParticleSystem(config) {}

private:
    static ParticleSystemQuad* fromText(std::string_view text, const std::string& name, const std::string& fullPath);

    std::string fileName_;
};

}  // namespace qe
