#pragma once

// Shared geometry of the nodes that draw a part of a picture (nine-slice pictures, progress
// timers, loading bars): what a sprite would draw, and texture coordinates anywhere inside it.

#include <array>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace qe::detail {

// The quad `sprite` draws at its own size, in its own space (identity transform). False when it
// has no picture.
bool capturePicture(Sprite& sprite, TexturedQuad& out);

// Texture coordinates of points of a quad's destination rectangle (the mapping is affine, so the
// corners decide everything, rotated packing and flips included).
class TexCoordMap {
public:
    explicit TexCoordMap(const TexturedQuad& quad);
    Vec2 at(Vec2 point) const;

private:
    Rect rect_;
    std::array<Vec2, 4> corners_;  // bottom left, bottom right, top left, top right
};

// Keeps the part of a convex polygon inside a rectangle (may leave it empty).
std::vector<Vec2> clipToRect(const std::vector<Vec2>& polygon, const Rect& rect);

// Appends a convex polygon (in node space) as a fan of triangles with texture coordinates from
// `map` and one colour.
void appendPolygon(TriangleMesh& mesh, const std::vector<Vec2>& polygon, const TexCoordMap& map, Color4B color);

// Corner colours (bottom left, bottom right, top left, top right) of a gradient over a rectangle
// of `size`: `start` where the vector comes from, `end` where it points to.
std::array<Color4B, 4> gradientCorners(const Size& size, Color4B start, Color4B end, Vec2 vector);

// A quad's destination scaled from a picture of `from` size to `to` size.
Rect scaleRect(const Rect& rect, const Size& from, const Size& to);

}  // namespace qe::detail
