#pragma once

// A picture stretched to any size by nine slices: the corners keep their size, the edges stretch
// along one axis, the centre along both. The cap insets give the centre slice as a rectangle of
// the untrimmed picture in points, x from the left and y from the top (the way picture editors
// measure); an empty rectangle takes the middle third each way. When the size is smaller than the
// two caps together, the caps shrink in proportion.
//
// With nine slices off, the picture is simply stretched to the size. Buttons, images and panel
// backgrounds draw their pictures through this node.

#include <string>
#include <string_view>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace qe {

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // A frame of a loaded atlas, else a picture file (one log line when neither exists).
    static Scale9Sprite* create(std::string_view picture, const Rect& capInsets = {});
    static Scale9Sprite* createWithSpriteFrameName(std::string_view frameName, const Rect& capInsets = {});
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = {});

    const char* className() const override { return "Scale9Sprite"; }

    // Frame by name, else file. False (picture unchanged) when neither exists. The size becomes
    // the picture's size unless a size was set.
    bool setPicture(std::string_view name);
    void setSpriteFrame(SpriteFrame* frame);
    void clearPicture();
    bool hasPicture() const { return sprite_->getSpriteFrame() != nullptr; }
    const std::string& getPictureName() const { return pictureName_; }
    SpriteFrame* getSpriteFrame() const { return sprite_->getSpriteFrame(); }
    // The untrimmed picture's size in points (zero without a picture).
    Size getOriginalSize() const;

    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }
    void setScale9Enabled(bool enabled) { scale9Enabled_ = enabled; }
    bool isScale9Enabled() const { return scale9Enabled_; }

    void setContentSize(const Size& size) override;
    // Back to the picture's own size.
    void resetToOriginalSize();

    void setFlippedX(bool flipped) { sprite_->setFlippedX(flipped); }
    void setFlippedY(bool flipped) { sprite_->setFlippedY(flipped); }
    bool isFlippedX() const { return sprite_->isFlippedX(); }
    bool isFlippedY() const { return sprite_->isFlippedY(); }

    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    void describe(NodeDescription& out) const override;

    Scale9Sprite();

private:
    void pictureChanged();

    // The picture at its own size; never in the tree, drawn by this node.
    RefPtr<Sprite> sprite_;
    std::string pictureName_;
    Rect capInsets_;
    bool scale9Enabled_ = true;
    bool sizeSet_ = false;
};

}  // namespace qe
