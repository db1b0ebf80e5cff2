#pragma once

// A room's buttons that lead somewhere, and the record and sound buttons beside them: the way to
// the other rooms (a white fade), to the store (a horizontal wipe), to the four dialogs opened
// over the room (z-order 42), the screen recording, the sound toggle; and the reload of the room
// on "R%d.refreshRoom". It also keeps the dialog-open flag: set when a dialog opens, cleared by
// the room when the dialog says it has closed ("R%d.start_TalkingAgain").
//
// Other screens are opened through the toolkit by their layout file names; a screen that cannot be
// built leaves the room as it is (one log line) and listening again.

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace qe {
class Scene;
namespace ui {
class Button;
}
}  // namespace qe

class ListeningLoop;
class PetMood;
class RoomActivity;
class RoomHud;

class RoomNavigation {
public:
    struct Options {
        int number = 1;                       // the room's own number
        bool gameButton = false;              // the mini-game menu ("goGame"): the living room only
        bool recordNeedsNewerSystem = false;  // goRecord asks TolUtils::isLollipopAndAbove itself
        float fadeToLivingRoom = 0.5f;        // seconds of the white fade into room 1
    };

    static constexpr int kZDialog = 42;
    static constexpr float kRoomFadeSeconds = 0.5f;
    static constexpr float kStoreTransitionSeconds = 0.3f;
    static constexpr float kRefreshDelay = 0.3f;
    static constexpr float kBlinkPause = 0.4f;  // record button while recording
    static constexpr int kBlinkTag = 4101;

    // The layout file of room `number` ("Room2.csb").
    static std::string roomLayoutFile(int number);

    // Every reference must outlive the part (they are the room and its other parts).
    RoomNavigation(qe::Scene& room, const Options& options, RoomHud& hud, ListeningLoop& listening, PetMood& mood,
                   RoomActivity& activity);
    RoomNavigation(const RoomNavigation&) = delete;
    RoomNavigation& operator=(const RoomNavigation&) = delete;

    // The operation of a handler name of the room's layout; empty for a name it does not know.
    qe::ui::Widget::ClickCallback handlerFor(std::string_view name);
    void lookUpNodes(std::string_view layoutFile);
    // Entering: below Android 5 the record button hides.
    void prepareOnEnter();

    void goRoom1(qe::Ref* sender);
    void goRoom2(qe::Ref* sender);
    void goRoom3(qe::Ref* sender);
    void goRoom4(qe::Ref* sender);
    void goStore(qe::Ref* sender);
    void goInfor(qe::Ref* sender);
    void goDaily(qe::Ref* sender);
    void goEvent(qe::Ref* sender);
    void goGame(qe::Ref* sender);
    void goRecord(qe::Ref* sender);
    void onSound(qe::Ref* sender);

    // "R%d.refreshRoom": the room in front (KyLib::roomID) is built again 0.3 s later.
    void onRefreshRoom();
    void delayRefreshRoom(float dt);
    // The recording events: the record button blinks; after a dismissed recording it takes
    // goRecord again.
    void onRecordingBlink();
    void onRecordingDismissed();

    bool isDialogOpen() const { return dialogOpen_; }
    // The dialog over the room has closed.
    void dialogClosed() { dialogOpen_ = false; }
    qe::ui::Button* recordButton() const { return btRecord_; }

private:
    void goRoom(int number);
    // The white fade into room `number`; false (logged) when its layout cannot be built.
    bool replaceWithRoom(int number, float fadeSeconds);
    // Stops listening, the need sounds' pending plays are refreshed, the dialog flag is set and the
    // dialog's layout is added over the room. Nothing (one log line) when the layout is missing.
    void openDialog(std::string_view handler, std::string_view file);

    qe::Scene& room_;
    Options options_;
    RoomHud& hud_;
    ListeningLoop& listening_;
    PetMood& mood_;
    RoomActivity& activity_;
    qe::ui::Button* btRecord_ = nullptr;
    bool dialogOpen_ = false;
};
