#pragma once

// The engine's Renderer on an SDL_Renderer: a window's (OpenGL or software) or a software one over
// a memory surface (screenshots). Every primitive becomes triangles for SDL_RenderGeometry;
// consecutive primitives with the same texture and blend mode are sent as one call, so an atlas
// run costs one texture switch. Clip rectangles become SDL clip rectangles, and offscreen layers
// (cross-fades and wipes of the scene transitions) are render-target textures.
//
// Pictures are uploaded the first time they are drawn and kept with the Texture2D (its renderer
// handle) until the texture dies or the SDL renderer does, whichever comes first.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/asset/Texture2D.h"
#include "engine/backend/Backend.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/render/Renderer.h"

namespace qe::sdl {

class StillPictureCache;

// How design points (origin bottom left, y up) land on the renderer's pixels (origin top left).
struct Viewport {
    float scaleX = 1.0f;  // pixels per design point
    float scaleY = 1.0f;
    float offsetX = 0.0f;       // pixels from the left edge to design x = 0
    float offsetY = 0.0f;       // pixels from the top edge to the top of the design area
    float winHeight = 1136.0f;  // design height of the scene, about which y is turned over

    // The application's mapping (its scale, frame size and scene size, the scene centred).
    static Viewport from(const FrameMapping& mapping);
    static Viewport current() { return from(BackendClient::current().frameMapping()); }
    Vec2 toPixels(Vec2 point) const { return {point.x * scaleX + offsetX, (winHeight - point.y) * scaleY + offsetY}; }
};

class SdlRenderer final : public Renderer {
public:
    // Draws into `renderer`, which stays the caller's; it must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Starts a frame: clears the target with `clear` and takes the mapping for the frame.
    void beginFrame(const Viewport& viewport, Color4B clear = {0, 0, 0, 255});
    // Starts a frame that draws again only inside `worldRect` (design points, widened to whole
    // pixels): that part is cleared and every primitive is clipped to it; the rest of the target
    // keeps what it shows.
    void beginPartialFrame(const Viewport& viewport, const Rect& worldRect, Color4B clear = {0, 0, 0, 255});
    // Sends what is still batched and closes layers and clips left open (a drawing bug, logged).
    // Presenting is the caller's business.
    void endFrame();

    void drawTexturedQuad(const TexturedQuad& quad) override;
    void drawColorQuad(const ColorQuad& quad) override;
    void drawTriangles(const TriangleMesh& mesh) override;
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;
    bool beginLayer() override;
    void endLayer(std::uint8_t opacity, const std::vector<Vec2>& maskFan) override;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // The surface a software renderer draws into, for drawing it cannot do fast: a see-through
    // rectangle of one colour (a dimming layer) is blended straight into its pixels, with the same
    // arithmetic as SDL's own blend, and a picture that stands still is laid down again from what
    // SDL drew for it (see StillPictureCache.h): the same pixels as SDL's. Null (the default) leaves
    // everything to SDL. The surface must be ARGB8888 and outlive this object.
    void setSoftwareSurface(SDL_Surface* surface);
    const Viewport& viewport() const { return viewport_; }

    // What the last frame cost.
    struct Stats {
        int drawCalls = 0;   // SDL_RenderGeometry calls
        int primitives = 0;  // quads and meshes drawn
        int triangles = 0;
        int uploads = 0;       // textures uploaded during the frame
        int turnedCopies = 0;  // quads drawn as rotated copies (software renderer)
        int directBlends = 0;  // one-colour rectangles blended straight into the software surface
        int stillDraws = 0;    // pictures and meshes laid down again from what SDL drew before
    };
    const Stats& stats() const { return stats_; }

private:
    struct Uploaded;
    struct Layer {
        SDL_Texture* target = nullptr;
        SDL_Texture* previousTarget = nullptr;
        std::size_t clipDepth = 0;  // clips pushed before the layer began
    };
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    // The SDL texture of a picture, uploading it to this renderer when needed; null when it cannot
    // be made (one log line per texture).
    Uploaded* upload(const Texture2D& texture);
    // Makes sure the batch in progress draws with this texture and blend; sends the old one if not.
    void useBatch(SDL_Texture* texture, const Texture2D* owner, int sdlBlend);
    void flush();
    void applyClip();
    int sdlBlendFor(BlendMode mode, bool opaqueTexture, bool opaqueColours) const;
    bool clippedAway() const { return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0); }
    SDL_Texture* acquireLayerTexture();
    // Lays a finished layer over the target below (see endLayer).
    void compositeLayer(SDL_Texture* layer, std::uint8_t opacity, const std::vector<Vec2>& maskFan);
    // The software renderer's better way for a turned or mirrored picture: one SDL_RenderCopyEx (a
    // filtered rotated copy, about as fast as SDL's unfiltered software triangles) in place of two
    // triangles. False when the quad is not a rectangle on screen (a skew): the caller draws
    // triangles.
    bool copyTurned(const Uploaded& texture, const SDL_Vertex (&corners)[4], int sdlBlend);

    // Blends a one-colour see-through upright rectangle with whole-pixel corners into surface_;
    // false when the quad is not one (or the frame draws elsewhere): SDL draws it.
    bool blendIntoSurface(const ColorQuad& quad);
    // Lays a primitive that stood still straight into surface_ from the still-picture cache; false
    // when it cannot (the caller batches it for SDL). `vertices` and `indices` are the primitive
    // alone, as SDL would get it; `sdlBlend` is the batch's blend.
    bool drawStill(const Uploaded* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                   int indexCount, int sdlBlend);
    // Whether the software surface may be drawn into directly now.
    bool surfaceDrawable() const;

    SDL_Renderer* renderer_;
    SDL_Surface* surface_ = nullptr;  // see setSoftwareSurface
    std::unique_ptr<StillPictureCache> still_;
    bool software_ = false;  // SDL's software renderer: turned pictures go through copyTurned
    std::uint64_t serial_;   // tells this renderer's uploads from those of renderers now gone
    Viewport viewport_;
    int pixelsWide_ = 0, pixelsHigh_ = 0;

    // The batch being collected.
    SDL_Texture* batchTexture_ = nullptr;
    RefPtr<Texture2D> batchOwner_;  // keeps the picture alive until its triangles are sent
    int batchBlend_ = -1;
    std::vector<SDL_Vertex> vertices_;  // pixels; texture coordinates 0..1
    std::vector<int> indices_;
    std::vector<SDL_Vertex> meshVertices_;  // one mesh on its own, before it joins the batch
    std::vector<int> meshIndices_;

    std::vector<PixelRect> clips_;
    std::size_t baseClips_ = 0;  // 1 in a partial frame: its rectangle, which is never popped
    std::vector<Layer> layers_;
    std::vector<SDL_Texture*> spareLayers_;  // screen-sized targets kept for the next layer
    // The software renderer cannot draw triangles from a target texture (SDL 2.26 crashes): a
    // layer cut to a shape is read back into this static copy first.
    SDL_Texture* readback_ = nullptr;
    std::vector<std::uint32_t> readbackPixels_;
    int unbalancedPops_ = 0;
    std::set<std::string> failedUploads_;  // reported once each
    Stats stats_;
};

}  // namespace qe::sdl
