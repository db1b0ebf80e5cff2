/*
 * Turns presses on a room's buttons into scene changes, dialogs, recording and sound switching.
 * handlerFor binds a name from the layout to a method; the room buttons then meet in goRoom and
 * the dialog buttons in openDialog. goRoom, goStore and openDialog stop the listening loop before
 * they build the new screen, and start it again when the build fails. lookUpNodes has to run
 * before the record button can be hidden or made to blink, since its pointer is null until then.
 */
#include "rooms/RoomNavigation.h"

#include <array>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transitions.h"
#include "engine/ui/Button.h"
#include "host/KyRecordHelper.h"
#include "host/TolUtils.h"
#include "pet/PetMood.h"
#include "rooms/ListeningLoop.h"
#include "rooms/RoomActivity.h"
#include "rooms/RoomHud.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "toolkit/ButtonSound.h"
#include "toolkit/Handlers.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

constexpr char kCameraLitPicture[] = "Pet2_Button_btCamera1.png";
constexpr char kCameraDimPicture[] = "Pet2_Button_btCamera2.png";
constexpr char kStoreLayout[] = "StoreVC.csb";
constexpr std::array<const char*, 2> kStoreAtlases = {"Store_FoodVC.plist", "Store_ClothesVC.plist"};
constexpr char kRefreshKey[] = "delayRefreshRoom";

// Names as the layouts spell them. A new button needs an entry here besides its method, and the
// array size raised with it.
constexpr std::array<toolkit::HandlerEntry<RoomNavigation>, 11> kHandlers{{
    {"goRoom1", &RoomNavigation::goRoom1},
    {"goRoom2", &RoomNavigation::goRoom2},
    {"goRoom3", &RoomNavigation::goRoom3},
    {"goRoom4", &RoomNavigation::goRoom4},
    {"goStore", &RoomNavigation::goStore},
    {"goInfor", &RoomNavigation::goInfor},
    {"goDaily", &RoomNavigation::goDaily},
    {"goEvent", &RoomNavigation::goEvent},
    {"goGame", &RoomNavigation::goGame},
    {"goRecord", &RoomNavigation::goRecord},
    {"onSound", &RoomNavigation::onSound},
}};

DataManager& data() { return *DataManager::getInstance(); }

}  // namespace

RoomNavigation::RoomNavigation(qe::Scene& room, const Options& options, RoomHud& hud, ListeningLoop& listening,
                               PetMood& mood, RoomActivity& activity)
    : room_(room), options_(options), hud_(hud), listening_(listening), mood_(mood), activity_(activity) {}

std::string RoomNavigation::roomLayoutFile(int number) {
    // Sixteen bytes hold "Room", ".csb", the ending zero and a number of up to seven characters;
    // room 3 gives "Room3.csb". snprintf would cut a longer result short rather than write past
    // the buffer.
    char file[16];
    std::snprintf(file, sizeof file, "Room%d.csb", number);
    return file;
}

qe::ui::Widget::ClickCallback RoomNavigation::handlerFor(std::string_view name) {
    // The name is in the table for every room, so the option is tested first; without it the
    // button gets an empty callback.
    if (name == "goGame" && !options_.gameButton) return {};
    return toolkit::bindHandler(this, kHandlers, name);
}

void RoomNavigation::lookUpNodes(std::string_view layoutFile) {
    btRecord_ = toolkit::lookUp<qe::ui::Button>(&room_, "bt_record", layoutFile);
}

void RoomNavigation::prepareOnEnter() {
    if (btRecord_ && !TolUtils::isLollipopAndAbove()) btRecord_->setVisible(false);
}

void RoomNavigation::goRoom1(qe::Ref*) { goRoom(1); }
void RoomNavigation::goRoom2(qe::Ref*) { goRoom(2); }
void RoomNavigation::goRoom3(qe::Ref*) { goRoom(3); }
void RoomNavigation::goRoom4(qe::Ref*) { goRoom(4); }

void RoomNavigation::goRoom(int number) {
    // The button of the room already in front changes no scene: the activity may react first, and
    // the HUD is called only when it answers false.
    if (number == options_.number) {
        toolkit::playButtonSound();
        if (!activity_.onOwnRoomButton()) hud_.hienLabelPer();
        return;
    }
    activity_.beforeLeavingForRoom();
    listening_.stopKyChatling();
    toolkit::playButtonSound();
    const float fade = number == 1 ? options_.fadeToLivingRoom : kRoomFadeSeconds;
    // The room stays when the other cannot be built; it listens again.
    if (!replaceWithRoom(number, fade)) listening_.startKyChatling();
}

bool RoomNavigation::replaceWithRoom(int number, float fadeSeconds) {
    const std::string file = roomLayoutFile(number);
    // The next scene is built before the director is asked to switch, so a failed build leaves the
    // running scene in place and false tells the caller to resume listening.
    qe::Scene* next = toolkit::createScene(file);
    if (!next) {
        qe::logWarning("room %d: \"%s\" could not be built; the room stays", options_.number, file.c_str());
        return false;
    }
    qe::Director::getInstance().replaceScene(qe::TransitionFade::create(fadeSeconds, next, qe::Color3B::WHITE));
    return true;
}

