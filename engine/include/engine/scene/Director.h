#pragma once

// The director owns the running scene, the scene stack, the scheduler, the action manager and the
// event dispatcher, and runs one frame at a time when a backend tells it to.
//
// One frame (drawFrame): the scheduler updates (actions first, then per-frame updates, then timers),
// then a scene change asked for during the frame takes effect, then the scene is drawn (when a
// renderer is attached), then the deferred-release pool is drained. Input is delivered by the
// backend before the frame.
//
// A change of size (the window resized, a phone turned): the scale follows the new frame at once.
// The visible size follows it only for a running scene that takes it: the director sets the new
// visible size, calls the scene's Scene::visibleSizeChanged, and when the scene answers true
// (it re-ran its layout steps) posts kEventVisibleSizeChanged, so that the layers and dialogs
// inside it can re-run theirs. A scene that answers false (its sizes are fixed at creation, a
// mini-game in play) keeps the size it was built at, centred in the frame, and the mouse maps onto
// it; the next scene that takes its place is offered the new size when it starts running.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace qe {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TransitionScene;

enum class ResolutionPolicy {
    ExactFit,
    NoBorder,
    ShowAll,
    FixedHeight,  // the design height fills the frame; the width follows the aspect ratio
    FixedWidth,
};

class Director {
public:
    // Posted (no payload) after the running scene took a new visible size: getVisibleSize() and
    // getWinSize() already give it. Listeners re-run their layout steps only: content sizes,
    // layout, positions and touch zones computed from the width; no timers, sounds or stores.
    static constexpr const char* kEventVisibleSizeChanged = "director.visibleSizeChanged";

    static Director& getInstance();
    // Tears down every scene, timer, action and listener and starts afresh (tests, relaunches).
    static void reset();
    // The director when it exists and is not being torn down, else null (for destructors).
    static Director* instanceIfAlive();

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actionManager_; }
    EventDispatcher& getEventDispatcher() { return *dispatcher_; }

    // --- scenes ---------------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    // Pops the running scene and shows the one below through the transition `makeTransition` builds
    // for it, e.g. [](Scene* below) { return TransitionShrinkGrow::create(0.3f, below); }. A null
    // transition, or nothing below, pops plainly.
    void popScene(const std::function<TransitionScene*(Scene* below)>& makeTransition);
    template <typename T>
    void popSceneWithTransition(float duration) {
        popScene([duration](Scene* below) -> TransitionScene* { return T::create(duration, below); });
    }
    void popToRootScene();
    Scene* getRunningScene() const { return running_.get(); }
    // The scene that will be swapped in at the end of this frame, if any.
    Scene* getNextScene() const { return next_.get(); }
    std::size_t getSceneStackSize() const { return stack_.size(); }
    // Whether the scene being left should be cleaned up (false while pushing).
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }

    // --- frame ----------------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // The frame loop's on/off switch (off while the application is in the background).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Pause stops the scheduler's time (dt 0) but keeps drawing.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }

    // Runs one frame of `dt` seconds. `renderer` may be null (nothing drawn).
    void drawFrame(float dt, Renderer* renderer);
    std::uint64_t getTotalFrames() const { return totalFrames_; }
    // Seconds of game time run since the start (sum of frame dts).
    double getTotalTime() const { return totalTime_; }

    // --- sizes ----------------------------------------------------------------------------------
    // The drawing surface in pixels (see the size notes at the top).
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The whole scene's size in design points (with fixed height: height 1136, width by aspect).
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }
    // The visible size the frame gives a screen that takes it; differs from getVisibleSize() while
    // a running scene keeps the size it was built at.
    Size getFittedVisibleSize() const { return fittedVisibleSize_; }
    // Design points to pixels.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Pixels per point of the art (how big the pictures were drawn).
    void setContentScaleFactor(float factor) { contentScale_ = factor; }
    float getContentScaleFactor() const { return contentScale_; }
    // Frame pixels (origin top left) to design points (origin bottom left), and back.
    Vec2 convertFromFrame(Vec2 pixel) const;
    Vec2 convertToFrame(Vec2 point) const;

private:
    Director();
    ~Director();
    void setNextScene();
    // Scale and fitted sizes from the frame, design size and policy; then offers the fitted size
    // to the running scene.
    void updateResolution();
    // Gives the running scene the fitted visible size when it differs from the one in force and the
    // scene takes it; otherwise the size in force stays.
    void offerVisibleSize();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> dispatcher_;

    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    std::vector<RefPtr<Scene>> stack_;
    bool sendCleanupToScene_ = false;
    // A replace, push or pop was asked for and takes effect at the end of the frame's update.
    bool changePending_ = false;

    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool paused_ = false;
    bool displayStats_ = false;
    std::uint64_t totalFrames_ = 0;
    double totalTime_ = 0.0;

    Size frameSize_{640, 1136};
    Size designSize_{640, 1136};
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    // The sizes in force: the running scene's. The fitted ones follow the frame at once.
    Size winSize_{640, 1136};
    Size visibleSize_{640, 1136};
    Vec2 visibleOrigin_;
    Size fittedWinSize_{640, 1136};
    Size fittedVisibleSize_{640, 1136};
    Vec2 fittedVisibleOrigin_;
    bool offering_ = false;  // inside offerVisibleSize: a size set by the scene waits for the end
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float contentScale_ = 1.0f;
};

}  // namespace qe
