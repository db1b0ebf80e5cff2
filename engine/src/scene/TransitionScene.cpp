#include "engine/scene/TransitionScene.h"

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace qe {

bool TransitionScene::initWithDuration(float duration, Scene* in) {
    if (!in || !Scene::init()) return false;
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
    // Touches are off while the scenes move; the frame that ends the transition turns them back on.
    Director::getInstance().getEventDispatcher().setEnabled(false);
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance().getEventDispatcher().setEnabled(true);
    if (out_) out_->onExit();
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
    // The swap waits for the next frame so that it never happens in the middle of an action step.
    RefPtr<TransitionScene> self(this);
    Director::getInstance().getScheduler().performInNextFrame([self] {
        Director& director = Director::getInstance();
        if (director.getRunningScene() != self.get()) return;
        // Whether the out scene is cleaned up was decided when the transition was swapped in: a
        // pushed scene stays on the stack, alive.
        self->cleanupOut_ = director.isSendCleanupToScene();
        director.replaceScene(self->in_.get());
    });
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) {
    Scene* first = inSceneOnTop_ ? out_.get() : in_.get();
    Scene* second = inSceneOnTop_ ? in_.get() : out_.get();
    if (first) first->visit(renderer, parentTransform, parentDirty);
    if (second) second->visit(renderer, parentTransform, parentDirty);
    Scene::visit(renderer, parentTransform, parentDirty);
}

}  // namespace qe