void RoomNavigation::goStore(qe::Ref*) {
    // Tested before anything is stopped, so this return has no listening to start again, unlike
    // the failed build further down.
    if (!qe::FileUtils::getInstance().isFileExist(kStoreLayout)) {
        qe::logInfo("room %d: goStore: the store (\"%s\") is not in this build yet; the room stays", options_.number,
                    kStoreLayout);
        return;
    }
    listening_.stopKyChatling();
    toolkit::playButtonSound();
    // The frames go into the shared cache before the layout is built, so they can already be found
    // by name while its nodes are made.
    for (const char* atlas : kStoreAtlases) qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    qe::Scene* store = toolkit::createScene(kStoreLayout);
    if (!store) {
        qe::logWarning("room %d: \"%s\" could not be built; the room stays", options_.number, kStoreLayout);
        listening_.startKyChatling();
        return;
    }
    qe::Director::getInstance().replaceScene(qe::TransitionProgressHorizontal::create(kStoreTransitionSeconds, store));
}

void RoomNavigation::goInfor(qe::Ref*) { openDialog("goInfor", "InforVC.csb"); }
void RoomNavigation::goDaily(qe::Ref*) { openDialog("goDaily", "DailyVC.csb"); }
void RoomNavigation::goEvent(qe::Ref*) { openDialog("goEvent", "EventVC.csb"); }
void RoomNavigation::goGame(qe::Ref*) { openDialog("goGame", "GameMiniVC.csb"); }

void RoomNavigation::openDialog(std::string_view handler, std::string_view file) {
    if (!activity_.mayOpenDialog()) return;
    if (!qe::FileUtils::getInstance().isFileExist(file)) {
        // A string_view need not end in a zero, so each is printed with its length, which %.*s
        // takes as an int.
        qe::logInfo("room %d: %.*s: \"%.*s\" is not in this build yet; nothing opens", options_.number,
                    static_cast<int>(handler.size()), handler.data(), static_cast<int>(file.size()), file.data());
        return;
    }
    activity_.stopSounds();
    listening_.stopKyChatling();
    mood_.updateStatusPetDelay(0.0f);
    toolkit::playButtonSound();
    // Set before the layout is built, so code that runs during the build already finds
    // isDialogOpen true; the failure branch has to take it back.
    dialogOpen_ = true;
    if (handler == "goDaily") hud_.hideDailyStar();
    qe::Node* dialog = toolkit::createNode(file);
    if (!dialog) {
        // Nothing will ever close it: the room goes on as if no dialog had been asked for.
        qe::logWarning("room %d: \"%.*s\" could not be built; no dialog opens", options_.number,
                       static_cast<int>(file.size()), file.data());
        dialogOpen_ = false;
        listening_.startKyChatling();
        return;
    }
    room_.addChild(dialog, kZDialog);
}

void RoomNavigation::goRecord(qe::Ref*) {
    // Where the option is set, a press on an older system ends here without a sound.
    if (options_.recordNeedsNewerSystem && !TolUtils::isLollipopAndAbove()) return;
    toolkit::playButtonSound();
    KyRecordHelper::startRecord();
}

void RoomNavigation::onSound(qe::Ref*) {
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    if (data().getBoolWithKey(keys::kSoundMute)) {
        data().setBoolWithKey(keys::kSoundMute, false);
        // The volumes go up before the button sound, which would otherwise play at zero volume;
        // the muting branch plays none.
        audio.setEffectsVolume(1.0f);
        audio.setBackgroundMusicVolume(1.0f);
        toolkit::playButtonSound();
        hud_.setSoundPicture(false);
        listening_.startKyChatling();
    } else {
        data().setBoolWithKey(keys::kSoundMute, true);
        audio.setEffectsVolume(0.0f);
        audio.setBackgroundMusicVolume(0.0f);
        hud_.setSoundPicture(true);
        listening_.stopKyChatling();
    }
}

void RoomNavigation::onRefreshRoom() {
    // The room number is read when the timer fires, not here, so a change of KyLib::roomID within
    // the 0.3 s decides which room is built.
    room_.scheduleOnce([this](float dt) { delayRefreshRoom(dt); }, kRefreshDelay, kRefreshKey);
}

void RoomNavigation::delayRefreshRoom(float) {
    // The room in front, as the host and the application know it.
    const std::string file = roomLayoutFile(KyLib::roomID);
    qe::Scene* fresh = toolkit::createScene(file);
    if (!fresh) {
        qe::logWarning("room %d: \"%s\" could not be built; the room is not refreshed", options_.number, file.c_str());
        return;
    }
    qe::Director::getInstance().replaceScene(fresh);
}

void RoomNavigation::onRecordingBlink() {
    if (!btRecord_) return;
    // Without this a repeated event would add a second endless action to the button, and the two
    // could change its picture out of step.
    btRecord_->stopAllActionsByTag(kBlinkTag);
    qe::ui::Button* button = btRecord_;
    // One round lasts 0.8 s: wait 0.4 s, lit picture, wait 0.4 s, dim picture. The first change
    // comes 0.4 s after the event.
    qe::Action* blink = qe::RepeatForever::create(
        qe::Sequence::create(qe::DelayTime::create(kBlinkPause),
                             qe::CallFunc::create([button] { button->loadTextureNormal(kCameraLitPicture); }),
                             qe::DelayTime::create(kBlinkPause),
                             qe::CallFunc::create([button] { button->loadTextureNormal(kCameraDimPicture); })));
    blink->setTag(kBlinkTag);
    btRecord_->runAction(blink);
}

void RoomNavigation::onRecordingDismissed() {
    if (btRecord_) btRecord_->addClickEventListener([this](qe::Ref* sender) { goRecord(sender); });
}
