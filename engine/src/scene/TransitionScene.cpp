#include "engine/scene/TransitionScene.h"

#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace qe {

bool TransitionScene::initWithDuration(float duration, Scene* in) {
    if (!in || !Scene::init()) return false;
    if (in == Director::getInstance().getRunningScene()) {
        logError("transition: the scene to show is already running");
        return false;
    }
    duration_ = duration;
    in_ = in;
    out_ = Director::getInstance().getRunningScene();
    if (!out_) {
        // Nothing to leave: an empty scene stands in so that the subclasses need no special case.
        out_ = Scene::create();
        out_->onEnter();
    }
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Whether the out scene is cleaned up is decided by the change that swapped this transition
    // in: a push keeps it on the stack, a replace or a pop ends it.
    cleanupOut_ = Director::getInstance().isSendCleanupToScene();
    // Touches are off while the scenes move; the frame that ends the transition turns them back on.
    Director::getInstance().getEventDispatcher().setEnabled(false);
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance().getEventDispatcher().setEnabled(true);
    // Hidden only while the transition drew it: a pushed-over scene must show when it comes back.
    if (out_) {
        out_->setVisible(true);
        out_->onExit();
    }
    in_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (out_ && cleanupOut_) out_->cleanup();
}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    in_->setVisible(true);
    in_->setPosition(0, 0);
    in_->setScale(1.0f);
    in_->setRotation(0.0f);
    if (out_) {
        out_->setVisible(false);
        out_->setPosition(0, 0);
        out_->setScale(1.0f);
        out_->setRotation(0.0f);
    }
    // The director makes the swap at its safe point, after this frame's scheduler update, so the
    // in scene takes over in the frame in which the transition ended.
    Director& director = Director::getInstance();
    if (director.getRunningScene() != this) return;
    director.replaceScene(in_.get());
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    Scene* first = inSceneOnTop_ ? out_.get() : in_.get();
    Scene* second = inSceneOnTop_ ? in_.get() : out_.get();
    if (first) first->visit(renderer, parentTransform, parentDirty);
    if (second) second->visit(renderer, parentTransform, parentDirty);
    Scene::visit(renderer, parentTransform, parentDirty);
}

}  // namespace qe
