/*
 * Implements the timed scene transitions: fades, flips, wipes, move-ins and shrink-grow.
 * TransitionTimed turns frame times into a progress from 0 to 1 and passes it to the subclass's
 * apply, which sets visibility, scale, position or opacity on the two scenes. Effects that need
 * compositing, the cross-fade and the wipes, only make both scenes visible in apply and do their
 * work in visit, reading the progress again. At the end restoreScenes undoes what finish does not
 * reset, and finish then asks the director for the swap. The create functions return null when the
 * base set-up refuses the scenes.
 */
#include "engine/scene/Transitions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace qe {
namespace {

// Frame dts are floats; a transition whose duration is a whole number of frames must end on that
// frame even when the summed dts fall a hair short of it.
constexpr double kEndTolerance = 1e-6;

// Fast start, gentle arrival (the square root of t).
float easeOut(float t) { return std::sqrt(std::clamp(t, 0.0f, 1.0f)); }

// Clamps first, so the cast cannot wrap, then rounds to nearest: 0.5 gives 127.5 and becomes 128.
std::uint8_t toOpacity(float fraction) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 255.0f));
}

// Builds a transition: `init` runs the base set-up and any extra of its own, inside the concrete
// class's create so that it may reach protected members.
template <typename T, typename Init>
T* makeTransition(Init&& init) {
    T* transition = new T();
    // A refused transition is deleted here and never reaches autorelease, so the pool cannot
    // release it a second time.
    if (!init(transition)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

}  // namespace

// --- TransitionTimed ------------------------------------------------------------------------------

void TransitionTimed::onEnter() {
    // The base class enters the in scene and turns touches off first, so apply below works on a
    // scene that has already entered.
    TransitionScene::onEnter();
    elapsed_ = 0.0;
    progress_ = 0.0f;
    // The first frame drawn (this frame, after the swap) already shows the starting state.
    apply(0.0f);
    scheduleUpdate();
}

void TransitionTimed::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // With a duration of 0.5, a sum of 0.4999995 already ends the transition. A duration of zero
    // also ends here on the first update, before the division below.
    if (elapsed_ + kEndTolerance >= duration_) {
        // Stored as exactly 1 before apply, because getProgress feeds the opacity and outline used
        // when drawing.
        progress_ = 1.0f;
        apply(1.0f);
        // Must come before finish, which hands the in scene to the director.
        restoreScenes();
        finish();
        return;
    }
    progress_ = static_cast<float>(elapsed_ / duration_);
    apply(progress_);
}

// --- TransitionFade -------------------------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* scene) { return create(duration, scene, Color3B::BLACK); }

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return makeTransition<TransitionFade>([&](TransitionFade* t) {
        if (!t->initWithDuration(duration, scene)) return false;
        t->color_ = color;
        t->layer_ = LayerColor::create(Color4B(color, 0));
        // The highest z-order keeps the colour above any other child. The two scenes are not
        // children: TransitionScene::visit draws them before the transition's own children, so the
        // layer covers both.
        t->addChild(t->layer_, INT_MAX);
        return true;
    });
}

std::uint8_t TransitionFade::getFadeOpacity() const { return layer_ ? layer_->getOpacity() : 0; }

void TransitionFade::apply(float t) {
    // Into the colour with the out scene behind it, then out of it with the in scene behind it.
    bool secondHalf = t >= 0.5f;
    out_->setVisible(!secondHalf);
    in_->setVisible(secondHalf);
    // Rises from 0 to 255 at t = 0.5 and falls back to 0; t = 0.25 and t = 0.75 both give 128. The
    // scenes change places at the peak, where the colour hides the switch.
    layer_->setOpacity(toOpacity(1.0f - std::abs(2.0f * t - 1.0f)));
}

// --- TransitionCrossFade --------------------------------------------------------------------------

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    return makeTransition<TransitionCrossFade>([&](TransitionCrossFade* t) {
        if (!t->initWithDuration(duration, scene)) return false;
        t->setInSceneOnTop(false);
        return true;
    });
}

