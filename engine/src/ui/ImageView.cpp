/*
 * A widget that shows one picture through a protected child renderer. Loading sets the picture,
 * then settles the widget's size, then stretches and centres the renderer to match.
 */
#include "engine/ui/ImageView.h"

#include "engine/ui/Scale9Sprite.h"

namespace qe::ui {

ImageView::ImageView() {
    ignoreSize_ = true;
    renderer_ = Scale9Sprite::create();
    renderer_->setScale9Enabled(false);
    addProtectedChild(renderer_, 0);
}

ImageView* ImageView::create() { return createWithInit<ImageView>(); }

ImageView* ImageView::create(std::string_view picture, TextureResType type) {
    ImageView* view = create();
    view->loadTexture(picture, type);
    return view;
}

void ImageView::loadTexture(std::string_view picture, TextureResType) {
    if (picture.empty()) return;
    // A failed load keeps the old name, so describe still reports the last picture that was set.
    if (renderer_->setPicture(picture)) pictureName_ = std::string(picture);
    updateContentSizeFromRenderer();
    onSizeChanged();
}

void ImageView::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    renderer_->setScale9Enabled(enabled);
}

void ImageView::setCapInsets(const Rect& insets) { renderer_->setCapInsets(insets); }

// With no picture, returning the current size means there is no natural size to impose on the
// widget.
Size ImageView::getAutoRenderSize() const {
    return renderer_->hasPicture() ? renderer_->getOriginalSize() : getContentSize();
}

void ImageView::onSizeChanged() {
    const Size& s = getContentSize();
    renderer_->setContentSize(s);
    renderer_->setPosition({s.width * 0.5f, s.height * 0.5f});
}

void ImageView::describe(NodeDescription& out) const { out.picture = pictureName_; }

}  // namespace qe::ui
