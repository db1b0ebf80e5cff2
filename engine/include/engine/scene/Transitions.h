#pragma once

// The concrete scene transitions.
//
// Each one runs for its duration in game time, counted from the frame in which it was swapped in:
// every frame's update adds the frame's dt, and the frame whose update reaches the duration shows
// the end state and finishes the transition, so the in scene takes over after that same frame's
// scheduler update (a 0.5 s transition at 120 frames a second is on screen for 60 updates).
//
// The transitions move, scale and hide the two scenes through ordinary node properties where a 2D
// node can express the effect (move-in, shrink-grow, flips, the colour of a fade). Effects that need
// the renderer's help (wipes, cross-fades, the depth of a flip) are described by accessors: the
// kind, the progress from 0 to 1 and the derived values a renderer draws from. Every property a
// transition changes on a scene is put back before the scene is handed on.

#include <vector>

#include "engine/core/Types.h"
#include "engine/scene/TransitionScene.h"

namespace qe {

class LayerColor;

// Shared driver of the transitions below: advances the progress once a frame and finishes on the
// frame where the duration has passed.
class TransitionTimed : public TransitionScene {
public:
    // Fraction of the duration that has passed, 0 to 1.
    float getProgress() const { return progress_; }

    void onEnter() override;
    void update(float dt) override;

protected:
    // Sets the scenes for linear progress t in [0, 1]; called once on entering (t = 0) and then
    // every frame. Subclasses apply their own easing.
    virtual void apply(float t) = 0;
    // Puts back what apply changed beyond the position, scale, rotation and visibility that the base
    // class restores (anchor points, opacity). Called once, just before the transition finishes.
    virtual void restoreScenes() {}

private:
    double elapsed_ = 0.0;
    float progress_ = 0.0f;
};

// Fades to a colour over the first half and from it over the second; the out scene shows during the
// first half, the in scene during the second.
class TransitionFade : public TransitionTimed {
public:
    static TransitionFade* create(float duration, Scene* scene);  // through black
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    const char* className() const override { return "TransitionFade"; }

    const Color3B& getFadeColor() const { return color_; }
    // Opacity of the colour drawn over the scenes, 0 to 255.
    std::uint8_t getFadeOpacity() const;

    TransitionFade() = default;

protected:
    void apply(float t) override;

private:
    Color3B color_ = Color3B::BLACK;
    LayerColor* layer_ = nullptr;  // a child of the transition
};

// The out scene fades away over the in scene.
class TransitionCrossFade : public TransitionTimed {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);
    const char* className() const override { return "TransitionCrossFade"; }

    // Opacity at which the renderer draws the out scene (as a whole) over the in scene.
    std::uint8_t getOutSceneOpacity() const;

    // The in scene, then the out scene through an offscreen layer at that opacity. A renderer
    // without layers gets the out scene whole during the first half and not at all after it.
    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;

    TransitionCrossFade() = default;

protected:
    void apply(float t) override;
};

// Which edge of the scene turns towards the viewer in a flip.
enum class FlipOrientation { LeftOver, RightOver, UpOver, DownOver };

// A flip turns the out scene edge-on over the first half and the in scene face-on over the second.
// Without depth the turn is drawn as the scene's width (X), height (Y) or both (angular) following
// the cosine of the angle; the zoom variants also shrink the scenes to half size at the middle.
class TransitionFlip : public TransitionTimed {
public:
    enum class Axis { X, Y, Angular };

    Axis getAxis() const { return axis_; }
    FlipOrientation getOrientation() const { return orientation_; }
    bool isZoom() const { return zoom_; }
    // The turn so far in degrees: 0 to 90 for the out scene, then 90 to 180 for the in scene.
    float getFlipAngle() const { return 180.0f * getProgress(); }

protected:
    TransitionFlip(Axis axis, bool zoom) : axis_(axis), zoom_(zoom) {}
    void setOrientation(FlipOrientation orientation) { orientation_ = orientation; }
    void apply(float t) override;

private:
    Axis axis_;
    bool zoom_;
    FlipOrientation orientation_ = FlipOrientation::RightOver;
};

