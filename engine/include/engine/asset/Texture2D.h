#pragma once

// A decoded picture: RGBA8 pixels kept in memory (the headless backend draws nothing, the SDL
// renderer uploads them once and keeps its own texture under `rendererHandle`).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace qe {

class Texture2D : public Ref {
public:
    // Takes straight (not premultiplied) RGBA8 pixels, row 0 at the top.
    static Texture2D* createWithPixels(std::string key, int width, int height, std::vector<std::uint8_t> rgba);

    const std::string& getKey() const { return key_; }  // the resolved file path
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    const std::vector<std::uint8_t>& getPixels() const { return pixels_; }

    // A renderer's own copy (an SDL_Texture, say); released with the texture.
    void* rendererHandle() const { return rendererHandle_; }
    void setRendererHandle(void* handle, void (*destroy)(void*)) {
        releaseHandle();
        rendererHandle_ = handle;
        destroyHandle_ = destroy;
    }
    ~Texture2D() override { releaseHandle(); }

    Texture2D(std::string key, int width, int height, std::vector<std::uint8_t> rgba)
        : key_(std::move(key)), width_(width), height_(height), pixels_(std::move(rgba)) {}

private:
    void releaseHandle() {
        if (rendererHandle_ && destroyHandle_) destroyHandle_(rendererHandle_);
        rendererHandle_ = nullptr;
    }

    std::string key_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    void* rendererHandle_ = nullptr;
    void (*destroyHandle_)(void*) = nullptr;
};

// A rectangle of a texture, as an atlas describes it.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels, bool rotated = false,
                               const Vec2& offset = {}, const Size& originalSize = {});
    SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& original)
        : texture_(texture),
          rect_(rect),
          rotated_(rotated),
          offset_(offset),
          originalSize_(original.width > 0 ? original : rect.size) {}

    Texture2D* getTexture() const { return texture_.get(); }
    // The frame's rectangle in the texture, in pixels (unrotated size: width and height as drawn).
    const Rect& getRect() const { return rect_; }
    // Packed rotated 90 degrees clockwise in the texture.
    bool isRotated() const { return rotated_; }
    // Offset of the trimmed rectangle's centre from the untrimmed picture's centre.
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace qe
