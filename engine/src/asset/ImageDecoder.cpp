/*
 * Turns picture files into tightly packed RGBA bytes and writes such bytes back out as PNG or JPEG
 * through SDL_image. Decoding converts whatever format the file had into one 4-byte layout and
 * copies it into memory the result owns. Both writers share one helper that checks the buffer and
 * wraps it in a temporary surface. Failures come back as an empty result or false, with the reason
 * in the error string if the caller passed one.
 */
#include "engine/asset/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

namespace qe {
namespace {

// Pictures larger than this are refused rather than decoded: 16384 x 16384 RGBA is already 1 GiB.
constexpr int kMaxSide = 16384;

// Decoding runs on the texture cache's worker as well as on its callers' thread, so the one-time
// setup uses call_once instead of a plain flag.
void initImageLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

// Frees the calling thread's SDL data. A std::thread has to call this itself before it ends, as
// SDL does it only for threads it created.
void releaseDecoderThreadState() { SDL_TLSCleanup(); }

std::optional<DecodedImage> decodeImageFile(const std::string& path, std::string* error) {
    initImageLibrary();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return std::nullopt;
    }
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxSide || loaded->h > kMaxSide) {
        if (error)
            *error = "picture size " + std::to_string(loaded->w) + "x" + std::to_string(loaded->h) + " out of range";
        SDL_FreeSurface(loaded);
        return std::nullopt;
    }
    // RGBA32 is R, G, B, A in memory order whatever the machine's byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    DecodedImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    // SDL may pad its rows, so they are copied one by one: a width of 3 needs 12 bytes here, while
    // pitch may be larger.
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    image.rgba.resize(rowBytes * static_cast<std::size_t>(rgba->h));
    if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + rowBytes * static_cast<std::size_t>(y),
                    src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), rowBytes);
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

namespace {

template <typename Save>
bool writeWith(const DecodedImage& image, std::string* error, Save save) {
    // The surface reads straight from the vector, so the size must match exactly: a 2x2 image
    // needs 16 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        if (error) *error = "pixel buffer does not match the size";
        return false;
    }
    initImageLibrary();
    // SDL only reads the pixels here; the cast drops const for its C interface.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    const bool ok = save(surface) == 0;
    if (!ok && error) *error = IMG_GetError();
    // The surface only borrowed the caller's pixels, so this frees the wrapper and leaves the
    // image intact.
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

bool writePngFile(const std::string& path, const DecodedImage& image, std::string* error) {
    return writeWith(image, error, [&](SDL_Surface* s) { return IMG_SavePNG(s, path.c_str()); });
}

bool writeJpegFile(const std::string& path, const DecodedImage& image, int quality, std::string* error) {
    return writeWith(image, error, [&](SDL_Surface* s) { return IMG_SaveJPG(s, path.c_str(), quality); });
}

}  // namespace qe
