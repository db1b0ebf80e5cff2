#pragma once

// A picture as a widget: it can take touches and handlers like any widget. It takes its
// picture's size until a size is set; then the picture is stretched, or nine-sliced when that is on.

#include <string>
#include <string_view>

#include "engine/ui/Widget.h"

namespace qe {
class Scale9Sprite;
}

namespace qe::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(std::string_view picture, TextureResType type = TextureResType::Local);
    const char* className() const override { return "ImageView"; }

    // A missing picture logs one line and leaves the old one.
    void loadTexture(std::string_view picture, TextureResType type = TextureResType::Local);
    const std::string& getPictureName() const { return pictureName_; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);
    Scale9Sprite* getRenderer() const { return renderer_; }

    void describe(NodeDescription& out) const override;

    ImageView();

protected:
    void onSizeChanged() override;
    Size getAutoRenderSize() const override;

private:
    Scale9Sprite* renderer_ = nullptr;  // a protected child
    std::string pictureName_;
    bool scale9_ = false;
};

}  // namespace qe::ui
