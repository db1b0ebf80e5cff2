/*
 * Stores each draw and clip call in one ordered list instead of drawing it, so the sequence can be
 * inspected afterwards. A separate stack tracks the clip in force.
 */
#include "engine/render/RecordingRenderer.h"

#include "engine/asset/Texture2D.h"

namespace qe {

void RecordingRenderer::drawTexturedQuad(const TexturedQuad& quad) { calls_.emplace_back(quad); }

void RecordingRenderer::drawColorQuad(const ColorQuad& quad) { calls_.emplace_back(quad); }

void RecordingRenderer::drawTriangles(const TriangleMesh& mesh) { calls_.emplace_back(mesh); }

void RecordingRenderer::pushClipRect(const Rect& worldRect) {
    calls_.emplace_back(ClipPush{worldRect});
    // The log keeps the rect as passed, while the stack holds its overlap with the enclosing clip,
    // so nesting can only shrink it.
    clips_.push_back(clips_.empty() ? worldRect : intersectClip(clips_.back(), worldRect));
}

void RecordingRenderer::popClipRect() {
    calls_.emplace_back(ClipPop{});
    if (clips_.empty())
        ++unbalancedPops_;
    else
        clips_.pop_back();
}

void RecordingRenderer::clear() {
    calls_.clear();
    clips_.clear();
    unbalancedPops_ = 0;
}

// Colour quads and clip calls are skipped; a quad or mesh without a texture gives an empty string,
// so its place is kept.
std::vector<std::string> RecordingRenderer::textureKeys() const {
    std::vector<std::string> keys;
    for (const Call& call : calls_) {
        if (const auto* quad = std::get_if<TexturedQuad>(&call))
            keys.push_back(quad->texture ? quad->texture->getKey() : std::string{});
        else if (const auto* mesh = std::get_if<TriangleMesh>(&call))
            keys.push_back(mesh->texture ? mesh->texture->getKey() : std::string{});
    }
    return keys;
}

}  // namespace qe
