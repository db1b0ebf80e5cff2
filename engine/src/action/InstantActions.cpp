/*
 * One-shot actions whose whole effect happens in update, which ignores the time it is given; a
 * second update would do the work again. In a Sequence each of them gets that call once, with the
 * node as the part before left it. Calling a function or removing the node can bring down the
 * action itself in the middle of the call, so those updates hold references until they return.
 */
#include "engine/action/InstantActions.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace qe {

// --- CallFunc / CallFuncN -------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> function) { return makeAutoreleased<CallFunc>(std::move(function)); }

CallFunc* CallFunc::clone() const { return create(function_); }

void CallFunc::update(float) {
    // Calling an empty std::function throws, so an action without a function does nothing.
    if (!target_ || !function_) return;
    // The function may release the last owner of this action (by stopping it); keep it, and with
    // it the function, alive until the call returns.
    RefPtr<CallFunc> keep(this);
    function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return makeAutoreleased<CallFuncN>(std::move(function));
}

CallFuncN* CallFuncN::clone() const { return create(function_); }

void CallFuncN::update(float) {
    if (!target_ || !function_) return;
    RefPtr<CallFuncN> keep(this);
    // The function may also remove the node, so the node is kept alive along with the action until
    // the call is over.
    RefPtr<Node> node(target_);
    function_(node.get());
}

// --- RemoveSelf -----------------------------------------------------------------------------------

RemoveSelf* RemoveSelf::create(bool cleanup) { return makeAutoreleased<RemoveSelf>(cleanup); }

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

void RemoveSelf::update(float) {
    if (!target_) return;
    // Removing the node can release the last owner of this action, which must outlive the call it
    // is making.
    RefPtr<RemoveSelf> keep(this);
    target_->removeFromParentAndCleanup(cleanup_);
}

// --- visibility and placement ---------------------------------------------------------------------

Show* Show::create() { return makeAutoreleased<Show>(); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return makeAutoreleased<Hide>(); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return makeAutoreleased<ToggleVisibility>(); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
void ToggleVisibility::update(float) {
    // The visibility is read when the action runs, not when it is created, so two toggles in a row
    // cancel out.
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) { return makeAutoreleased<Place>(position); }
Place* Place::clone() const { return create(position_); }
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

// --- flips ----------------------------------------------------------------------------------------

namespace {

// Gives null both for a missing target and for a node of another kind, but warns only about the
// latter, as there is a class name to report.
Sprite* spriteOf(Node* target, const char* action) {
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite && target) logWarning("%s: a %s is not a sprite; nothing to flip", action, target->className());
    return sprite;
}

}  // namespace

FlipX* FlipX::create(bool flipped) { return makeAutoreleased<FlipX>(flipped); }
FlipX* FlipX::clone() const { return create(flipped_); }
// The reverse sets the opposite flag and does not restore what was there before: after FlipX(true)
// on a sprite already flipped, it leaves the sprite unflipped.
FlipX* FlipX::reverse() const { return create(!flipped_); }
void FlipX::update(float) {
    if (Sprite* sprite = spriteOf(target_, "FlipX")) sprite->setFlippedX(flipped_);
}

FlipY* FlipY::create(bool flipped) { return makeAutoreleased<FlipY>(flipped); }
FlipY* FlipY::clone() const { return create(flipped_); }
FlipY* FlipY::reverse() const { return create(!flipped_); }
void FlipY::update(float) {
    if (Sprite* sprite = spriteOf(target_, "FlipY")) sprite->setFlippedY(flipped_);
}

}  // namespace qe
