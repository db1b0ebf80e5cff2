/*
 * Starts the engine on an empty scene and returns true to report a successful launch; going to the
 * background stops the animation and coming back to the foreground starts it again.
 */
#include "tools/sim/EmptyApplication.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace quillo::sim {

bool EmptyApplication::applicationDidFinishLaunching() {
    qe::Director& director = qe::Director::getInstance();
    director.setDesignResolutionSize(640, 1136, qe::ResolutionPolicy::FixedHeight);
    director.setAnimationInterval(1.0 / 120.0);
    director.runWithScene(qe::Scene::create());
    return true;
}

void EmptyApplication::applicationDidEnterBackground() { qe::Director::getInstance().stopAnimation(); }

void EmptyApplication::applicationWillEnterForeground() { qe::Director::getInstance().startAnimation(); }

}  // namespace quillo::sim