class TransitionFlipX : public TransitionFlip {
public:
    static TransitionFlipX* create(float duration, Scene* scene,
                                   FlipOrientation orientation = FlipOrientation::RightOver);
    const char* className() const override { return "TransitionFlipX"; }
    TransitionFlipX() : TransitionFlip(Axis::X, false) {}
};

class TransitionFlipY : public TransitionFlip {
public:
    static TransitionFlipY* create(float duration, Scene* scene, FlipOrientation orientation = FlipOrientation::UpOver);
    const char* className() const override { return "TransitionFlipY"; }
    TransitionFlipY() : TransitionFlip(Axis::Y, false) {}
};

class TransitionFlipAngular : public TransitionFlip {
public:
    static TransitionFlipAngular* create(float duration, Scene* scene,
                                         FlipOrientation orientation = FlipOrientation::RightOver);
    const char* className() const override { return "TransitionFlipAngular"; }
    TransitionFlipAngular() : TransitionFlip(Axis::Angular, false) {}
};

class TransitionZoomFlipX : public TransitionFlip {
public:
    static TransitionZoomFlipX* create(float duration, Scene* scene,
                                       FlipOrientation orientation = FlipOrientation::RightOver);
    const char* className() const override { return "TransitionZoomFlipX"; }
    TransitionZoomFlipX() : TransitionFlip(Axis::X, true) {}
};

class TransitionZoomFlipY : public TransitionFlip {
public:
    static TransitionZoomFlipY* create(float duration, Scene* scene,
                                       FlipOrientation orientation = FlipOrientation::UpOver);
    const char* className() const override { return "TransitionZoomFlipY"; }
    TransitionZoomFlipY() : TransitionFlip(Axis::Y, true) {}
};

class TransitionZoomFlipAngular : public TransitionFlip {
public:
    static TransitionZoomFlipAngular* create(float duration, Scene* scene,
                                             FlipOrientation orientation = FlipOrientation::RightOver);
    const char* className() const override { return "TransitionZoomFlipAngular"; }
    TransitionZoomFlipAngular() : TransitionFlip(Axis::Angular, true) {}
};

// A wipe: one of the two scenes (the masked one, drawn on top) is shown only inside a region that
// grows or shrinks like a progress indicator's; the other scene shows through the rest. Both scenes
// stay in place at full size; the renderer clips the masked one.
class TransitionProgress : public TransitionTimed {
public:
    enum class Kind { RadialCW, RadialCCW, Horizontal, Vertical, InOut, OutIn };

    Kind getKind() const { return kind_; }
    // True when the out scene is the masked one (it is wiped away); false when the in scene is
    // (it is wiped in).
    bool isOutSceneMasked() const { return kind_ != Kind::InOut; }
    // The part of the masked scene still shown, 0 to 100, like a progress indicator's percentage.
    float getPercentage() const;
    bool isRadial() const { return kind_ == Kind::RadialCW || kind_ == Kind::RadialCCW; }
    // Radial wipes sweep round the centre from twelve o'clock; clockwise: the in scene is uncovered
    // in the direction a clock's hand turns.
    bool isClockwise() const { return kind_ == Kind::RadialCW; }
    // For bar wipes, in the masked scene's unit square: the point the region grows from or shrinks
    // towards, and how much each axis takes part (1 moves, 0 stays full).
    Vec2 getMidpoint() const;
    Vec2 getBarChangeRate() const;
    // The part of the masked scene still shown, in world points: a fan around its first point
    // (the centre of a radial wipe); empty when nothing of it shows.
    std::vector<Vec2> getShownOutline() const;

    // The other scene, then the masked one through an offscreen layer cut to the outline. A
    // renderer without layers gets bar wipes through a clip rectangle, and radial ones whole while
    // at least half of the masked scene shows.
    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;

protected:
    explicit TransitionProgress(Kind kind);
    void apply(float t) override;

private:
    Kind kind_;
};

