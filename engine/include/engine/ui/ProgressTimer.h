#pragma once

// Shows part of a picture by a percentage (0 to 100).
//
// Bar: the shown part is a rectangle of the picture around the midpoint (a fraction of the
// picture); the bar change rate says which axes grow with the percentage: (1, 0) grows across,
// (0, 1) grows upwards from a midpoint at the bottom ((0.5, 0)), an axis with rate 0 is always
// shown in full. The rectangle is kept inside the picture.
// Radial: a pie slice around the midpoint, starting at twelve o'clock and sweeping clockwise
// (counter-clockwise when reversed).
//
// The progress actions (ProgressTo, ProgressFromTo) drive it through ProgressTarget.

#include "engine/action/ProgressTarget.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace qe {

class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type { Radial, Bar };

    // The sprite is drawn by the timer (it is not added to the tree). Null gives an empty timer.
    static ProgressTimer* create(Sprite* sprite);
    const char* className() const override { return "ProgressTimer"; }

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setPercentage(float percentage) override;
    float getPercentage() const override { return percentage_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // The shown part in the timer's space: the bar's rectangle, or the slice's outline (centre
    // first). Empty at 0 %.
    std::vector<Vec2> shownOutline() const;

    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    void describe(NodeDescription& out) const override;

    ProgressTimer();

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0.0f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    bool reverse_ = false;
};

}  // namespace qe