// Falls as the transition runs: progress 0.25 gives 0.75 * 255 = 191.25, so 191.
std::uint8_t TransitionCrossFade::getOutSceneOpacity() const { return toOpacity(1.0f - getProgress()); }

// The fading itself happens in visit; here both scenes only have to be visible so that they can be
// drawn over each other.
void TransitionCrossFade::apply(float) {
    in_->setVisible(true);
    out_->setVisible(true);
}

void TransitionCrossFade::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    in_->visit(renderer, parentTransform, parentDirty);
    const std::uint8_t opacity = getOutSceneOpacity();
    if (opacity > 0) {
        // The out scene is drawn into a layer and blended as one picture, so overlapping nodes do
        // not show through each other. Without a layer the fade becomes a hard cut: the out scene
        // shows in full while its opacity is at least 128, about the first half.
        if (renderer.beginLayer()) {
            out_->visit(renderer, parentTransform, parentDirty);
            renderer.endLayer(opacity, {});
        } else if (opacity >= 128) {
            out_->visit(renderer, parentTransform, parentDirty);
        }
    }
    Scene::visit(renderer, parentTransform, parentDirty);
}

// --- flips ----------------------------------------------------------------------------------------

void TransitionFlip::apply(float t) {
    // Half a turn over the whole run: the out scene narrows until it is edge-on at t = 0.5, then
    // the in scene widens from there.
    const float pi = std::numbers::pi_v<float>;
    // How much of the scene's face the viewer sees, 1 face-on, 0 edge-on.
    float face = std::abs(std::cos(pi * t));
    // Shrinks to half size at the midpoint and is back at 1 at both ends.
    float zoom = zoom_ ? 1.0f - 0.5f * std::sin(pi * t) : 1.0f;
    // Axis::X squeezes only the width, Axis::Y only the height, any other value both. With zoom on
    // at t = 0.25, face is 0.707 and zoom 0.646, so a squeezed side scales by 0.457 and the other
    // by 0.646.
    float across = axis_ == Axis::Y ? zoom : face * zoom;
    float along = axis_ == Axis::X ? zoom : face * zoom;

    bool secondHalf = t >= 0.5f;
    Scene* turning = secondHalf ? in_.get() : out_.get();
    Scene* waiting = secondHalf ? out_.get() : in_.get();
    // The hidden scene gets its full scale back, so the out scene does not keep the thin shape of
    // its last visible frame.
    waiting->setVisible(false);
    waiting->setScale(1.0f);
    turning->setVisible(true);
    turning->setScale(across, along);
}

// The orientation is set only once the base set-up has succeeded, and before onEnter makes the
// first apply call.
#define QE_FLIP_CREATE(Class)                                                         \
    Class* Class::create(float duration, Scene* scene, FlipOrientation orientation) { \
        return makeTransition<Class>([&](Class* t) {                                  \
            if (!t->initWithDuration(duration, scene)) return false;                  \
            t->setOrientation(orientation);                                           \
            return true;                                                              \
        });                                                                           \
    }
QE_FLIP_CREATE(TransitionFlipX)
QE_FLIP_CREATE(TransitionFlipY)
QE_FLIP_CREATE(TransitionFlipAngular)
QE_FLIP_CREATE(TransitionZoomFlipX)
QE_FLIP_CREATE(TransitionZoomFlipY)
QE_FLIP_CREATE(TransitionZoomFlipAngular)
#undef QE_FLIP_CREATE

#define QE_TRANSITION_CREATE(Class)                                                                   \
    Class* Class::create(float duration, Scene* scene) {                                              \
        return makeTransition<Class>([&](Class* t) { return t->initWithDuration(duration, scene); }); \
    }

// --- wipes ----------------------------------------------------------------------------------------

TransitionProgress::TransitionProgress(Kind kind) : kind_(kind) {
    // The masked scene is the one drawn on top.
    setInSceneOnTop(!isOutSceneMasked());
}

