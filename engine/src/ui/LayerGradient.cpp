/*
 * A rectangle filled with a two-colour gradient, drawn as a single quad whose corner colours are
 * worked out from the size, the two end colours and a direction vector on each draw.
 */
#include "engine/ui/LayerGradient.h"

#include "engine/render/Renderer.h"
#include "ui/PictureMesh.h"

namespace qe {

// The base layer is given opaque white, so its own colour does not tint the gradient. Each end's
// alpha is kept apart from its colour because displayedTint takes them separately.
LayerGradient::LayerGradient(const Color4B& start, const Color4B& end, const Vec2& vector)
    : LayerColor(Color4B{255, 255, 255, 255}),
      start_{start.r, start.g, start.b},
      end_{end.r, end.g, end.b},
      startOpacity_(start.a),
      endOpacity_(end.a),
      vector_(vector) {}

LayerGradient* LayerGradient::create() {
    return createWithInit<LayerGradient>(Color4B{0, 0, 0, 255}, Color4B{0, 0, 0, 255}, Vec2{0.0f, -1.0f});
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return createWithInit<LayerGradient>(start, end, Vec2{0.0f, -1.0f});
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
    return createWithInit<LayerGradient>(start, end, vector);
}

void LayerGradient::draw(Renderer& renderer, const AffineTransform& transform) {
    const Size& s = getContentSize();
    // An empty area has nothing to fill, so it returns before the corner colours are computed.
    if (s.width <= 0 || s.height <= 0) return;
    ColorQuad quad{
        Rect{0, 0, s.width, s.height}, transform,
        detail::gradientCorners(s, displayedTint(start_, startOpacity_), displayedTint(end_, endOpacity_), vector_),
        BlendMode::Normal};
    renderer.drawColorQuad(quad);
}

}  // namespace qe
