#include "engine/ui/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/render/Renderer.h"
#include "ui/PictureMesh.h"

namespace qe {
namespace {

float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// The point where a ray from `centre` (inside the unit square) at `angle` (radians, clockwise from
// straight up) leaves the square.
Vec2 edgePoint(Vec2 centre, float angle) {
    Vec2 dir{std::sin(angle), std::cos(angle)};
    float t = std::numeric_limits<float>::max();
    if (dir.x > 1e-6f) t = std::min(t, (1.0f - centre.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, -centre.x / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (1.0f - centre.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, -centre.y / dir.y);
    return centre + dir * t;
}

// Clockwise angle from straight up of the direction from `centre` to `p`, in [0, 2 pi).
float angleOf(Vec2 centre, Vec2 p) {
    float a = std::atan2(p.x - centre.x, p.y - centre.y);
    return a < 0 ? a + 2.0f * std::numbers::pi_v<float> : a;
}

}  // namespace

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* timer = createWithInit<ProgressTimer>();
    timer->setSprite(sprite);
    return timer;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    if (!sprite) return;
    setContentSize(sprite->getContentSize());
    sprite->updateDisplayedOpacity(getDisplayedOpacity());
    sprite->updateDisplayedColor(getDisplayedColor());
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::isfinite(percentage) ? std::clamp(percentage, 0.0f, 100.0f) : 0.0f;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { midpoint_ = {clamp01(midpoint.x), clamp01(midpoint.y)}; }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { barChangeRate_ = {clamp01(rate.x), clamp01(rate.y)}; }

void ProgressTimer::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    if (sprite_) sprite_->updateDisplayedOpacity(getDisplayedOpacity());
}

void ProgressTimer::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    if (sprite_) sprite_->updateDisplayedColor(getDisplayedColor());
}

std::vector<Vec2> ProgressTimer::shownOutline() const {
    const float alpha = percentage_ / 100.0f;
    const Size& size = getContentSize();
    std::vector<Vec2> unit;
    if (alpha <= 0) return unit;
    if (type_ == Type::Bar) {
        // Per axis: the shown extent is the full picture where the rate is 0 and alpha of it where
        // the rate is 1, centred on the midpoint and then pushed back inside the picture.
        auto span = [alpha](float mid, float rate) {
            float extent = (1.0f - rate) + rate * alpha;
            float lo = mid - extent * 0.5f, hi = mid + extent * 0.5f;
            if (lo < 0) {
                hi -= lo;
                lo = 0;
            }
            if (hi > 1) {
                lo -= hi - 1;
                hi = 1;
            }
            return std::pair{std::max(lo, 0.0f), std::min(hi, 1.0f)};
        };
        auto [x0, x1] = span(midpoint_.x, barChangeRate_.x);
        auto [y0, y1] = span(midpoint_.y, barChangeRate_.y);
        if (x1 <= x0 || y1 <= y0) return unit;
        unit = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    } else {
        const float twoPi = 2.0f * std::numbers::pi_v<float>;
        const float sweep = alpha * twoPi;
        const Vec2 c = midpoint_;
        // The outline: centre, the start on the edge, every corner the sweep passes, the end.
        std::vector<float> angles{0.0f};
        for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) {
            if (corner.distance(c) < 1e-6f) continue;
            float a = angleOf(c, corner);
            if (reverse_) a = a > 0 ? twoPi - a : 0.0f;
            if (a > 0 && a < sweep) angles.push_back(a);
        }
        angles.push_back(sweep);
        std::sort(angles.begin(), angles.end());
        unit.push_back(c);
        for (float a : angles) unit.push_back(edgePoint(c, reverse_ ? -a : a));
    }
    std::vector<Vec2> out;
    out.reserve(unit.size());
    for (Vec2 p : unit) out.push_back({p.x * size.width, p.y * size.height});
    return out;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!sprite_) return;
    TexturedQuad quad;
    if (!detail::capturePicture(*sprite_, quad)) return;
    std::vector<Vec2> outline = shownOutline();
    if (outline.size() < 3) return;
    const Size original = sprite_->getContentSize();
    quad.destination = detail::scaleRect(quad.destination, original, getContentSize());
    const detail::TexCoordMap map(quad);
    TriangleMesh mesh;
    mesh.texture = quad.texture;
    mesh.transform = transform;
    mesh.blend = quad.blend;
    if (type_ == Type::Bar) {
        detail::appendPolygon(mesh, detail::clipToRect(outline, quad.destination), map, quad.color);
    } else {
        // The slice need not be convex: one triangle at a time, each cut to the picture's texels.
        for (std::size_t i = 1; i + 1 < outline.size(); ++i)
            detail::appendPolygon(mesh, detail::clipToRect({outline[0], outline[i], outline[i + 1]}, quad.destination),
                                  map, quad.color);
    }
    if (!mesh.vertices.empty()) renderer.drawTriangles(mesh);
}

void ProgressTimer::describe(NodeDescription& out) const {
    if (sprite_) out.picture = sprite_->getPictureName();
}

}  // namespace qe
