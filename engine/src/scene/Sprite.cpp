/*
 * Draws one picture, a cached frame or a whole texture, as a single textured quad. Each way of
 * giving the sprite a picture ends in setSpriteFrame(SpriteFrame*), which stores the frame, clears
 * the remembered name and resizes the node. Overloads that take a name look it up in a cache first
 * and write pictureName_ last, so describe reports an empty name for a picture given by pointer.
 * draw reads the frame afresh and stretches it to the content size the node has by then.
 */
#include "engine/scene/Sprite.h"

#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"

namespace qe {
namespace {

// Used as a divisor from pixels to points, so a factor of zero or less becomes 1.
float contentScale() {
    const float factor = Director::getInstance().getContentScaleFactor();
    return factor > 0 ? factor : 1.0f;
}

// Wraps a whole texture in an untrimmed frame, so that draw has only one kind of source. The
// texture must not be null.
SpriteFrame* frameForTexture(Texture2D* texture) {
    return SpriteFrame::create(texture, Rect{0, 0, texture->getContentSize().width, texture->getContentSize().height});
}

}  // namespace

Sprite* Sprite::create() { return createWithInit<Sprite>(); }

Sprite* Sprite::create(std::string_view file) {
    Sprite* sprite = create();
    sprite->setTexture(file);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(std::string_view frameName) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frameName);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

// Frame names win over files of the same name. When neither cache has the name, the sprite keeps
// its old picture and name.
bool Sprite::setPicture(std::string_view name) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
        setSpriteFrame(frame);
        // Must follow setSpriteFrame, which clears the name.
        pictureName_ = std::string(name);
        return true;
    }
    if (Texture2D* texture = TextureCache::getInstance().addImage(name)) {
        setTexture(texture);
        pictureName_ = std::string(name);
        return true;
    }
    return false;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    pictureName_.clear();
    if (!frame) return;
    const float scale = contentScale();
    const Size& original = frame->getOriginalSize();
    // Replaces any size set earlier, so a custom stretch has to be set after the picture.
    Node::setContentSize(Size{original.width / scale, original.height / scale});
}

bool Sprite::setSpriteFrame(std::string_view frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) {
        logWarning("sprite: frame \"%.*s\" not found", static_cast<int>(frameName.size()), frameName.data());
        return false;
    }
    setSpriteFrame(frame);
    pictureName_ = std::string(frameName);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        frame_.reset();
        pictureName_.clear();
        return;
    }
    setSpriteFrame(frameForTexture(texture));
}

void Sprite::setTexture(std::string_view file) {
    // The texture cache logs a missing or undecodable picture; the sprite just stays as it was.
    if (Texture2D* texture = TextureCache::getInstance().addImage(file)) {
        setTexture(texture);
        pictureName_ = std::string(file);
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!frame_ || !frame_->getTexture()) return;
    const float scale = contentScale();
    const Size original{frame_->getOriginalSize().width / scale, frame_->getOriginalSize().height / scale};
    const Size& content = getContentSize();
    // Both original sizes are divisors below, so an empty picture stops here.
    if (original.width <= 0 || original.height <= 0 || content.width <= 0 || content.height <= 0) return;
    const float stretchX = content.width / original.width;
    const float stretchY = content.height / original.height;

    // The trimmed rectangle sits at the untrimmed picture's centre moved by the frame's offset
    // (y up); a flip mirrors that offset too.
    const Rect& rect = frame_->getRect();
    const float w = rect.size.width / scale;
    const float h = rect.size.height / scale;
    const Vec2 offset{frame_->getOffset().x / scale, frame_->getOffset().y / scale};
    // Example: original width 100, trimmed width 60 and offset 10 give 20 + 10 = 30, or 20 - 10 =
    // 10 when flipped. At content width 200 the stretch is 2, so the unflipped quad starts at 60
    // and is 120 wide.
    const float x0 = (original.width - w) * 0.5f + (flippedX_ ? -offset.x : offset.x);
    const float y0 = (original.height - h) * 0.5f + (flippedY_ ? -offset.y : offset.y);

    TexturedQuad quad;
    quad.texture = frame_->getTexture();
    quad.source = rect;
    quad.rotated = frame_->isRotated();
    quad.destination = Rect{x0 * stretchX, y0 * stretchY, w * stretchX, h * stretchY};
    quad.transform = transform;
    quad.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    quad.flippedX = flippedX_;
    quad.flippedY = flippedY_;
    quad.blend = blend_;
    renderer.drawTexturedQuad(quad);
}

void Sprite::describe(NodeDescription& out) const { out.picture = pictureName_; }

}  // namespace qe
