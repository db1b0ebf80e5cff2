#include "engine/action/InstantActions.h"

#include "engine/scene/Node.h"

namespace qe {

// --- CallFunc / CallFuncN -------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> function) {
    return makeAutoreleased<CallFunc>(std::move(function));
}

CallFunc* CallFunc::clone() const { return create(function_); }

void CallFunc::update(float) {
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
    RefPtr<Node> node(target_);
    function_(node.get());
}

// --- RemoveSelf -----------------------------------------------------------------------------------

RemoveSelf* RemoveSelf::create(bool cleanup) { return makeAutoreleased<RemoveSelf>(cleanup); }

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

void RemoveSelf::update(float) {
    if (!target_) return;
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
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) { return makeAutoreleased<Place>(position); }
Place* Place::clone() const { return create(position_); }
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

}  // namespace qe