class TransitionProgressRadialCW : public TransitionProgress {
public:
    static TransitionProgressRadialCW* create(float duration, Scene* scene);
    const char* className() const override { return "TransitionProgressRadialCW"; }
    TransitionProgressRadialCW() : TransitionProgress(Kind::RadialCW) {}
};

class TransitionProgressRadialCCW : public TransitionProgress {
public:
    static TransitionProgressRadialCCW* create(float duration, Scene* scene);
    const char* className() const override { return "TransitionProgressRadialCCW"; }
    TransitionProgressRadialCCW() : TransitionProgress(Kind::RadialCCW) {}
};

// The out scene shrinks towards its left edge; the in scene shows from the right.
class TransitionProgressHorizontal : public TransitionProgress {
public:
    static TransitionProgressHorizontal* create(float duration, Scene* scene);
    const char* className() const override { return "TransitionProgressHorizontal"; }
    TransitionProgressHorizontal() : TransitionProgress(Kind::Horizontal) {}
};

// The out scene shrinks towards its bottom edge; the in scene shows from the top.
class TransitionProgressVertical : public TransitionProgress {
public:
    static TransitionProgressVertical* create(float duration, Scene* scene);
    const char* className() const override { return "TransitionProgressVertical"; }
    TransitionProgressVertical() : TransitionProgress(Kind::Vertical) {}
};

// The in scene grows out of the centre.
class TransitionProgressInOut : public TransitionProgress {
public:
    static TransitionProgressInOut* create(float duration, Scene* scene);
    const char* className() const override { return "TransitionProgressInOut"; }
    TransitionProgressInOut() : TransitionProgress(Kind::InOut) {}
};

// The out scene shrinks into the centre.
class TransitionProgressOutIn : public TransitionProgress {
public:
    static TransitionProgressOutIn* create(float duration, Scene* scene);
    const char* className() const override { return "TransitionProgressOutIn"; }
    TransitionProgressOutIn() : TransitionProgress(Kind::OutIn) {}
};

// The in scene slides in over the out scene from one edge, slowing down as it arrives.
class TransitionMoveIn : public TransitionTimed {
public:
    enum class From { Left, Right, Top, Bottom };
    From getFrom() const { return from_; }
    void onEnter() override;

protected:
    explicit TransitionMoveIn(From from) : from_(from) {}
    void apply(float t) override;

private:
    From from_;
    Vec2 start_;  // the in scene's starting offset in points
};

class TransitionMoveInL : public TransitionMoveIn {
public:
    static TransitionMoveInL* create(float duration, Scene* scene);
    const char* className() const override { return "TransitionMoveInL"; }
    TransitionMoveInL() : TransitionMoveIn(From::Left) {}
};

class TransitionMoveInR : public TransitionMoveIn {
public:
    static TransitionMoveInR* create(float duration, Scene* scene);
    const char* className() const override { return "TransitionMoveInR"; }
    TransitionMoveInR() : TransitionMoveIn(From::Right) {}
};

class TransitionMoveInT : public TransitionMoveIn {
public:
    static TransitionMoveInT* create(float duration, Scene* scene);
    const char* className() const override { return "TransitionMoveInT"; }
    TransitionMoveInT() : TransitionMoveIn(From::Top) {}
};

class TransitionMoveInB : public TransitionMoveIn {
public:
    static TransitionMoveInB* create(float duration, Scene* scene);
    const char* className() const override { return "TransitionMoveInB"; }
    TransitionMoveInB() : TransitionMoveIn(From::Bottom) {}
};

// The out scene shrinks away into a point right of the centre while the in scene grows out of a
// point left of it, both slowing down as they end.
class TransitionShrinkGrow : public TransitionTimed {
public:
    static TransitionShrinkGrow* create(float duration, Scene* scene);
    const char* className() const override { return "TransitionShrinkGrow"; }
    TransitionShrinkGrow() = default;
    void onEnter() override;

protected:
    void apply(float t) override;
    void restoreScenes() override;

private:
    Vec2 inAnchor_, outAnchor_;
};

}  // namespace qe