// The share of the masked scene that still shows. At progress 0.3 a masked out scene is at 70 and
// shrinking, a masked in scene at 30 and growing.
float TransitionProgress::getPercentage() const {
    float p = getProgress();
    return 100.0f * (isOutSceneMasked() ? 1.0f - p : p);
}

// The fixed point of the wipe as a fraction of the window: bars grow from the origin edge, the
// other kinds from the centre.
Vec2 TransitionProgress::getMidpoint() const {
    switch (kind_) {
        case Kind::Horizontal:
        case Kind::Vertical:
            return {0.0f, 0.0f};
        default:
            return {0.5f, 0.5f};
    }
}

// A rate of 0 means that axis does not move and spans the whole window; getShownOutline only tests
// whether the rate is above 0.
Vec2 TransitionProgress::getBarChangeRate() const {
    switch (kind_) {
        case Kind::Horizontal:
            return {1.0f, 0.0f};
        case Kind::Vertical:
            return {0.0f, 1.0f};
        default:
            return {1.0f, 1.0f};
    }
}

void TransitionProgress::apply(float) {
    in_->setVisible(true);
    out_->setVisible(true);
}

// Returns the polygon of the masked scene that shows, in window coordinates. It is empty when
// nothing shows, and visit then skips that scene.
std::vector<Vec2> TransitionProgress::getShownOutline() const {
    const float p = std::clamp(getPercentage() / 100.0f, 0.0f, 1.0f);
    if (p <= 0.0f) return {};
    const Size win = Director::getInstance().getWinSize();
    std::vector<Vec2> unit;
    if (!isRadial()) {
        // The rectangle around the midpoint that each moving axis fills to the percentage.
        const Vec2 m = getMidpoint();
        const Vec2 rate = getBarChangeRate();
        // Example with p = 0.4: a midpoint of 0.5 spans 0.3 to 0.7, a midpoint of 0 spans 0 to
        // 0.4.
        auto span = [p](float mid, float moves) {
            return moves > 0 ? std::pair{mid - mid * p, mid + (1.0f - mid) * p} : std::pair{0.0f, 1.0f};
        };
        const auto [x0, x1] = span(m.x, rate.x);
        const auto [y0, y1] = span(m.y, rate.y);
        // Keep this order: visit takes corner 0 as the minimum and corner 2 as the maximum of its
        // clip rectangle.
        unit = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    } else {
        // A slice from twelve o'clock: a clockwise wipe uncovers clockwise, so what still shows of
        // the out scene runs counter-clockwise from twelve, and the other way round.
        const float sign = isClockwise() ? -1.0f : 1.0f;
        const float sweep = 360.0f * p;
        // Follows a ray from the centre, measured clockwise from straight up, to the border of the
        // unit square. Dividing by the larger component makes it stop on the nearest side: 45
        // degrees gives (1, 1), 90 gives (1, 0.5).
        auto edge = [](float degrees) {
            const float r = degrees * std::numbers::pi_v<float> / 180.0f;
            const Vec2 d{std::sin(r), std::cos(r)};
            const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
            return Vec2{0.5f + d.x * t, 0.5f + d.y * t};
        };
        unit.push_back({0.5f, 0.5f});
        unit.push_back(edge(0.0f));
        // Each window corner the sweep has passed needs its own point, or the outline would cut
        // straight across it. A sweep of 120 adds the corner at 45 but not the one at 135, and
        // then ends at (1, 0.21) when the sign is positive.
        for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
            if (corner < sweep) unit.push_back(edge(sign * corner));
        unit.push_back(edge(sign * sweep));
    }
    std::vector<Vec2> world;
    world.reserve(unit.size());
    for (const Vec2& u : unit) world.push_back({u.x * win.width, u.y * win.height});
    return world;
}

