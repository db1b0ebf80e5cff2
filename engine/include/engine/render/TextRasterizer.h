#pragma once

// Turns a label's laid-out text into a picture and draws it: the TTF glyphs of each line, white
// with their coverage as alpha, so that one cached picture serves every colour and opacity (the
// quad's colour tints it). Works without a display (SDL_ttf only).
//
// The picture is made at the screen's density where the label is drawn (the director's pixels per
// design point times the node's own scale, in steps of a quarter), so text stays sharp on a
// high-density window and under a scale action, and a resize or a bouncing label costs a handful
// of pictures, not one a frame. Pictures are cached by font, size, density and lines; the least
// recently drawn ones are dropped beyond a few hundred.
//
// A label whose font file is missing measured its text with an estimate; it is drawn with a
// fallback font (DejaVu Sans unless set otherwise), each line aligned as the label says. Without
// any font nothing is drawn (one log line).

#include <cstddef>
#include <string>

#include "engine/core/Types.h"
#include "engine/render/TextRenderInfo.h"

namespace qe {

class Renderer;
class Texture2D;

class TextRasterizer {
public:
    static TextRasterizer& shared();

    // One textured quad with the text's picture, in the label's space under `transform`.
    void draw(Renderer& renderer, const TextRenderInfo& info, const AffineTransform& transform);

    // The picture of the text at `pixelsPerPoint`, and where it lands in the label's space. Null
    // when there is nothing to draw (no lines, no usable font). The cache keeps the picture.
    Texture2D* rasterize(const TextRenderInfo& info, float pixelsPerPoint, Rect& destination);

    // The font used for labels whose own font is missing; empty: the built-in choice.
    void setFallbackFont(std::string path);
    std::size_t cachedCount() const;
    void clearCache();

private:
    TextRasterizer();
    ~TextRasterizer();
    struct Impl;
    Impl* impl_;
};

}  // namespace qe
