/*
 * Turns what a sprite would draw into geometry that callers can cut and stretch. The sprite draws
 * once into a recording renderer; the recorded quad then feeds a TexCoordMap, and polygons are
 * clipped to its rectangle and appended to a mesh as triangles that look up their texture
 * coordinates there. The gradient and scaling helpers stand apart from this path. No state is kept
 * between calls.
 */
#include "ui/PictureMesh.h"

#include <algorithm>
#include <cmath>

namespace qe::detail {
namespace {

class QuadCapture final : public Renderer {
public:
    void drawTexturedQuad(const TexturedQuad& quad) override {
        if (!got) {
            captured = quad;
            got = true;
        }
    }
    void drawColorQuad(const ColorQuad&) override {}
    void drawTriangles(const TriangleMesh&) override {}
    void pushClipRect(const Rect&) override {}
    void popClipRect() override {}

    TexturedQuad captured;
    bool got = false;
};

}  // namespace

bool capturePicture(Sprite& sprite, TexturedQuad& out) {
    QuadCapture capture;
    sprite.draw(capture, AffineTransform::identity());
    if (!capture.got) return false;
    // The quad is copied out before its size is tested, so callers must go by the return value and
    // not by whether out was filled.
    out = capture.captured;
    return out.destination.size.width > 0 && out.destination.size.height > 0;
}

TexCoordMap::TexCoordMap(const TexturedQuad& quad) : rect_(quad.destination), corners_(quadTexCoords(quad)) {}

// Blends along the bottom and top edges first, then between them. In a rectangle starting at x =
// 10 and 40 wide, x = 20 gives u = 0.25. A side without length uses 0 rather than dividing by it.
Vec2 TexCoordMap::at(Vec2 p) const {
    float u = rect_.size.width > 0 ? (p.x - rect_.minX()) / rect_.size.width : 0.0f;
    float v = rect_.size.height > 0 ? (p.y - rect_.minY()) / rect_.size.height : 0.0f;
    Vec2 bottom = Vec2::lerp(corners_[0], corners_[1], u);
    Vec2 top = Vec2::lerp(corners_[2], corners_[3], u);
    return Vec2::lerp(bottom, top, v);
}

std::vector<Vec2> clipToRect(const std::vector<Vec2>& polygon, const Rect& rect) {
    // Sutherland-Hodgman against the four edges; `inside` and `cut` are per edge.
    std::vector<Vec2> poly = polygon;
    // Each pass cuts the result of the one before against a single edge, and an empty result ends
    // the loop early.
    for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
        auto inside = [&](Vec2 p) {
            switch (edge) {
                case 0:
                    return p.x >= rect.minX();
                case 1:
                    return p.x <= rect.maxX();
                case 2:
                    return p.y >= rect.minY();
                default:
                    return p.y <= rect.maxY();
            }
        };
        // Called only for two points on opposite sides of the edge, so their coordinates differ
        // and the divisor is not zero.
        auto cut = [&](Vec2 a, Vec2 b) {
            float t = 0;
            switch (edge) {
                case 0:
                    t = (rect.minX() - a.x) / (b.x - a.x);
                    break;
                case 1:
                    t = (rect.maxX() - a.x) / (b.x - a.x);
                    break;
                case 2:
                    t = (rect.minY() - a.y) / (b.y - a.y);
                    break;
                default:
                    t = (rect.maxY() - a.y) / (b.y - a.y);
                    break;
            }
            return Vec2::lerp(a, b, t);
        };
        std::vector<Vec2> out;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            Vec2 cur = poly[i];
            Vec2 prev = poly[(i + poly.size() - 1) % poly.size()];
            bool curIn = inside(cur), prevIn = inside(prev);
            // Cutting the triangle (0,0), (4,0), (0,4) at maxX = 2 drops (4,0) and adds (2,0) and
            // (2,2) in its place, in outline order.
            if (curIn) {
                if (!prevIn) out.push_back(cut(prev, cur));
                out.push_back(cur);
            } else if (prevIn) {
                out.push_back(cut(prev, cur));
            }
        }
        poly = std::move(out);
    }
    return poly.size() >= 3 ? poly : std::vector<Vec2>{};
}

void appendPolygon(TriangleMesh& mesh, const std::vector<Vec2>& polygon, const TexCoordMap& map, Color4B color) {
    if (polygon.size() < 3) return;
    auto base = static_cast<std::uint16_t>(mesh.vertices.size());
    for (Vec2 p : polygon) mesh.vertices.push_back({p, map.at(p), color});
    // The fan shares the first point: five points from base 4 give 4-5-6, 4-6-7 and 4-7-8. This
    // covers the shape correctly only if it is convex.
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
        mesh.indices.push_back(static_cast<std::uint16_t>(base + i + 1));
    }
}

std::array<Color4B, 4> gradientCorners(const Size& size, Color4B start, Color4B end, Vec2 vector) {
    if (vector.length() <= 0 || !std::isfinite(vector.x) || !std::isfinite(vector.y)) vector = {0, -1};
    const std::array<Vec2, 4> corners{Vec2{0, 0}, Vec2{size.width, 0}, Vec2{0, size.height},
                                      Vec2{size.width, size.height}};
    std::array<float, 4> along{};
    // Projects the corners on the vector, and the spread is then scaled to 0..1. For a height of
    // 50 and the vector (0, -1) the bottom gives 0 and the top -50, so the top gets start and the
    // bottom end.
    for (int i = 0; i < 4; ++i) along[i] = corners[i].dot(vector);
    float lo = *std::min_element(along.begin(), along.end());
    float hi = *std::max_element(along.begin(), along.end());
    auto mix = [](std::uint8_t a, std::uint8_t b, float t) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
    };
    std::array<Color4B, 4> out{};
    for (int i = 0; i < 4; ++i) {
        float t = hi > lo ? (along[i] - lo) / (hi - lo) : 0.0f;
        out[i] = {mix(start.r, end.r, t), mix(start.g, end.g, t), mix(start.b, end.b, t), mix(start.a, end.a, t)};
    }
    return out;
}

// The origin is scaled too, so a trimmed picture keeps its relative place: x = 10 and width 50
// become 20 and 100 when 100 points grow to 200.
Rect scaleRect(const Rect& rect, const Size& from, const Size& to) {
    float sx = from.width > 0 ? to.width / from.width : 0.0f;
    float sy = from.height > 0 ? to.height / from.height : 0.0f;
    return {rect.origin.x * sx, rect.origin.y * sy, rect.size.width * sx, rect.size.height * sy};
}

}  // namespace qe::detail
