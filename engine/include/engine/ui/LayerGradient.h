#pragma once

// A layer filled with a gradient from a start colour to an end colour along a vector: the start
// colour is where the vector comes from ((0, 1): start at the bottom, end at the top; the default
// (0, -1) starts at the top). Each colour has its own opacity, times the layer's displayed opacity.

#include "engine/scene/Scene.h"

namespace qe {

class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);
    const char* className() const override { return "LayerGradient"; }

    void setStartColor(const Color3B& color) { start_ = color; }
    const Color3B& getStartColor() const { return start_; }
    void setEndColor(const Color3B& color) { end_ = color; }
    const Color3B& getEndColor() const { return end_; }
    void setStartOpacity(std::uint8_t opacity) { startOpacity_ = opacity; }
    std::uint8_t getStartOpacity() const { return startOpacity_; }
    void setEndOpacity(std::uint8_t opacity) { endOpacity_ = opacity; }
    std::uint8_t getEndOpacity() const { return endOpacity_; }
    void setVector(const Vec2& vector) { vector_ = vector; }
    const Vec2& getVector() const { return vector_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    LayerGradient(const Color4B& start, const Color4B& end, const Vec2& vector);

private:
    Color3B start_;
    Color3B end_;
    std::uint8_t startOpacity_ = 255;
    std::uint8_t endOpacity_ = 255;
    Vec2 vector_{0.0f, -1.0f};
};

}  // namespace qe
