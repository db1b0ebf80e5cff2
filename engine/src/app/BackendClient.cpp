/*
 * Connects a platform backend to the engine. Frame, size and touch or key calls go to the Director
 * and its event dispatcher, while text input goes to the shared ImeDispatcher. Nothing is stored
 * here: each call fetches the shared object it needs.
 */
#include "engine/app/Application.h"
#include "engine/backend/Backend.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/ImeDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace qe {

double BackendClient::frameInterval() const { return Director::getInstance().getAnimationInterval(); }

bool BackendClient::wantsFrames() const { return Director::getInstance().isAnimating(); }

void BackendClient::runFrame(float dt, Renderer* renderer) { Director::getInstance().drawFrame(dt, renderer); }

// Draws the running scene without going through drawFrame, starting from the identity transform.
// With no running scene nothing is drawn.
void BackendClient::drawScreen(Renderer& renderer) {
    if (Scene* scene = Director::getInstance().getRunningScene())
        scene->visit(renderer, AffineTransform::identity(), false);
}

void BackendClient::frameSizeChanged(Size pixels) { Director::getInstance().setFrameSize(pixels); }

// Returns a snapshot by value, so it must be fetched again after the frame size changes.
FrameMapping BackendClient::frameMapping() const {
    const Director& director = Director::getInstance();
    return {director.getFrameSize(), director.getWinSize(), director.getScaleX(), director.getScaleY()};
}

Vec2 BackendClient::designPointFromFrame(Vec2 pixel) const { return Director::getInstance().convertFromFrame(pixel); }

void BackendClient::touchBegan(int id, Vec2 point) {
    Director::getInstance().getEventDispatcher().touchBegan(id, point);
}

void BackendClient::touchMoved(int id, Vec2 point) {
    Director::getInstance().getEventDispatcher().touchMoved(id, point);
}

void BackendClient::touchEnded(int id, Vec2 point) {
    Director::getInstance().getEventDispatcher().touchEnded(id, point);
}

void BackendClient::touchCancelled(int id, Vec2 point) {
    Director::getInstance().getEventDispatcher().touchCancelled(id, point);
}

void BackendClient::keyPressed(KeyCode code) { Director::getInstance().getEventDispatcher().keyPressed(code); }

void BackendClient::keyReleased(KeyCode code) { Director::getInstance().getEventDispatcher().keyReleased(code); }

void BackendClient::insertText(std::string_view utf8) { ImeDispatcher::shared().insertText(utf8); }

void BackendClient::deleteBackward() { ImeDispatcher::shared().deleteBackward(); }

void BackendClient::typeText(std::string_view utf8) { ImeDispatcher::shared().typeText(utf8); }

void BackendClient::typeDelete() { ImeDispatcher::shared().typeDelete(); }

// True for an attached text target and also for one merely standing by.
bool BackendClient::wantsText() const {
    const ImeDispatcher& ime = ImeDispatcher::shared();
    return ime.attached() != nullptr || ime.standingBy() != nullptr;
}

// Prefers the registered application, so its overrides receive the calls, and falls back to a
// plain client otherwise. The answer can change when an application is created or destroyed, so
// fetch it anew instead of keeping the reference.
BackendClient& BackendClient::current() {
    static BackendClient engine;
    if (Application* application = Application::getInstance()) return *application;
    return engine;
}

}  // namespace qe
