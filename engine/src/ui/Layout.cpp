/*
 * A panel with an optional colour or gradient background and an optional background picture. The
 * colour is drawn by the panel itself, while the picture is a protected child, created on first
 * use and refitted whenever the size changes.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Scale9Sprite.h"
#include "ui/PictureMesh.h"

namespace qe::ui {

Layout::Layout() { setAnchorPoint({0.0f, 0.0f}); }

Layout* Layout::create() { return createWithInit<Layout>(); }

void Layout::setBackGroundImage(std::string_view picture, TextureResType) {
    if (picture.empty()) {
        // An empty name removes the picture. The pointer must be cleared with it, since the other
        // methods test it to learn whether there is a child to update.
        if (bgImage_) removeProtectedChild(bgImage_);
        bgImage_ = nullptr;
        bgImageName_.clear();
        return;
    }
    if (!bgImage_) {
        bgImage_ = Scale9Sprite::create();
        // The flag is remembered separately, so a scale-9 choice made before any picture was set
        // still takes effect here.
        bgImage_->setScale9Enabled(bgScale9_);
        addProtectedChild(bgImage_, -1);
    }
    if (bgImage_->setPicture(picture)) bgImageName_ = std::string(picture);
    // A newly created child has not yet been given the panel's size, so the layout step is run by
    // hand.
    onSizeChanged();
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    bgScale9_ = enabled;
    if (bgImage_) bgImage_->setScale9Enabled(enabled);
}

void Layout::setBackGroundImageCapInsets(const Rect& insets) {
    if (bgImage_) bgImage_->setCapInsets(insets);
}

void Layout::onSizeChanged() {
    if (!bgImage_) return;
    const Size& s = getContentSize();
    bgImage_->setContentSize(s);
    bgImage_->setPosition({s.width * 0.5f, s.height * 0.5f});
}

void Layout::draw(Renderer& renderer, const AffineTransform& transform) {
    // Only the colour background is skipped here; the picture does not depend on this type.
    if (bgType_ == BackGroundColorType::None) return;
    const Size& s = getContentSize();
    if (s.width <= 0 || s.height <= 0) return;
    // The background's own opacity times the panel's displayed opacity; colours times the
    // displayed colour.
    auto shade = [this](Color3B c) { return displayedTint(c, bgOpacity_); };
    Rect rect{0, 0, s.width, s.height};
    if (bgType_ == BackGroundColorType::Solid) {
        renderer.drawColorQuad(ColorQuad::solid(rect, transform, shade(bgColor_)));
    } else {
        ColorQuad quad{rect, transform, detail::gradientCorners(s, shade(bgStart_), shade(bgEnd_), bgVector_),
                       BlendMode::Normal};
        renderer.drawColorQuad(quad);
    }
}

void Layout::describe(NodeDescription& out) const { out.picture = bgImageName_; }

}  // namespace qe::ui
