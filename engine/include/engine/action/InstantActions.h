#pragma once

// Actions done at once, in the step that reaches them: call-backs, removal, visibility,
// placement and flips. In a sequence they happen in the step in which the part before them ends.

#include <functional>

#include "engine/action/Action.h"
#include "engine/core/Types.h"

namespace qe {

// Calls a function. The function may stop the node's actions or remove the node, also the action
// that is calling it; nothing after it in the same sequence then runs.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    void update(float t) override;

    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}

private:
    std::function<void()> function_;
};

// Calls a function with the node that runs the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    CallFuncN* clone() const override;
    void update(float t) override;

    explicit CallFuncN(std::function<void(Node*)> function) : function_(std::move(function)) {}

private:
    std::function<void(Node*)> function_;
};

// Removes the node from its parent, with clean-up by default (which stops its actions, this one
// and any sequence it is part of included).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

private:
    bool cleanup_ = true;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;  // Hide
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // Show
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    void update(float t) override;
};

// Sets the position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

    explicit Place(const Vec2& position) : position_(position) {}

private:
    Vec2 position_;
};

// Mirrors a sprite left to right (FlipX) or top to bottom (FlipY). On a node that is not a sprite
// it does nothing and logs one line.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    FlipX* clone() const override;
    FlipX* reverse() const override;  // the opposite flip
    void update(float t) override;

    explicit FlipX(bool flipped) : flipped_(flipped) {}

private:
    bool flipped_ = true;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    FlipY* clone() const override;
    FlipY* reverse() const override;
    void update(float t) override;

    explicit FlipY(bool flipped) : flipped_(flipped) {}

private:
    bool flipped_ = true;
};

}  // namespace qe
