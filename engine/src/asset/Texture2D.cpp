/*
 * Creates textures from raw RGBA bytes and sprite frames from a texture and a pixel rectangle,
 * handing both out as autoreleased objects that callers must retain to keep.
 */
#include "engine/asset/Texture2D.h"

namespace qe {

Texture2D* Texture2D::createWithPixels(std::string key, int width, int height, std::vector<std::uint8_t> rgba) {
    return makeAutoreleased<Texture2D>(std::move(key), width, height, std::move(rgba));
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return makeAutoreleased<SpriteFrame>(texture, rectInPixels, rotated, offset, originalSize);
}

}  // namespace qe
