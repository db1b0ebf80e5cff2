#pragma once

// What the engine needs from a platform: something that runs frames, hands over the player's
// input and tells the application when it goes to the background and comes back.
//
// A backend talks to the application only, through BackendClient: it asks how long a frame is and
// whether frames are wanted, hands it each frame, the input and the drawing surface's size, and
// asks it how window pixels map to design points. It never reaches into the scenes itself.
//
// Input given to a backend is queued and delivered at the start of the next frame, in the order it
// was given, before the frame's scheduler update. Points are design points, origin bottom left.

#include <string_view>

#include "engine/core/Types.h"
#include "engine/event/Event.h"

namespace qe {

class Application;
class Renderer;

// How design points land on the drawing surface: the surface in pixels, the scene's size in design
// points (drawn centred in the surface) and the pixels per design point.
struct FrameMapping {
    Size frame{640, 1136};
    Size win{640, 1136};
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

// The application's side of the seam. Application derives from it; the engine's answers (in
// engine/src/app) pass everything on to its director, event dispatcher and text-field dispatcher.
class BackendClient {
public:
    virtual ~BackendClient() = default;

    // --- frames ---------------------------------------------------------------------------------
    // Seconds of game time per frame, as the game set it (the backend checks that it is usable).
    virtual double frameInterval() const;
    // False while the frame loop is stopped (the application is in the background).
    virtual bool wantsFrames() const;
    // Runs one frame of `dt` seconds; drawn into `renderer` unless it is null.
    virtual void runFrame(float dt, Renderer* renderer);
    // Draws what is on screen now, without running a frame (screenshots).
    virtual void drawScreen(Renderer& renderer);

    // --- sizes ----------------------------------------------------------------------------------
    // The drawing surface is now `pixels` (the window opened or was resized).
    virtual void frameSizeChanged(Size pixels);
    virtual FrameMapping frameMapping() const;
    // Surface pixels (origin top left) to design points (origin bottom left).
    virtual Vec2 designPointFromFrame(Vec2 pixel) const;

    // --- input ----------------------------------------------------------------------------------
    virtual void touchBegan(int id, Vec2 point);
    virtual void touchMoved(int id, Vec2 point);
    virtual void touchEnded(int id, Vec2 point);
    virtual void touchCancelled(int id, Vec2 point);
    virtual void keyPressed(KeyCode code);
    virtual void keyReleased(KeyCode code);
    // One typed character for the text field that has the keyboard, and the delete key.
    virtual void insertText(std::string_view utf8);
    virtual void deleteBackward();
    // The same from a computer's keyboard, which is always there: when no field has the keyboard,
    // the field standing by for typing takes it first (ImeDispatcher::standBy).
    virtual void typeText(std::string_view utf8);
    virtual void typeDelete();
    // Whether a text field has the keyboard now (a phone would show its keyboard) or stands by
    // for typing.
    virtual bool wantsText() const;

    // The application alive now, else the engine's own answers (a backend used without one).
    static BackendClient& current();
};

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
