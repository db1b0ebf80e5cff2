#pragma once

// Drawing without a window: SDL's software renderer over a memory surface. It needs no display and
// no video driver, and gives the same pixels on every machine, so tests, the benchmark and the
// simulator's screenshots use it. The pictures come from the same SdlRenderer the window uses.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlRenderer.h"

namespace qe::sdl {

class OffscreenRenderer {
public:
    // A surface of width x height pixels. Check ok(): a size of 0 or an allocation failure gives
    // an object that draws nothing.
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // One frame: clears to `clear`, lets `draw` emit primitives with the application's mapping (or
    // the one given), and sends them all.
    void render(const std::function<void(Renderer&)>& draw, Color4B clear = {0, 0, 0, 255});
    void render(const Viewport& viewport, const std::function<void(Renderer&)>& draw, Color4B clear = {0, 0, 0, 255});
    // Draws what the application shows (a black picture when no scene runs).
    void renderRunningScene();

    // The pixel at (x, y), origin top left; transparent black outside the surface.
    Color4B pixel(int x, int y) const;
    // Writes the surface as a PNG file. False and `error` when it cannot.
    bool savePng(const std::string& path, std::string& error) const;

    SdlRenderer& renderer() { return *renderer_; }
    SDL_Surface* surface() const { return surface_; }

private:
    int width_ = 0, height_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

// What the application shows, at its frame size, written to `path` as a PNG: the simulator's
// `shot FILE.png`. The offscreen surface is kept between shots (and made anew when the frame size
// changes), so pictures are uploaded once.
bool saveScreenshot(const std::string& path, std::string& error);

}  // namespace qe::sdl