void TransitionProgress::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    Scene* masked = isOutSceneMasked() ? out_.get() : in_.get();
    Scene* other = isOutSceneMasked() ? in_.get() : out_.get();
    // Drawn whole and first; the masked scene then covers part of it.
    if (other) other->visit(renderer, parentTransform, parentDirty);
    const std::vector<Vec2> outline = getShownOutline();
    if (masked && !outline.empty()) {
        if (renderer.beginLayer()) {
            masked->visit(renderer, parentTransform, parentDirty);
            renderer.endLayer(255, outline);
        } else if (!isRadial()) {
            // Without layers a bar wipe looks the same through a clip rectangle, since its outline
            // is a rectangle.
            renderer.pushClipRect(Rect{outline[0], Size{outline[2].x - outline[0].x, outline[2].y - outline[0].y}});
            masked->visit(renderer, parentTransform, parentDirty);
            renderer.popClipRect();
        } else if (getPercentage() >= 50.0f) {
            // A slice cannot be cut with a rectangle, so without layers the masked scene shows
            // whole or not at all, changing at half.
            masked->visit(renderer, parentTransform, parentDirty);
        }
    }
    Scene::visit(renderer, parentTransform, parentDirty);
}

QE_TRANSITION_CREATE(TransitionProgressRadialCW)
QE_TRANSITION_CREATE(TransitionProgressRadialCCW)
QE_TRANSITION_CREATE(TransitionProgressHorizontal)
QE_TRANSITION_CREATE(TransitionProgressVertical)
QE_TRANSITION_CREATE(TransitionProgressInOut)
QE_TRANSITION_CREATE(TransitionProgressOutIn)

// --- move-in --------------------------------------------------------------------------------------

void TransitionMoveIn::onEnter() {
    Size win = Director::getInstance().getWinSize();
    switch (from_) {
        case From::Left:
            start_ = {-win.width, 0.0f};
            break;
        case From::Right:
            start_ = {win.width, 0.0f};
            break;
        case From::Top:
            start_ = {0.0f, win.height};
            break;
        case From::Bottom:
            start_ = {0.0f, -win.height};
            break;
    }
    // Comes last because it calls apply(0), which already reads start_.
    TransitionTimed::onEnter();
}

void TransitionMoveIn::apply(float t) {
    in_->setVisible(true);
    out_->setVisible(true);
    // Only the in scene moves, quickly at first. From the left in a window 800 wide it starts at x
    // = -800 and is at -400 by t = 0.25, where easeOut gives 0.5.
    in_->setPosition(start_ * (1.0f - easeOut(t)));
}

QE_TRANSITION_CREATE(TransitionMoveInL)
QE_TRANSITION_CREATE(TransitionMoveInR)
QE_TRANSITION_CREATE(TransitionMoveInT)
QE_TRANSITION_CREATE(TransitionMoveInB)

// --- shrink-grow ----------------------------------------------------------------------------------

QE_TRANSITION_CREATE(TransitionShrinkGrow)
#undef QE_TRANSITION_CREATE

void TransitionShrinkGrow::onEnter() {
    // Saved before the anchors change, so that restoreScenes can put back whatever the scenes had.
    inAnchor_ = in_->getAnchorPoint();
    outAnchor_ = out_->getAnchorPoint();
    // Scenes keep their corner at their position whatever the anchor, so moving the anchor only
    // moves the point they scale about.
    in_->setAnchorPoint({1.0f / 3.0f, 0.5f});
    out_->setAnchorPoint({2.0f / 3.0f, 0.5f});
    TransitionTimed::onEnter();
}

// The scales add up to 1: at t = 0.25 both scenes are at half size.
void TransitionShrinkGrow::apply(float t) {
    float e = easeOut(t);
    in_->setVisible(true);
    out_->setVisible(true);
    in_->setScale(e);
    out_->setScale(1.0f - e);
}

// finish resets visibility, position, scale and rotation but not anchors, so they are put back
// here.
void TransitionShrinkGrow::restoreScenes() {
    in_->setAnchorPoint(inAnchor_);
    out_->setAnchorPoint(outAnchor_);
}

}  // namespace qe
