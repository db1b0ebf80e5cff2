#pragma once

// Interval actions on a node's geometry: position (moves and jumps), scale, rotation and skew.
// Units: seconds, design points, degrees clockwise.
//
// Moves and jumps stack: two moves running on one node add up, and a position set from outside
// while a move runs shifts the rest of the move instead of being overwritten. The "To" actions
// end exactly on their end value when nothing else moved the node.

#include "engine/action/Action.h"
#include "engine/core/Types.h"

namespace qe {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    MoveBy(float duration, const Vec2& delta);

protected:
    Vec2 delta_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
    Vec2 initialPosition_;  // the position at start, to tell what others moved meanwhile
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    // Moving back to an unknown start is not defined; a clone.
    MoveTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

    MoveTo(float duration, const Vec2& position);

private:
    Vec2 endPosition_;
};

// `jumps` arcs of `height` points while moving by `delta`.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    JumpBy(float duration, const Vec2& delta, float height, int jumps);

protected:
    Vec2 delta_;
    float height_ = 0.0f;
    int jumps_ = 1;
    Vec2 startPosition_;
    Vec2 previousPosition_;
    Vec2 initialPosition_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

    JumpTo(float duration, const Vec2& position, float height, int jumps);

private:
    Vec2 endPosition_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

    ScaleTo(float duration, float scaleX, float scaleY);

protected:
    float endX_ = 1.0f, endY_ = 1.0f;
    float startX_ = 1.0f, startY_ = 1.0f;
};

// Multiplies the scale by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

    ScaleBy(float duration, float factorX, float factorY);

private:
    float factorX_ = 1.0f, factorY_ = 1.0f;
};

// Turns the shortest way to the angle (at most half a turn); the end angle may then differ from
// `angle` by a multiple of 360.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    RotateTo* clone() const override;
    RotateTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

    RotateTo(float duration, float angle);

private:
    float angle_ = 0.0f;
    float start_ = 0.0f;
    float end_ = 0.0f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    RotateBy(float duration, float deltaAngle);

private:
    float delta_ = 0.0f;
    float start_ = 0.0f;
    float end_ = 0.0f;
};

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    SkewTo* clone() const override;
    SkewTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

    SkewTo(float duration, float skewX, float skewY);

protected:
    float endX_ = 0.0f, endY_ = 0.0f;
    float startX_ = 0.0f, startY_ = 0.0f;
};

class SkewBy : public SkewTo {
public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    SkewBy* clone() const override;
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;

    SkewBy(float duration, float deltaX, float deltaY);

private:
    float deltaX_ = 0.0f, deltaY_ = 0.0f;
};

}  // namespace qe
