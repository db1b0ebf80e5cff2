#pragma once

// A room's own activity (the kitchen's eating, the bathroom's toilet and bath, the bedroom's lamp
// and sleep): a part that the room owns and hands to the frame (RoomBase::setActivity). The frame
// asks it the few questions below at the moments they matter; every answer has a neutral default,
// so an activity says only what sets its room apart. A room without an activity of its own (the
// living room) gets the defaults.

#include <string_view>

#include "engine/ui/Widget.h"

class RoomActivity {
public:
    virtual ~RoomActivity() = default;

    // The activity's own handlers of the room's layout ("goTam", "goSleep"); empty for a name it
    // lacks.
    virtual qe::ui::Widget::ClickCallback handlerFor(std::string_view name) {
        (void)name;
        return {};
    }
    // The room is entered (also when it comes back from a scene pushed over it), before the frame's
    // own set-up.
    virtual void onEnter() {}
    // After the frame's set-up of an entering (not when the room comes back under a dialog).
    virtual void onRoomEntered() {}
    // The room's exit transition has started.
    virtual void onLeave() {}
    // A touch began on the room (`onCheek`: in a slap zone): true when the activity has answered it
    // itself, and the frame's slaps and leg touch leave it alone (the sleeping pet's own reaction).
    virtual bool takesPetTouch(bool onCheek) {
        (void)onCheek;
        return false;
    }
    // Touches on the pet are ignored meanwhile (eating, the toilet, a sleep animation).
    virtual bool isPetBusy() const { return false; }
    // Whether the host may listen now (not in the bath, not while the pet sleeps).
    virtual bool canListen() const { return true; }
    // Stops the activity's own sounds (before a slap, a tickle's end and a dialog).
    virtual void stopSounds() {}
    // Whether a dialog may open now (not while the bath is open).
    virtual bool mayOpenDialog() const { return true; }
    // Before the room is left for another room (the bath closes, the pet wakes).
    virtual void beforeLeavingForRoom() {}
    // The current room's own button was pressed: true when the activity handled it (the open bath
    // closes), false to show the labels as every room does.
    virtual bool onOwnRoomButton() { return false; }
};
