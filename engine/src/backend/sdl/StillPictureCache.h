#pragma once

// What SDL's software renderer drew for a picture that stands still, kept so that the next frames
// lay it down again without SDL's rasteriser.
//
// A primitive (its exact vertices, indices, texture and blend) that was drawn unchanged in the last
// frames is drawn once more by SDL itself into a scratch target, over three backgrounds, and read
// back. SDL blends a picture's pixel over a channel d as x + d * (255 - a) / 255 in whole numbers
// (x the tinted, premultiplied sample, a its alpha; on some of its paths / 256 in place of / 255),
// adds it as min(255, x + d), and copies it as x: over transparent black the scratch shows x, over
// opaque white x plus what is kept of 255, which gives a, and the third background, a pattern of
// every value, must then come out exactly as predicted, or the primitive is left to SDL for good. Laying x down again
// with the same arithmetic gives SDL's pixels at a fraction of the cost: runs of opaque pixels are copied, see-through
// ones blended with a table, empty ones skipped, and stretched or filtered pictures are not resampled every frame.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qe::sdl {

class StillPictureCache {
public:
    // Frames a primitive must have been drawn unchanged, back to back, before it is kept.
    static constexpr int kStillFrames = 2;
    // Pixels kept in all, about eight screens of 640 x 1136; beyond it the least recently drawn go.
    static constexpr std::size_t kPixelBudget = 6u << 20;
    // Frames a kept primitive survives without being drawn.
    static constexpr std::uint64_t kIdleFrames = 120;

    StillPictureCache() = default;
    ~StillPictureCache();
    StillPictureCache(const StillPictureCache&) = delete;
    StillPictureCache& operator=(const StillPictureCache&) = delete;

    // A rectangle of the target, in pixels.
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    };

    // One primitive as SDL would receive it on its own.
    struct Primitive {
        std::uint64_t textureId = 0;  // 0: no texture
        SDL_Texture* texture = nullptr;
        int sdlBlend = SDL_BLENDMODE_BLEND;
        const SDL_Vertex* vertices = nullptr;
        int vertexCount = 0;
        const int* indices = nullptr;
        int indexCount = 0;
        // Draws the primitive in place of SDL_RenderGeometry (a turned copy: `vertices` are then
        // its four corners, which decide everything it draws); false when SDL fails.
        std::function<bool(SDL_Renderer*)> sdlDraw;
    };

    void beginFrame();
    // Lays `primitive` into `surface` (ARGB8888, the renderer's target) when it is kept and what it
    // covers lies inside `clip`; keeps it first when it has stood still long enough. False: the
    // caller draws it with SDL. `renderer` draws into `surface` and has no other target set;
    // `beforeDrawing` runs before either is touched (to send what SDL still has to draw below).
    bool draw(SDL_Renderer* renderer, SDL_Surface* surface, const Primitive& primitive, const Area& clip,
              const std::function<void()>& beforeDrawing);
    // Forgets everything (the renderer's textures are going away).
    void clear();

    std::size_t keptCount() const { return kept_.size(); }
    std::size_t keptPixels() const { return pixels_; }

private:
    // A run of pixels of one row and how it is laid down.
    enum class Kind : std::uint8_t { Copy, Blend, Add };
    struct Run {
        int x, y, length;
        Kind kind;
        std::size_t offset;  // first pixel in `pixels`
    };
    struct Kept {
        std::string key;
        std::vector<Run> runs;
        std::vector<std::uint32_t> pixels;  // the samples x
        std::vector<std::uint8_t> alphas;   // their alphas a (for a blend)
        int family = 0;                     // which of SDL's two blends (see keepTable)
        Area extent;                        // every pixel the runs touch
        std::uint64_t lastUse = 0;
    };
    struct Seen {
        std::string key;
        std::uint64_t lastFrame = 0;
        int streak = 0;
        bool refused = false;  // SDL's pixels did not follow the arithmetic above
    };
    enum class Outcome { Kept, Refused, Failed };

    static std::string keyOf(const Primitive& primitive);
    // Draws the primitive with SDL into the scratch target and reads back what it gives.
    Outcome keep(SDL_Renderer* renderer, SDL_Surface* surface, const Primitive& primitive, Kept& kept);
    SDL_Texture* scratchFor(SDL_Renderer* renderer, int w, int h);
    void layDown(const Kept& kept, SDL_Surface* surface) const;
    void evict();

    std::unordered_map<std::uint64_t, Kept> kept_;
    std::unordered_map<std::uint64_t, Seen> seen_;
    std::size_t pixels_ = 0;
    std::uint64_t frame_ = 0;
    SDL_Texture* scratch_ = nullptr;
    SDL_Renderer* scratchOwner_ = nullptr;
    std::vector<std::uint32_t> readback_[3];
    std::vector<std::uint32_t> pattern_;
};

}  // namespace qe::sdl
