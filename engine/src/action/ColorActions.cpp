/*
 * Animates a node's opacity and colour over a duration. startWithTarget captures the node's value
 * at that moment, and update then writes a blend between it and the goal, so a start has to come
 * before the updates. The blend is worked out from the captured start rather than from the last
 * value written, so rounding to bytes does not build up over the steps. In return, an opacity or
 * colour set by others while the action runs is overwritten by the next update.
 */
#include "engine/action/ColorActions.h"

#include "action/ActionMath.h"
#include "engine/scene/Node.h"

namespace qe {

using action_detail::lerp;
using action_detail::toByte;

// --- FadeTo / FadeIn / FadeOut --------------------------------------------------------------------

FadeTo::FadeTo(float duration, std::uint8_t opacity) : to_(opacity) { initWithDuration(duration); }

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) { return makeAutoreleased<FadeTo>(duration, opacity); }

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Captured here and not at creation, so a fade inside a Sequence goes on from the opacity the
    // part before it left.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(toByte(lerp(from_, to_, t)));
}

FadeIn* FadeIn::create(float duration) { return makeAutoreleased<FadeIn>(duration); }

FadeIn* FadeIn::clone() const { return create(duration_); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) { return makeAutoreleased<FadeOut>(duration); }

FadeOut* FadeOut::clone() const { return create(duration_); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// --- TintTo / TintBy ------------------------------------------------------------------------------

TintTo::TintTo(float duration, const Color3B& color) : to_(color) { initWithDuration(duration); }

TintTo* TintTo::create(float duration, const Color3B& color) { return makeAutoreleased<TintTo>(duration, color); }

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return makeAutoreleased<TintTo>(duration, Color3B{r, g, b});
}

TintTo* TintTo::clone() const { return create(duration_, to_); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(
        {toByte(lerp(from_.r, to_.r, t)), toByte(lerp(from_.g, to_.g, t)), toByte(lerp(from_.b, to_.b, t))});
}

TintBy::TintBy(float duration, std::int16_t deltaR, std::int16_t deltaG, std::int16_t deltaB)
    : deltaR_(deltaR), deltaG_(deltaG), deltaB_(deltaB) {
    initWithDuration(duration);
}

TintBy* TintBy::create(float duration, std::int16_t deltaR, std::int16_t deltaG, std::int16_t deltaB) {
    return makeAutoreleased<TintBy>(duration, deltaR, deltaG, deltaB);
}

TintBy* TintBy::clone() const { return create(duration_, deltaR_, deltaG_, deltaB_); }

TintBy* TintBy::reverse() const {
    // Negating a 16-bit value yields an int, hence the casts back to the parameter type.
    return create(duration_, static_cast<std::int16_t>(-deltaR_), static_cast<std::int16_t>(-deltaG_),
                  static_cast<std::int16_t>(-deltaB_));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    // The sum can leave the byte range, so it is formed in float and converted last: from 200 with
    // a delta of 100, t = 0.5 gives 250 and t = 1 gives 300 before toByte.
    target_->setColor({toByte(from_.r + deltaR_ * t), toByte(from_.g + deltaG_ * t), toByte(from_.b + deltaB_ * t)});
}

}  // namespace qe
