#pragma once

// What nodes draw into. A visit walks the tree in drawing order and each node emits its own
// primitives; a backend turns them into pixels (the SDL renderer) or nothing at all (headless).
//
// Coordinates: every primitive carries positions in the drawing node's own space (design points,
// origin at the bottom left, y up) together with that node's node-to-world transform, so a
// renderer can batch by texture and transform vertices itself. Texture coordinates are texture
// pixels with row 0 at the top, as the picture file stores them. Colours are straight (not
// premultiplied) RGBA; alpha carries the node's displayed opacity.
//
// The calls come in drawing order; a renderer that batches must keep that order between batches.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"

namespace qe {

class Texture2D;

enum class BlendMode : std::uint8_t {
    Normal,    // source over destination by source alpha
    Additive,  // light effects and particles: destination + source x alpha
    Multiply,  // shadows and tints: destination x source
    Opaque,    // no blending (backgrounds)
};

// A picture or a part of one, stretched over a rectangle of the node.
struct TexturedQuad {
    const Texture2D* texture = nullptr;
    // The part of the texture, in texture pixels, top-left origin. Its size is the size as drawn:
    // when `rotated`, the texels occupy (x, y, height, width) in the texture and the picture was
    // turned 90 degrees clockwise to pack it (the atlas convention).
    Rect source;
    bool rotated = false;
    // Where the picture lands, in node space.
    Rect destination;
    AffineTransform transform;  // node to world
    Color4B color;              // tint (multiplied with the texels) and opacity
    // Mirrors the picture inside `destination` (left-right, top-bottom).
    bool flippedX = false;
    bool flippedY = false;
    BlendMode blend = BlendMode::Normal;
};

// A rectangle filled with one colour or a gradient (each corner its own colour, blended between).
struct ColorQuad {
    Rect destination;  // node space
    AffineTransform transform;
    // Corner colours: bottom left, bottom right, top left, top right.
    std::array<Color4B, 4> corners{};
    BlendMode blend = BlendMode::Normal;

    static ColorQuad solid(const Rect& rect, const AffineTransform& transform, Color4B color) {
        return {rect, transform, {color, color, color, color}, BlendMode::Normal};
    }
};

struct Vertex {
    Vec2 position;  // node space
    Vec2 texCoord;  // texture pixels, top-left origin (ignored without a texture)
    Color4B color;
};

// Triangles with per-vertex colour and optional texture: radial progress timers, nine-slice
// pictures, filled polygons. `indices` lists triangles three at a time; empty means the vertices
// themselves are taken three at a time.
struct TriangleMesh {
    const Texture2D* texture = nullptr;  // null: colours only
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    AffineTransform transform;
    BlendMode blend = BlendMode::Normal;

    // Indices of a fan around vertex 0 over vertices 1..n-1 (a convex polygon or a pie slice).
    static std::vector<std::uint16_t> fanIndices(std::size_t vertexCount);
    std::size_t triangleCount() const { return (indices.empty() ? vertices.size() : indices.size()) / 3; }
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void drawTexturedQuad(const TexturedQuad& quad) = 0;
    virtual void drawColorQuad(const ColorQuad& quad) = 0;
    virtual void drawTriangles(const TriangleMesh& mesh) = 0;

    // Restricts drawing to a rectangle in world space (design points, y up) until the matching
    // pop. Nested clips intersect with the enclosing one. Scroll and page views use it.
    virtual void pushClipRect(const Rect& worldRect) = 0;
    virtual void popClipRect() = 0;

    // Offscreen layers, for effects that need a subtree's finished picture (cross-fades, wipes).
    // beginLayer sends what follows, until the matching endLayer, into a transparent picture of the
    // whole screen; it returns false when the renderer has no such pictures, and the caller then
    // draws straight through (and calls no endLayer). endLayer lays the picture over what was drawn
    // before at `opacity`, only inside `maskFan` (a triangle fan around its first point, world
    // space; empty: the whole screen).
    virtual bool beginLayer() { return false; }
    virtual void endLayer(std::uint8_t opacity, const std::vector<Vec2>& maskFan) {
        (void)opacity;
        (void)maskFan;
    }
};

// The texture coordinate (texture pixels) of each destination corner of a quad, honouring the
// rotated packing and the flips. Order: bottom left, bottom right, top left, top right, matching
// `quadCorners`.
std::array<Vec2, 4> quadTexCoords(const TexturedQuad& quad);
// The destination corners in world space, same order.
std::array<Vec2, 4> quadCorners(const Rect& destination, const AffineTransform& transform);
// Two clip rectangles' overlap (an empty rectangle when they do not meet).
Rect intersectClip(const Rect& a, const Rect& b);

}  // namespace qe
