/*
 * Draws frames into a surface in memory with SDL's software renderer, so that pixels can be read
 * back or saved as PNG. The constructor builds a chain of surface, SDL renderer and engine
 * renderer, and stops at the first step that fails; render then does nothing. saveScreenshot ties
 * it together: it sizes a renderer to the current frame, draws the running scene and writes the
 * file.
 */
#include "engine/backend/sdl/OffscreenRenderer.h"

#include <SDL_image.h>

#include "engine/core/Log.h"

namespace qe::sdl {

OffscreenRenderer::OffscreenRenderer(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        logError("offscreen: no picture of %d x %d pixels", width, height);
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        logError("offscreen: no surface of %d x %d pixels: %s", width, height, SDL_GetError());
        return;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        logError("offscreen: no software renderer: %s", SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_);
    renderer_->setSoftwareSurface(surface_);
}

OffscreenRenderer::~OffscreenRenderer() {
    // Released in reverse order of creation: renderer_ uses sdl_, which in turn draws into
    // surface_.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::render(const std::function<void(Renderer&)>& draw, Color4B clear) {
    render(Viewport::current(), draw, clear);
}

void OffscreenRenderer::render(const Viewport& viewport, const std::function<void(Renderer&)>& draw, Color4B clear) {
    if (!renderer_) return;
    renderer_->beginFrame(viewport, clear);
    if (draw) draw(*renderer_);
    renderer_->endFrame();
    // SDL may batch drawing commands; flushing carries them out, so pixel and savePng read the
    // finished frame.
    SDL_RenderFlush(sdl_);
}

void OffscreenRenderer::renderRunningScene() {
    render([](Renderer& r) { BackendClient::current().drawScreen(r); });
}

Color4B OffscreenRenderer::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // The pitch is the length of a row in bytes and may include padding, so the row is found in
    // bytes before the cast to 32-bit pixels.
    const auto* row =
        static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
    // ARGB8888 keeps alpha in the top byte: 0x80FF4020 gives red 0xFF, green 0x40, blue 0x20 and
    // alpha 0x80.
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v),
            static_cast<std::uint8_t>(v >> 24)};
}

bool OffscreenRenderer::savePng(const std::string& path, std::string& error) const {
    if (!surface_) {
        error = "no picture to save";
        return false;
    }
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool saveScreenshot(const std::string& path, std::string& error) {
    static std::unique_ptr<OffscreenRenderer> offscreen;
    const Size frame = BackendClient::current().frameMapping().frame;
    const int w = static_cast<int>(std::lround(frame.width));
    const int h = static_cast<int>(std::lround(frame.height));
    // The renderer is kept between calls and rebuilt only when the rounded size changes; a frame
    // 1279.6 wide counts as 1280.
    if (!offscreen || offscreen->width() != w || offscreen->height() != h) {
        offscreen.reset();
        offscreen = std::make_unique<OffscreenRenderer>(w, h);
    }
    if (!offscreen->ok()) {
        error = "no offscreen renderer (see the log)";
        return false;
    }
    offscreen->renderRunningScene();
    return offscreen->savePng(path, error);
}

}  // namespace qe::sdl
