#pragma once

// A picture: a whole texture or a frame of an atlas. Its content size is the frame's untrimmed
// size in points (pixels divided by the content scale factor); a different content size set later
// stretches the picture. Drawing honours position, anchor, scale, rotation, skew, flips, colour and
// opacity. A trimmed frame is drawn where its pixels were in the untrimmed picture.

#include <string>
#include <string_view>

#include "engine/asset/Texture2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace qe {

class Sprite : public Node {
public:
    static Sprite* create();
    // A picture file through the search paths. A missing file gives an empty sprite (one log line).
    static Sprite* create(std::string_view file);
    // A frame of a loaded atlas by name. A missing frame gives an empty sprite (one log line).
    static Sprite* createWithSpriteFrameName(std::string_view frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);

    const char* className() const override { return "Sprite"; }

    // Frame by name, else file by name; returns false (and changes nothing) when neither exists.
    bool setPicture(std::string_view name);
    void setSpriteFrame(SpriteFrame* frame);
    bool setSpriteFrame(std::string_view frameName);
    void setTexture(Texture2D* texture);
    void setTexture(std::string_view file);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    // The name the picture was set by (frame name or file), for dumps and tests.
    const std::string& getPictureName() const { return pictureName_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    void describe(NodeDescription& out) const override;

    // A picture is placed by its centre, as layout files and game code expect.
    Sprite() { setAnchorPoint({0.5f, 0.5f}); }

protected:
    RefPtr<SpriteFrame> frame_;
    std::string pictureName_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendMode blend_ = BlendMode::Normal;
};

}  // namespace qe
