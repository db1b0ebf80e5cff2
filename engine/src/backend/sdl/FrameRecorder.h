#pragma once

// A renderer that draws nothing: it takes down what a frame draws, one entry per primitive (a sum
// of everything that decides its pixels, and the world rectangle it can touch), so that the next
// frame can be compared with it. The part of the screen where two frames differ is the union of the
// rectangles of the primitives that differ, before and after; the rest of the picture is the same.
// Pictures are told apart by their objects: the engine's textures do not change once made.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/render/Renderer.h"

namespace qe::sdl {

class FrameRecorder final : public Renderer {
public:
    struct Entry {
        std::uint64_t hash = 0;
        Rect bounds;  // world space
        bool operator==(const Entry& o) const = default;
    };

    void reset() {
        entries_.clear();
        clipHash_ = kOffset;
        clipDepth_ = 0;
        layered_ = false;
    }
    const std::vector<Entry>& entries() const { return entries_; }
    // An offscreen layer (a transition) was drawn: its picture depends on more than its entries.
    bool layered() const { return layered_; }

    // Where `now` differs from `before`, in world space: a few rectangles, none when they draw
    // the same picture. The rectangles of the primitives that differ (before and after) are merged
    // where they overlap; more than kMostRectangles become their union.
    static constexpr std::size_t kMostRectangles = 4;
    static std::vector<Rect> difference(const std::vector<Entry>& before, const std::vector<Entry>& now) {
        std::vector<Rect> dirty;
        const auto add = [&dirty](Rect r) {
            if (r.size.width <= 0 || r.size.height <= 0) return;
            // Swallow every rectangle it meets, and grow, until it meets none.
            for (bool merged = true; merged;) {
                merged = false;
                for (std::size_t k = 0; k < dirty.size(); ++k) {
                    if (!dirty[k].intersectsRect(r)) continue;
                    r = unite(r, dirty[k]);
                    dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(k));
                    merged = true;
                    break;
                }
            }
            dirty.push_back(r);
        };
        const std::size_t common = std::min(before.size(), now.size());
        std::size_t i = 0;
        for (; i < common; ++i) {
            if (before[i] == now[i]) continue;
            if (before.size() != now.size()) break;  // from here on the lists no longer line up
            // Where it was and where it is, each on its own: a picture that moves far does not
            // make everything between its two places drawn again.
            add(before[i].bounds);
            add(now[i].bounds);
        }
        if (before.size() != now.size()) {
            for (std::size_t j = i; j < before.size(); ++j) add(before[j].bounds);
            for (std::size_t j = i; j < now.size(); ++j) add(now[j].bounds);
        }
        if (dirty.size() > kMostRectangles) {
            Rect all = dirty[0];
            for (const Rect& r : dirty) all = unite(all, r);
            dirty.assign(1, all);
        }
        return dirty;
    }

    void drawTexturedQuad(const TexturedQuad& q) override {
        Entry e = begin(1);
        mix(e.hash, q.texture);
        mix(e.hash, q.source);
        mix(e.hash, q.rotated);
        mix(e.hash, q.destination);
        mix(e.hash, q.transform);
        mix(e.hash, q.color);
        mix(e.hash, q.flippedX);
        mix(e.hash, q.flippedY);
        mix(e.hash, q.blend);
        e.bounds = box(quadCorners(q.destination, q.transform));
        entries_.push_back(e);
    }
    void drawColorQuad(const ColorQuad& q) override {
        Entry e = begin(2);
        mix(e.hash, q.destination);
        mix(e.hash, q.transform);
        mix(e.hash, q.corners);
        mix(e.hash, q.blend);
        e.bounds = box(quadCorners(q.destination, q.transform));
        entries_.push_back(e);
    }
    void drawTriangles(const TriangleMesh& m) override {
        Entry e = begin(3);
        mix(e.hash, m.texture);
        std::vector<Vec2> points;
        points.reserve(m.vertices.size());
        for (const Vertex& v : m.vertices) {
            mix(e.hash, v.position);
            mix(e.hash, v.texCoord);
            mix(e.hash, v.color);
            points.push_back(m.transform.apply(v.position));
        }
        for (std::uint16_t i : m.indices) mix(e.hash, i);
        mix(e.hash, m.blend);
        e.bounds = box(points);
        entries_.push_back(e);
    }
    // A clip changes the pixels of what follows it: it goes into their sums.
    void pushClipRect(const Rect& r) override {
        ++clipDepth_;
        mix(clipHash_, clipDepth_);
        mix(clipHash_, r);
    }
    void popClipRect() override {
        --clipDepth_;
        mix(clipHash_, std::uint8_t{5});
    }
    bool beginLayer() override {
        layered_ = true;
        return true;  // as the window's renderer answers: the same primitives follow
    }
    void endLayer(std::uint8_t, const std::vector<Vec2>&) override {}

private:
    static constexpr std::uint64_t kOffset = 1469598103934665603ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;

    template <typename T>
    static void mix(std::uint64_t& hash, const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) hash = (hash ^ b) * kPrime;
    }
    Entry begin(std::uint8_t kind) const {
        Entry e;
        e.hash = clipHash_;
        mix(e.hash, kind);
        return e;
    }
    static Rect unite(const Rect& a, const Rect& b) {
        if (a.size.width <= 0 || a.size.height <= 0) return b;
        if (b.size.width <= 0 || b.size.height <= 0) return a;
        const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
        const float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    template <typename Points>
    static Rect box(const Points& points) {
        if (points.empty()) return {};
        float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
        for (const Vec2& p : points) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }

    std::vector<Entry> entries_;
    std::uint64_t clipHash_ = kOffset;
    int clipDepth_ = 0;
    bool layered_ = false;
};

}  // namespace qe::sdl
