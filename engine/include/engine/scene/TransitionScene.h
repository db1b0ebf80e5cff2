#pragma once

// A scene that shows the change from the running scene (out) to the next one (in) over a duration.
//
// Call order: when the director swaps the transition in, its onEnter calls the out scene's
// onExitTransitionDidStart and then the in scene's onEnter. When the animation ends (finish), the
// director is handed the in scene and, after that frame's scheduler update, the transition exits:
// the out scene's onExit, then the in scene's onEnterTransitionDidFinish, then the out scene's
// clean-up unless the transition was pushed (a pushed-over scene stays on the stack, alive).
// Subclasses animate the two scenes from onEnter on and call finish() at the end; the in scene is
// then shown and both scenes get back their position, scale, rotation and visibility.

#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"

namespace qe {

class TransitionScene : public Scene {
public:
    const char* className() const override { return "TransitionScene"; }
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // Ends the transition; the director swaps the in scene in at the next safe point.
    void finish();

    // The transition draws both scenes itself.
    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;

    // Whether the in scene is drawn above the out one (most transitions: yes).
    bool isInSceneOnTop() const { return inSceneOnTop_; }

protected:
    TransitionScene() = default;
    // Takes the director's running scene as the out scene. False when `in` is null or is the
    // running scene itself (that one with a log line).
    bool initWithDuration(float duration, Scene* in);
    void setInSceneOnTop(bool onTop) { inSceneOnTop_ = onTop; }

    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_ = 0.0f;
    bool inSceneOnTop_ = true;
    bool finished_ = false;
    bool cleanupOut_ = true;
};

}  // namespace qe
