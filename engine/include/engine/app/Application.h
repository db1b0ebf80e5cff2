#pragma once

// The application delegate: what the program does once the engine is up, when the system sends it
// to the background and when it brings it back. A backend makes the application object (see
// ApplicationFactory.h) and calls these three on the main thread, in the order the system gives.
// It is also what the backend hands frames, input and sizes to (BackendClient, engine/backend/
// Backend.h); an application may override those to see them first.

#include "engine/backend/Backend.h"

namespace qe {

class Application : public BackendClient {
public:
    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application object alive now, or null. There is at most one at a time.
    static Application* getInstance();

    // The launch sequence: configure the director, set up the game and run its first scene.
    // Returns false when the application cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    // The system is about to stop the frame loop (another app came to the front, the screen went
    // off). Save now: the process may be killed without another word.
    virtual void applicationDidEnterBackground() = 0;
    // The application is about to come back to the front after applicationDidEnterBackground.
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace qe
