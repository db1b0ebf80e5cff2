/*
 * Turns a loose set of points into convex polygons that Box2D accepts. Points are checked, sorted,
 * welded, wrapped in a convex hull and, if the hull has too many corners, cut into a fan. An empty
 * result means that the input cannot make a shape.
 */
#include <algorithm>
#include <cmath>

#include "physics/PhysicsInternal.h"

namespace qe::physics {
namespace {

// Positive when the path from o through a to b turns left, zero when the three are in line.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Signed area by the shoelace sum: positive for counter-clockwise corners, so a unit square in
// that order gives 1.
float area(const std::vector<Vec2>& polygon) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}

}  // namespace

// NaN and infinity fail the finite test; a coordinate exactly at the limit still passes.
bool isUsable(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate;
}

std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& input) {
    std::vector<Vec2> points;
    for (const Vec2& p : input) {
        // One bad point refuses the whole outline instead of being skipped.
        if (!isUsable(p)) return {};
        points.push_back(p);
    }
    // Monotone chain: sort, then build the lower and upper hulls, dropping collinear corners.
    std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> welded;
    for (const Vec2& p : points)
        if (welded.empty() || welded.back().distance(p) > kWeldDistance) welded.push_back(p);
    if (welded.size() < 3) return {};
    std::vector<Vec2> hull(welded.size() * 2);
    std::size_t k = 0;
    for (const Vec2& p : welded) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // The lower hull already ends with the last point, so the way back starts one before it. The
    // bound in lower keeps the finished lower hull from being popped.
    for (std::size_t i = welded.size() - 1, lower = k + 1; i-- > 0;) {
        const Vec2& p = welded[i];
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    hull.resize(k - 1);  // the last corner repeats the first
    // Corners of the hull that the sort kept apart may still be within welding distance.
    std::vector<Vec2> corners;
    for (const Vec2& p : hull)
        if (corners.empty() || corners.back().distance(p) > kWeldDistance) corners.push_back(p);
    while (corners.size() > 1 && corners.back().distance(corners.front()) <= kWeldDistance) corners.pop_back();
    if (corners.size() < 3 || area(corners) < kMinArea) return {};

    std::vector<std::vector<Vec2>> pieces;
    if (corners.size() <= kMaxPolygonCorners) {
        pieces.push_back(std::move(corners));
        return pieces;
    }
    // A fan around the first corner; consecutive pieces share an edge.
    for (std::size_t start = 1; start + 1 < corners.size(); start += kMaxPolygonCorners - 2) {
        // With ten corners the first piece takes corner 0 and corners 1 to 7, and the second takes
        // 0, 7, 8 and 9.
        std::vector<Vec2> piece{corners[0]};
        for (std::size_t i = start; i < corners.size() && piece.size() < kMaxPolygonCorners; ++i)
            piece.push_back(corners[i]);
        // Slivers are left out, as Box2D would not take them.
        if (piece.size() >= 3 && area(piece) >= kMinArea) pieces.push_back(std::move(piece));
    }
    return pieces;
}

}  // namespace qe::physics
