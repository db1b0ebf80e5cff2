#include "engine/render/Renderer.h"

#include <utility>

namespace qe {

std::vector<std::uint16_t> TriangleMesh::fanIndices(std::size_t vertexCount) {
    std::vector<std::uint16_t> out;
    if (vertexCount < 3) return out;
    out.reserve((vertexCount - 2) * 3);
    for (std::size_t i = 1; i + 1 < vertexCount; ++i) {
        out.push_back(0);
        out.push_back(static_cast<std::uint16_t>(i));
        out.push_back(static_cast<std::uint16_t>(i + 1));
    }
    return out;
}

std::array<Vec2, 4> quadTexCoords(const TexturedQuad& quad) {
    const Rect& s = quad.source;
    const float x0 = s.minX();
    const float y0 = s.minY();
    const float w = s.size.width;
    const float h = s.size.height;
    // The picture's own corners as texture pixels: bottom left, bottom right, top left, top right.
    std::array<Vec2, 4> uv;
    if (!quad.rotated) {
        uv = {Vec2{x0, y0 + h}, Vec2{x0 + w, y0 + h}, Vec2{x0, y0}, Vec2{x0 + w, y0}};
    } else {
        // Packed turned a quarter clockwise into an h-wide, w-high region: the picture's top left
        // sits at the region's top right, its bottom left at the region's top left.
        uv = {Vec2{x0, y0}, Vec2{x0, y0 + w}, Vec2{x0 + h, y0}, Vec2{x0 + h, y0 + w}};
    }
    if (quad.flippedX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (quad.flippedY) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    return uv;
}

std::array<Vec2, 4> quadCorners(const Rect& d, const AffineTransform& t) {
    return {t.apply({d.minX(), d.minY()}), t.apply({d.maxX(), d.minY()}), t.apply({d.minX(), d.maxY()}),
            t.apply({d.maxX(), d.maxY()})};
}

Rect intersectClip(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX());
    const float y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX());
    const float y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return Rect{x0, y0, 0, 0};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace qe
