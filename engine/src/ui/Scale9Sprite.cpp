/*
 * Draws a picture at the node's size, either stretched as a whole or cut into nine cells whose
 * borders keep their size while the middle stretches. An inner sprite holds the picture and
 * receives the node's displayed opacity and colour, because draw() takes its quad, colour
 * included, from that sprite. The node's size follows the picture until setContentSize() fixes it,
 * and resetToOriginalSize() lets it follow again. The mesh is built anew at each draw, so changed
 * insets or sizes need no invalidation.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>
#include <array>

#include "engine/asset/SpriteFrameCache.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "ui/PictureMesh.h"

namespace qe {

Scale9Sprite::Scale9Sprite() : sprite_(Sprite::create()) { setAnchorPoint({0.5f, 0.5f}); }

Scale9Sprite* Scale9Sprite::create() { return createWithInit<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(std::string_view picture, const Rect& capInsets) {
    Scale9Sprite* s = create();
    s->setPicture(picture);  // the texture cache logs a missing file
    s->setCapInsets(capInsets);
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(std::string_view frameName, const Rect& capInsets) {
    Scale9Sprite* s = create();
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName)) {
        s->setSpriteFrame(frame);
        // Must come after setSpriteFrame(), which clears the name.
        s->pictureName_ = std::string(frameName);
    } else {
        // The name need not end in a zero byte, so its length is passed along. The node is still
        // returned, without a picture.
        logWarning("nine-slice frame \"%.*s\" not found", static_cast<int>(frameName.size()), frameName.data());
    }
    s->setCapInsets(capInsets);
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    Scale9Sprite* s = create();
    s->setSpriteFrame(frame);
    s->setCapInsets(capInsets);
    return s;
}

bool Scale9Sprite::setPicture(std::string_view name) {
    if (name.empty() || !sprite_->setPicture(name)) return false;
    pictureName_ = std::string(name);
    pictureChanged();
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    sprite_->setSpriteFrame(frame);
    pictureName_.clear();
    pictureChanged();
}

// Does not go through pictureChanged(), so the node keeps its present size.
void Scale9Sprite::clearPicture() {
    sprite_->setSpriteFrame(nullptr);
    pictureName_.clear();
}

void Scale9Sprite::pictureChanged() {
    // Calls the base version on purpose: the override would set sizeSet_ and the node would stop
    // following its picture.
    if (!sizeSet_) Node::setContentSize(getOriginalSize());
}

Size Scale9Sprite::getOriginalSize() const { return sprite_->getSpriteFrame() ? sprite_->getContentSize() : Size{}; }

void Scale9Sprite::setContentSize(const Size& size) {
    sizeSet_ = true;
    Node::setContentSize(size);
}

void Scale9Sprite::resetToOriginalSize() {
    sizeSet_ = false;
    Node::setContentSize(getOriginalSize());
}

void Scale9Sprite::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    sprite_->updateDisplayedOpacity(getDisplayedOpacity());
}

void Scale9Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    sprite_->updateDisplayedColor(getDisplayedColor());
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    TexturedQuad quad;
    if (!detail::capturePicture(*sprite_, quad)) return;
    const Size original = getOriginalSize();
    const Size size = getContentSize();
    if (size.width <= 0 || size.height <= 0 || original.width <= 0 || original.height <= 0) return;

    if (!scale9Enabled_) {
        quad.destination = detail::scaleRect(quad.destination, original, size);
        // The quad was captured under the identity transform, so the node's own has to be filled
        // in before drawing.
        quad.transform = transform;
        renderer.drawTexturedQuad(quad);
        return;
    }

    // Slice lines of the picture (source, points, y up) and where they land (target).
    Rect insets = capInsets_;
    if (insets.size.width <= 0 || insets.size.height <= 0)
        insets = {original.width / 3, original.height / 3, original.width / 3, original.height / 3};
    float left = std::clamp(insets.minX(), 0.0f, original.width);
    // The right border gets at most what the left one leaves, and bottom and top work alike, so
    // slice lines cannot cross. Insets count y from the top while the mesh counts it from the
    // bottom, which is why minY() gives the top border.
    float right = std::clamp(original.width - insets.maxX(), 0.0f, original.width - left);
    float top = std::clamp(insets.minY(), 0.0f, original.height);
    float bottom = std::clamp(original.height - insets.maxY(), 0.0f, original.height - top);
    // Borders too large for the node shrink together: 20 + 20 in a width of 30 gives 0.75, so both
    // become 15 and the middle column has no width.
    float shrinkX = left + right > size.width ? size.width / (left + right) : 1.0f;
    float shrinkY = top + bottom > size.height ? size.height / (top + bottom) : 1.0f;
    const std::array<float, 4> sx{0, left, original.width - right, original.width};
    const std::array<float, 4> tx{0, left * shrinkX, size.width - right * shrinkX, size.width};
    const std::array<float, 4> sy{0, bottom, original.height - top, original.height};
    const std::array<float, 4> ty{0, bottom * shrinkY, size.height - top * shrinkY, size.height};

    // Built from the unscaled quad, because the cells below look up texture coordinates by source
    // points.
    const detail::TexCoordMap map(quad);
    const Rect& trimmed = quad.destination;  // the part of the picture that has texels
    TriangleMesh mesh;
    mesh.texture = quad.texture;
    mesh.transform = transform;
    mesh.blend = quad.blend;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            float sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
            if (sw <= 0 || sh <= 0) continue;
            // Each cell is cut to the part that has texels, so trimmed margins stay empty instead
            // of stretching neighbouring texels.
            float x0 = std::max(sx[i], trimmed.minX()), x1 = std::min(sx[i + 1], trimmed.maxX());
            float y0 = std::max(sy[j], trimmed.minY()), y1 = std::min(sy[j + 1], trimmed.maxY());
            if (x1 <= x0 || y1 <= y0) continue;
            // Linear within the cell: if source 10..20 lands on 10..80, then s = 15 lands on 45.
            // The test on sw above keeps the divisor positive.
            auto toX = [&](float s) { return tx[i] + (s - sx[i]) * (tx[i + 1] - tx[i]) / sw; };
            auto toY = [&](float s) { return ty[j] + (s - sy[j]) * (ty[j + 1] - ty[j]) / sh; };
            // Skips cells squeezed to nothing, such as the middle column when the borders were
            // shrunk.
            if (toX(x1) <= toX(x0) || toY(y1) <= toY(y0)) continue;
            auto base = static_cast<std::uint16_t>(mesh.vertices.size());
            for (Vec2 s : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x0, y1}, Vec2{x1, y1}})
                mesh.vertices.push_back({{toX(s.x), toY(s.y)}, map.at(s), quad.color});
            for (int k : {0, 1, 2, 2, 1, 3}) mesh.indices.push_back(static_cast<std::uint16_t>(base + k));
        }
    }
    if (!mesh.vertices.empty()) renderer.drawTriangles(mesh);
}

void Scale9Sprite::describe(NodeDescription& out) const { out.picture = pictureName_; }

}  // namespace qe
