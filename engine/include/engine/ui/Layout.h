#pragma once

// A panel: a rectangle that holds children, with an optional background (one colour, a gradient
// or a picture) and optional clipping of its children to its rectangle. Placed by its corner
// (anchor 0, 0) unless told otherwise. Touch-enabled panels swallow the touches they claim, which
// is how a full-screen dialog keeps touches from the room under it.

#include <string>
#include <string_view>

#include "engine/ui/Widget.h"

namespace qe {
class Scale9Sprite;
}

namespace qe::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { None, Solid, Gradient };

    static Layout* create();
    const char* className() const override { return "Layout"; }

    void setBackGroundColorType(BackGroundColorType type) { bgType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return bgType_; }
    void setBackGroundColor(const Color3B& color) { bgColor_ = color; }
    // Gradient from `start` to `end` along the vector.
    void setBackGroundColor(const Color3B& start, const Color3B& end) {
        bgStart_ = start;
        bgEnd_ = end;
    }
    const Color3B& getBackGroundColor() const { return bgColor_; }
    const Color3B& getBackGroundStartColor() const { return bgStart_; }
    const Color3B& getBackGroundEndColor() const { return bgEnd_; }
    void setBackGroundColorOpacity(std::uint8_t opacity) { bgOpacity_ = opacity; }
    std::uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
    // Direction of the gradient: the start colour is where the vector comes from.
    void setBackGroundColorVector(const Vec2& vector) { bgVector_ = vector; }
    const Vec2& getBackGroundColorVector() const { return bgVector_; }

    // A picture stretched (or nine-sliced) over the whole panel; "" removes it.
    void setBackGroundImage(std::string_view picture, TextureResType type = TextureResType::Local);
    const std::string& getBackGroundImageName() const { return bgImageName_; }
    void setBackGroundImageScale9Enabled(bool enabled);
    void setBackGroundImageCapInsets(const Rect& insets);

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }

    // Lays the children out again against this panel's size (see Helper::doLayout).
    void forceDoLayout() { Helper::doLayout(this); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    void describe(NodeDescription& out) const override;

    Layout();

protected:
    bool clipsChildren() const override { return clipping_; }
    void onSizeChanged() override;

private:
    BackGroundColorType bgType_ = BackGroundColorType::None;
    Color3B bgColor_{255, 255, 255};
    Color3B bgStart_{255, 255, 255};
    Color3B bgEnd_{255, 255, 255};
    std::uint8_t bgOpacity_ = 255;
    Vec2 bgVector_{0.0f, -1.0f};
    std::string bgImageName_;
    Scale9Sprite* bgImage_ = nullptr;  // a protected child while set
    bool bgScale9_ = false;
    bool clipping_ = false;
};

}  // namespace qe::ui
