#pragma once

// What the engine needs from a platform: something that runs frames, hands over the player's
// input and tells the application when it goes to the background and comes back.
//
// Input given to a backend is queued and delivered at the start of the next frame, in the order it
// was given, before the frame's scheduler update. Points are design points, origin bottom left.

#include <string_view>

#include "engine/core/Types.h"
#include "engine/event/Event.h"

namespace qe {

class Application;

class Backend {
public:
    virtual ~Backend() = default;

    // Calls the application's launch sequence. False when it refused to start.
    virtual bool launch(Application& application) = 0;
    // Delivers the queued input, then runs one frame of the director at its animation interval.
    virtual void runFrame() = 0;

    // --- input ----------------------------------------------------------------------------------
    virtual void touchDown(int id, Vec2 point) = 0;
    virtual void touchMove(int id, Vec2 point) = 0;
    virtual void touchUp(int id, Vec2 point) = 0;
    virtual void touchCancel(int id, Vec2 point) = 0;
    virtual void keyPress(KeyCode code) = 0;
    virtual void keyRelease(KeyCode code) = 0;
    // For the text field attached to the ImeDispatcher: one typed character, and the delete key.
    virtual void insertText(std::string_view utf8) = 0;
    virtual void deleteBackward() = 0;

    // --- life cycle -----------------------------------------------------------------------------
    // The system takes the application away (frames stop) and gives it back.
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual bool isInBackground() const = 0;
};

}  // namespace qe
