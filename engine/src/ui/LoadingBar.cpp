/*
 * A progress bar that shows a slice of its picture, cut from the left or the right end according
 * to a percentage. The sprite serves as a source of picture data: draw captures its quad,
 * stretches it to the widget's size, clips it to the filled part and submits the triangles.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "ui/PictureMesh.h"

namespace qe::ui {

LoadingBar::LoadingBar() : sprite_(Sprite::create()) { ignoreSize_ = true; }

LoadingBar* LoadingBar::create() { return createWithInit<LoadingBar>(); }

LoadingBar* LoadingBar::create(std::string_view picture, float percent) {
    LoadingBar* bar = create();
    bar->loadTexture(picture);
    bar->setPercent(percent);
    return bar;
}

void LoadingBar::loadTexture(std::string_view picture, TextureResType) {
    if (picture.empty()) return;
    if (sprite_->setPicture(picture)) pictureName_ = std::string(picture);
    // The sprite is not added as a child, so the bar's opacity and colour are passed on by hand,
    // here and in the two overrides below.
    sprite_->updateDisplayedOpacity(getDisplayedOpacity());
    sprite_->updateDisplayedColor(getDisplayedColor());
    updateContentSizeFromRenderer();
}

void LoadingBar::setPercent(float percent) {
    // Finiteness is tested first because clamp would let NaN through. Infinity therefore becomes
    // 0, not 100.
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
}

Size LoadingBar::getAutoRenderSize() const {
    return sprite_->getSpriteFrame() ? sprite_->getContentSize() : getContentSize();
}

void LoadingBar::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    Widget::updateDisplayedOpacity(parentOpacity);
    sprite_->updateDisplayedOpacity(getDisplayedOpacity());
}

void LoadingBar::updateDisplayedColor(const Color3B& parentColor) {
    Widget::updateDisplayedColor(parentColor);
    sprite_->updateDisplayedColor(getDisplayedColor());
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& transform) {
    if (percent_ <= 0) return;
    TexturedQuad quad;
    if (!detail::capturePicture(*sprite_, quad)) return;
    const Size& size = getContentSize();
    // The picture is stretched to the whole bar before clipping, so a lower percentage hides part
    // of it rather than squeezing it.
    quad.destination = detail::scaleRect(quad.destination, sprite_->getContentSize(), size);
    // At 25 percent a bar 200 wide shows 50 units: x from 0 to 50 for Left, otherwise from 150 to
    // 200.
    float shown = size.width * percent_ / 100.0f;
    Rect part = direction_ == Direction::Left ? Rect{0, 0, shown, size.height}
                                              : Rect{size.width - shown, 0, shown, size.height};
    // The corners go round the rectangle in order, as a polygon outline must; swapping two would
    // make it cross itself.
    std::vector<Vec2> outline{
        {part.minX(), part.minY()}, {part.maxX(), part.minY()}, {part.maxX(), part.maxY()}, {part.minX(), part.maxY()}};
    TriangleMesh mesh;
    mesh.texture = quad.texture;
    mesh.transform = transform;
    mesh.blend = quad.blend;
    detail::appendPolygon(mesh, detail::clipToRect(outline, quad.destination), detail::TexCoordMap(quad), quad.color);
    if (!mesh.vertices.empty()) renderer.drawTriangles(mesh);
}

void LoadingBar::describe(NodeDescription& out) const { out.picture = pictureName_; }

}  // namespace qe::ui
