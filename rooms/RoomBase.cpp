#include "rooms/RoomBase.h"

#include <cmath>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/anim/GAFObject.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transitions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Text.h"
#include "host/GAHelper.h"
#include "host/KyRecordHelper.h"
#include "host/KyTalkingHelper.h"
#include "host/TolUtils.h"
#include "pet/PetAnimation.h"
#include "pet/PetPerCent.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/KySoundManager.h"
#include "state/PayManager.h"
#include "toolkit/ButtonSound.h"
#include "toolkit/Screens.h"

namespace {

constexpr char kSlapSound[] = "eff_touch_tat.mp3";
constexpr char kLegSound[] = "eff_touch_leg.mp3";
constexpr char kTouchSprite[] = "sp_Pet.png";
constexpr char kBarPicture[] = "Pet2_Button_Percent.png";
constexpr char kRingPicture[] = "Pet2_Button_Level_2.png";
constexpr char kSoundOnPicture[] = "Pet2_Button_Sound1.png";
constexpr char kSoundOffPicture[] = "Pet2_Button_Sound2.png";
constexpr char kCameraLitPicture[] = "Pet2_Button_btCamera1.png";
constexpr char kCameraDimPicture[] = "Pet2_Button_btCamera2.png";
constexpr char kStoreLayout[] = "StoreVC.csb";
constexpr std::array<const char*, 2> kStoreAtlases = {"Store_FoodVC.plist", "Store_ClothesVC.plist"};

// Timer keys on the room (the operations' names).
constexpr char kLabelFadeKey[] = "anLabelPer";
constexpr char kTickleKey[] = "updateTouchPet";
constexpr char kTouchEnableKey[] = "touchEnable";
constexpr char kMoveEnableKey[] = "moveEnable";
constexpr char kListenKey[] = "startKyChatling";
constexpr char kListenAnimationKey[] = "delayLangTaiNghe";
constexpr char kRefreshKey[] = "delayRefreshRoom";
constexpr char kReactionEndKey[] = "touchAniPetEnd";

// The daily star shows while fewer missions are claimed than done, and never after the fifth.
constexpr int kDailyClaimsMax = 5;
constexpr int kEventCells = 4;

DataManager& data() { return *DataManager::getInstance(); }
bool soundMuted() { return data().getBoolWithKey(keys::kSoundMute); }

std::string numbered(const char* stem, int n) { return std::string(stem) + std::to_string(n); }

std::string percentText(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(value));
    return text;
}

}  // namespace

const std::array<toolkit::HandlerEntry<RoomBase>, 11> RoomBase::kHandlers = {{
    {"goRoom1", &RoomBase::goRoom1},
    {"goRoom2", &RoomBase::goRoom2},
    {"goRoom3", &RoomBase::goRoom3},
    {"goRoom4", &RoomBase::goRoom4},
    {"goStore", &RoomBase::goStore},
    {"goInfor", &RoomBase::goInfor},
    {"goDaily", &RoomBase::goDaily},
    {"goEvent", &RoomBase::goEvent},
    {"goGame", &RoomBase::goGame},
    {"goRecord", &RoomBase::goRecord},
    {"onSound", &RoomBase::onSound},
}};

RoomBase::RoomBase(const RoomDefinition& definition)
    : definition_(definition), shown_(*this), mood_(*this, *this, definition.number) {}

RoomBase::~RoomBase() = default;

float RoomBase::coinFontSize(int coins) {
    if (coins > 999999) return 19.0f;
    if (coins >= 100000) return 22.0f;
    if (coins >= 1000 && coins <= 9999) return 22.0f;
    return 28.0f;  // below 1000, and 10 000 to 99 999
}

float RoomBase::levelFontSize(int level) {
    if (level >= 100) return 35.0f;
    if (level >= 10) return 45.0f;
    return 0.0f;
}

std::string RoomBase::roomLayoutFile(int number) {
    char file[16];
    std::snprintf(file, sizeof file, "Room%d.csb", number);
    return file;
}

void RoomBase::playButtonSound() { toolkit::playButtonSound(); }

// --- layout ----------------------------------------------------------------------------------------

qe::ui::Widget::ClickCallback RoomBase::onLocateClickCallback(const std::string& callbackName) {
    // The mini-game menu belongs to the living room only.
    if (callbackName != "goGame" || definition_.gameButton)
        if (qe::ui::Widget::ClickCallback frame = toolkit::bindHandler(this, kHandlers, callbackName)) return frame;
    if (qe::ui::Widget::ClickCallback own = roomHandler(callbackName)) return own;
    qe::logError("layout \"%s\": room %d has no handler \"%s\"", definition_.layoutFile.data(), definition_.number,
                 callbackName.c_str());
    return {};
}

qe::ui::Widget::ClickCallback RoomBase::roomHandler(std::string_view) { return {}; }

void RoomBase::didLoadFromCSB() {
    ++didLoadCount_;
    GAHelper::report(definition_.screenName, "", "");

    qe::EventDispatcher& dispatcher = qe::Director::getInstance().getEventDispatcher();
    qe::EventListenerTouchOneByOne* touches = qe::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](qe::Touch* touch, qe::Event* event) { return onTouchBegan(touch, event); };
    touches->onTouchMoved = [this](qe::Touch* touch, qe::Event* event) { onTouchMoved(touch, event); };
    touches->onTouchEnded = [](qe::Touch*, qe::Event*) {};
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);

    addRoomListener("event.videorecordingstarted", &RoomBase::onRecordingBlink);
    addRoomListener("event.videorecordingstopped", &RoomBase::onRecordingBlink);
    addRoomListener("event.videorecordingshowed", nullptr);
    addRoomListener("event.videorecordingdismissed", &RoomBase::onRecordingDismissed);

    lookUpNodes();

    refreshPetName();
}

void RoomBase::refreshPetName() {
    if (auto* name = dynamic_cast<qe::ui::Text*>(toolkit::findDescendant(this, "lbName")))
        name->setString(data().getStringWithKey(keys::kNamePet));
}

void RoomBase::addRoomListener(const std::string& name, void (RoomBase::*handler)()) {
    // Listeners of the scene graph: paused while the room is not running, gone with it.
    qe::EventListenerCustom* listener = qe::EventListenerCustom::create(name, [this, handler](qe::EventCustom*) {
        if (handler) (this->*handler)();
    });
    qe::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void RoomBase::lookUpNodes() {
    for (int i = 0; i < kRoomCount; ++i) {
        const int n = i + 1;
        labels_[i] = lookUpNode<qe::ui::Text>(numbered("label_R", n));
        roomButtons_[i] = lookUpNode<qe::ui::Button>(numbered("bt_room", n));
        icons_[i] = lookUpNode<qe::ui::ImageView>(numbered("spR", n));
    }
    btNgu_ = lookUpNode<qe::ui::Button>("btNgu");
    btThuc_ = lookUpNode<qe::ui::Button>("btThuc");
    btTam_ = lookUpNode<qe::ui::Button>("btTam");
    btRecord_ = lookUpNode<qe::ui::Button>("bt_record");
    btStore_ = lookUpNode<qe::ui::Button>("bt_store");
    coinLB_ = toolkit::lookUp<qe::ui::Text>(btStore_, "coinLB", definition_.layoutFile);
    levelBadge_ = lookUpNode<qe::ui::ImageView>("splevel_BG");
    labelLevel_ = toolkit::lookUp<qe::ui::Text>(levelBadge_, "label_Level", definition_.layoutFile);
    btSound_ = toolkit::lookUp<qe::ui::Button>(levelBadge_, "btSound", definition_.layoutFile);
    dailyStar_ = toolkit::lookUp<qe::ui::ImageView>(levelBadge_, "daily_star", definition_.layoutFile);
    btEvent_ = lookUpNode<qe::ui::Button>("btEvent");
    eventStar_ = toolkit::lookUp<qe::ui::ImageView>(btEvent_, "event_star", definition_.layoutFile);
    background_ = lookUpNode<qe::Sprite>("BG");
}

// --- life cycle ------------------------------------------------------------------------------------

void RoomBase::onEnter() {
    qe::Scene::onEnter();
    if (definition_.clearsCancelPush) KyLib::isCancelPush = false;
    setContentSize(KyLib::getSizeScreen());
    qe::ui::Helper::doLayout(this);

    setCoinLB();
    KyLib::roomID = definition_.number;
    KyLib::numCall_Clothes_ID = 1;
    updateDailyEvent();
    qe::AudioEngine::getInstance().stopBackgroundMusic();

    // Back from a scene pushed over the room: everything is still set up.
    if (dialogOpen_) return;

    if (btRecord_ && !TolUtils::isLollipopAndAbove()) btRecord_->setVisible(false);
    for (qe::ui::Text* label : labels_)
        if (label) label->setTextColor(qe::Color4B(definition_.labelColour, 255));
    addProgreesView();
    setZoderForStudio();

    resetBoolIsStatusPet();
    setStatusOfPet(0.0f);
    mood_.scheduleStatusOfPet();
    setLevelForPet();
    scheduleLabelFade();

    createTouchZones();
    touchEnabled_ = true;
    onRoomEntered();
}

void RoomBase::onEnterTransitionDidFinish() {
    qe::Scene::onEnterTransitionDidFinish();
    if (dialogOpen_) return;
    registerRoomEvents();
    const bool muted = soundMuted();
    setSoundPicture(muted);
    if (!muted) startKyChatling();
}

void RoomBase::registerRoomEvents() {
    // Once per room: a room entered again (back from a pushed scene) keeps its listeners.
    if (roomEventsRegistered_) return;
    roomEventsRegistered_ = true;
    char name[40];
    std::snprintf(name, sizeof name, "R%d.start_AniListen", definition_.number);
    addRoomListener(name, &RoomBase::onStartAniListen);
    std::snprintf(name, sizeof name, "R%d.start_TalkingAgain", definition_.number);
    addRoomListener(name, &RoomBase::onStartTalkingAgain);
    std::snprintf(name, sizeof name, "R%d.refreshRoom", definition_.number);
    addRoomListener(name, &RoomBase::onRefreshRoom);
}

void RoomBase::onExitTransitionDidStart() {
    qe::Scene::onExitTransitionDidStart();
    if (definition_.stopsListeningOnLeave) stopKyChatling();
    unscheduleAllCallbacks();
    KySoundManager::getInstance()->stopAllKySound();
    if (definition_.clearsFirstRunMarker && data().getBoolWithKey(keys::kIsRoom1))
        data().setBoolWithKey(keys::kIsRoom1, false);
}

void RoomBase::onExit() {
    qe::Scene::onExit();
    if (!dialogOpen_) shown_.clear();
}

// --- heads-up display ------------------------------------------------------------------------------

void RoomBase::addProgreesView() {
    const qe::Size screen = KyLib::getSizeScreen();
    if (background_ && background_->getContentSize().width > 0)
        background_->setScaleX(screen.width / background_->getContentSize().width);
    // Made once per room: a room entered again keeps the ones it has.
    if (ring_) return;
    for (int i = 0; i < kRoomCount; ++i) {
        qe::ProgressTimer* bar = qe::ProgressTimer::create(qe::Sprite::createWithSpriteFrameName(kBarPicture));
        bar->setType(qe::ProgressTimer::Type::Bar);
        bar->setMidpoint({0.5f, 0.0f});
        bar->setBarChangeRate({0.0f, 1.0f});  // fills upwards
        bar->setPercentage(0.0f);
        if (roomButtons_[i]) bar->setPosition(roomButtons_[i]->getPosition());
        bar->setScale(kBarScale);
        bar->setColor(kBarColour);
        addChild(bar, kZBars);
        bars_[i] = bar;
    }
    ring_ = qe::ProgressTimer::create(qe::Sprite::createWithSpriteFrameName(kRingPicture));
    ring_->setType(qe::ProgressTimer::Type::Radial);
    ring_->setMidpoint({0.5f, 0.5f});
    ring_->setPercentage(0.0f);
    if (levelBadge_) ring_->setPosition(levelBadge_->getPosition());
    addChild(ring_, kZBars);
}

void RoomBase::setZoderForStudio() {
    for (int i = 0; i < kRoomCount; ++i) {
        if (roomButtons_[i]) roomButtons_[i]->setLocalZOrder(kZHud);
        if (labels_[i]) labels_[i]->setLocalZOrder(kZHud);
        if (icons_[i]) icons_[i]->setLocalZOrder(kZIcons);
    }
    if (levelBadge_) levelBadge_->setLocalZOrder(kZHud);
    if (btStore_) btStore_->setLocalZOrder(kZHud);
}

void RoomBase::setValueToLabelPerCent() {
    const PetPerCent& pet = *PetPerCent::getInstance();
    // Room 1 mood, room 2 fullness, room 3 toilet, room 4 rest.
    const std::array<float, kRoomCount> values = {pet.buon, pet.no, pet.vesinh, pet.sleep};
    for (int i = 0; i < kRoomCount; ++i) {
        if (labels_[i]) labels_[i]->setString(percentText(values[i]));
        if (!bars_[i]) continue;
        // The action starts from the old value before the value is set, so the bar still moves.
        if (definition_.animatedBars) bars_[i]->runAction(qe::ProgressTo::create(kBarSeconds, values[i]));
        bars_[i]->setPercentage(values[i]);
    }
    for (int i = 0; i < kRoomCount; ++i) {
        if (!bars_[i] || !icons_[i]) continue;
        const qe::Color3B tint =
            bars_[i]->getPercentage() < kLowNeedBelow ? qe::Color3B{255, 0, 0} : qe::Color3B::WHITE;
        icons_[i]->runAction(qe::TintTo::create(kIconTintSeconds, tint));
    }
}

void RoomBase::showLabel(qe::ui::Text* label) {
    if (!label) return;
    label->stopAllActions();
    label->setOpacity(255);
    label->setVisible(true);
}

void RoomBase::scheduleLabelFade() {
    // Again from now: a pending fade is put off, not kept.
    unschedule(kLabelFadeKey);
    scheduleOnce([this](float dt) { anLabelPer(dt); }, kLabelsShownFor, kLabelFadeKey);
}

void RoomBase::hienLabelPer() {
    for (qe::ui::Text* label : labels_) showLabel(label);
    scheduleLabelFade();
}

void RoomBase::anLabelPer(float) {
    for (qe::ui::Text* label : labels_)
        if (label) label->runAction(qe::Sequence::create(qe::FadeOut::create(kLabelFadeSeconds), qe::Hide::create()));
}

void RoomBase::setLevelForPet() {
    if (ring_) {
        const float growth = PetPerCent::getInstance()->getPerTT();
        ring_->runAction(qe::ProgressTo::create(kRingSeconds, growth));
        ring_->setPercentage(growth);
    }
    if (!labelLevel_) return;
    const int level = data().getIntergerWithKey(keys::kLevelPet);
    labelLevel_->setString(std::to_string(level));
    if (const float size = levelFontSize(level); size > 0) labelLevel_->setFontSize(size);
}

void RoomBase::setCoinLB() {
    if (!coinLB_) return;
    const int coins = PayManager::getInstance()->getXu();
    coinLB_->setString(KyLib::formatCoinForRoom(coins));
    coinLB_->setFontSize(coinFontSize(coins));
}

void RoomBase::updateDailyEvent() {
    DataManager& d = data();
    const int claimed = d.getIntergerWithKey(keys::kDailyNumClaim);
    showStar(dailyStar_, claimed < d.getIntergerWithKey(keys::kDailyState) && claimed < kDailyClaimsMax);
    bool eventReady = false;
    for (int i = 1; i <= kEventCells && !eventReady; ++i)
        eventReady =
            !d.getBoolWithKey(numbered(keys::kEventCell, i)) && d.getBoolWithKey(numbered(keys::kEventDone, i));
    showStar(eventStar_, eventReady);
}

void RoomBase::showStar(qe::Node* star, bool shown) {
    if (!star) return;
    if (!shown) {
        star->stopAllActions();
        star->setVisible(false);
        return;
    }
    star->setVisible(true);
    // A star already twinkling goes on as it is.
    if (star->getActionByTag(kStarTag)) return;
    qe::Action* twinkle =
        qe::RepeatForever::create(qe::Sequence::create(qe::FadeOut::create(0.75f), qe::DelayTime::create(0.15f),
                                                       qe::FadeIn::create(0.75f), qe::DelayTime::create(0.35f)));
    twinkle->setTag(kStarTag);
    star->runAction(twinkle);
    qe::Action* turn = qe::RepeatForever::create(qe::RotateBy::create(2.0f, 360.0f));
    turn->setTag(kStarTag);
    star->runAction(turn);
}

void RoomBase::setSoundPicture(bool muted) {
    if (btSound_) btSound_->loadTextureNormal(muted ? kSoundOffPicture : kSoundOnPicture);
}

qe::ProgressTimer* RoomBase::bar(int room) const { return room >= 1 && room <= kRoomCount ? bars_[room - 1] : nullptr; }
qe::ui::Text* RoomBase::label(int room) const { return room >= 1 && room <= kRoomCount ? labels_[room - 1] : nullptr; }
qe::ui::ImageView* RoomBase::icon(int room) const {
    return room >= 1 && room <= kRoomCount ? icons_[room - 1] : nullptr;
}

// --- the pet ---------------------------------------------------------------------------------------

void RoomBase::playAniPet(const std::string& name) {
    shown_.show(PetAnimation::create(name, true), *this, PetAnimationList::roomPosition(definition_.petOffsetY), kZPet);
}

void RoomBase::touchAniPet(const std::string& name, bool looped, Reaction kind) {
    // The mood loop waits until the reaction has ended.
    mood_.unscheduleUpdateStatusPetDelay();
    mood_.unscheduleStatusOfPet();

    PetAnimation* pet = PetAnimation::create(name, looped);
    shown_.show(pet, *this, PetAnimationList::roomPosition(definition_.petOffsetY), kZPet);

    if (kind == Reaction::Tickle) {
        const std::vector<qe::GAFObject*> parts = pet ? pet->parts() : std::vector<qe::GAFObject*>{};
        for (qe::GAFObject* part : parts)
            part->setAnimationFinishedPlayDelegate([this](qe::GAFObject* object) { onFinish_Cu(object); });
        tickleWithoutAnimation_ = parts.empty();
        if (tickleWithoutAnimation_)
            qe::logWarning("room %d: pet animation \"%s\" has no parts; the tickle ends with its last still frame",
                           definition_.number, name.c_str());
        return;
    }
    qe::GAFObject* head = pet ? pet->getHead() : nullptr;
    if (head) {
        if (kind == Reaction::Listening)
            head->setAnimationFinishedPlayDelegate([this](qe::GAFObject* object) { onFinish_Listening(object); });
        else
            head->setAnimationFinishedPlayDelegate([this](qe::GAFObject* object) { onFinish_NotOk(object); });
        return;
    }
    // Without a head nothing would ever report the end, and the mood loop would stay paused.
    qe::logWarning("room %d: pet animation \"%s\" has no head; its reaction ends at once", definition_.number,
                   name.c_str());
    scheduleOnce(
        [this, kind](float) {
            if (kind == Reaction::Listening)
                onFinish_Listening(nullptr);
            else
                onFinish_NotOk(nullptr);
        },
        0.0f, kReactionEndKey);
}

// --- listening -------------------------------------------------------------------------------------

void RoomBase::startKyChatling(float) {
    if (!canListen()) return;
    KyTalkingHelper::startChatling();
}

void RoomBase::stopKyChatling() {
    unschedule(kListenKey);
    KyTalkingHelper::stopChatling();
}

void RoomBase::delayStartChatling(float seconds) {
    // From now: a start already pending is put off.
    unschedule(kListenKey);
    scheduleOnce([this](float dt) { startKyChatling(dt); }, seconds, kListenKey);
}

// --- navigation ------------------------------------------------------------------------------------

void RoomBase::goRoom1(qe::Ref*) { goRoom(1); }
void RoomBase::goRoom2(qe::Ref*) { goRoom(2); }
void RoomBase::goRoom3(qe::Ref*) { goRoom(3); }
void RoomBase::goRoom4(qe::Ref*) { goRoom(4); }

void RoomBase::goRoom(int number) {
    if (number == definition_.number) {
        playButtonSound();
        onOwnRoomButton();
        return;
    }
    beforeLeavingForRoom();
    stopKyChatling();
    playButtonSound();
    const float fade = number == 1 ? definition_.fadeToLivingRoom : kRoomFadeSeconds;
    // The room stays when the other cannot be built; it listens again.
    if (!replaceWithRoom(number, fade)) startKyChatling();
}

bool RoomBase::replaceWithRoom(int number, float fadeSeconds) {
    const std::string file = roomLayoutFile(number);
    qe::Scene* next = toolkit::createScene(file);
    if (!next) {
        qe::logWarning("room %d: \"%s\" could not be built; the room stays", definition_.number, file.c_str());
        return false;
    }
    qe::Director::getInstance().replaceScene(qe::TransitionFade::create(fadeSeconds, next, qe::Color3B::WHITE));
    return true;
}

void RoomBase::goStore(qe::Ref*) {
    if (!qe::FileUtils::getInstance().isFileExist(kStoreLayout)) {
        qe::logInfo("room %d: goStore: the store (\"%s\") is not in this build yet; the room stays", definition_.number,
                    kStoreLayout);
        return;
    }
    stopKyChatling();
    playButtonSound();
    for (const char* atlas : kStoreAtlases) qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    qe::Scene* store = toolkit::createScene(kStoreLayout);
    if (!store) {
        qe::logWarning("room %d: \"%s\" could not be built; the room stays", definition_.number, kStoreLayout);
        startKyChatling();
        return;
    }
    qe::Director::getInstance().replaceScene(qe::TransitionProgressHorizontal::create(kStoreTransitionSeconds, store));
}

void RoomBase::goInfor(qe::Ref*) { openDialog("goInfor", "InforVC.csb"); }
void RoomBase::goDaily(qe::Ref*) { openDialog("goDaily", "DailyVC.csb"); }
void RoomBase::goEvent(qe::Ref*) { openDialog("goEvent", "EventVC.csb"); }
void RoomBase::goGame(qe::Ref*) { openDialog("goGame", "GameMiniVC.csb"); }

void RoomBase::openDialog(std::string_view handler, std::string_view file) {
    if (!mayOpenDialog()) return;
    if (!qe::FileUtils::getInstance().isFileExist(file)) {
        qe::logInfo("room %d: %.*s: \"%.*s\" is not in this build yet; nothing opens", definition_.number,
                    static_cast<int>(handler.size()), handler.data(), static_cast<int>(file.size()), file.data());
        return;
    }
    stopRoomSounds();
    stopKyChatling();
    updateStatusPetDelay();
    playButtonSound();
    dialogOpen_ = true;
    if (handler == "goDaily" && dailyStar_) {
        dailyStar_->stopAllActions();
        dailyStar_->setVisible(false);
    }
    qe::Node* dialog = toolkit::createNode(file);
    if (!dialog) {
        // Nothing will ever close it: the room goes on as if no dialog had been asked for.
        qe::logWarning("room %d: \"%.*s\" could not be built; no dialog opens", definition_.number,
                       static_cast<int>(file.size()), file.data());
        dialogOpen_ = false;
        startKyChatling();
        return;
    }
    addChild(dialog, kZDialog);
}

void RoomBase::goRecord(qe::Ref*) {
    if (definition_.recordNeedsNewerSystem && !TolUtils::isLollipopAndAbove()) return;
    playButtonSound();
    KyRecordHelper::startRecord();
}

void RoomBase::onSound(qe::Ref*) {
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    if (soundMuted()) {
        data().setBoolWithKey(keys::kSoundMute, false);
        audio.setEffectsVolume(1.0f);
        audio.setBackgroundMusicVolume(1.0f);
        playButtonSound();
        setSoundPicture(false);
        startKyChatling();
    } else {
        data().setBoolWithKey(keys::kSoundMute, true);
        audio.setEffectsVolume(0.0f);
        audio.setBackgroundMusicVolume(0.0f);
        setSoundPicture(true);
        stopKyChatling();
    }
}

// --- touches ---------------------------------------------------------------------------------------

void RoomBase::createTouchZones() {
    const qe::Size screen = KyLib::getSizeScreen();
    if (!touchSprite_) {
        touchSprite_ = qe::Sprite::create(kTouchSprite);
        touchSprite_->setOpacity(0);
        addChild(touchSprite_);
    }
    touchSprite_->setPosition({0.5f * screen.width, definition_.touchSpriteY * screen.height});
    const qe::Rect box = touchSprite_->getBoundingBox();
    const float ox = box.origin.x, oy = box.origin.y;
    const float w = touchSprite_->getContentSize().width, h = touchSprite_->getContentSize().height;
    zones_.leftSlap = {ox + w / 6, oy + 2 * h / 5, w / 3, h / 2};
    zones_.rightSlap = {ox + w / 2, oy + 2 * h / 5, w / 3, h / 2};
    zones_.leftLeg = {ox + w / 4, oy, w / 4, h / 2};
    zones_.rightLeg = {ox + w / 2, oy, w / 4, h / 2};
}

void RoomBase::stopBeforeTouchReaction() {
    stopKyChatling();
    KySoundManager::getInstance()->stopEffect(PetMood::kTickleSound);
    if (legSoundId_ != 0) {
        qe::AudioEngine::getInstance().stopEffect(legSoundId_);
        legSoundId_ = 0;
    }
    stopEffPetUpdate();
    stopRoomSounds();
}

bool RoomBase::onTouchBegan(qe::Touch* touch, qe::Event*) {
    const qe::Vec2 point = convertToNodeSpace(touch->getLocation());
    firstMove_ = lastPoint_ = currentPoint_ = point;
    touchPending_ = true;
    moved_ = false;
    if (isPetBusy()) return true;

    const bool left = zones_.leftSlap.containsPoint(point);
    if (left || zones_.rightSlap.containsPoint(point)) {
        if (!touchEnabled_) return true;
        stopBeforeTouchReaction();
        touchEnabled_ = false;
        idleFrames_ = 0;
        touchAniPet(left ? "touch_tatL" : "touch_tatR", false, Reaction::Touch);
        scheduleOnce([this](float dt) { touchEnable(dt); }, kTouchPauseSeconds, kTouchEnableKey);
        KySoundManager::getInstance()->playEffect(kSlapSound);
    } else if (definition_.legZone && (zones_.leftLeg.containsPoint(point) || zones_.rightLeg.containsPoint(point))) {
        if (!touchEnabled_) return true;
        stopBeforeTouchReaction();
        touchEnabled_ = false;
        scheduleOnce([this](float dt) { touchEnable(dt); }, kTouchPauseSeconds, kTouchEnableKey);
        touchAniPet("touch_leg", false, Reaction::Touch);
        legSoundId_ = KySoundManager::getInstance()->playEffect(kLegSound);
    }
    return true;
}

void RoomBase::onTouchMoved(qe::Touch* touch, qe::Event*) {
    const qe::Vec2 point = convertToNodeSpace(touch->getLocation());
    if (!moved_) {
        firstMove_ = point;
        moved_ = true;
    }
    const bool far =
        std::fabs(point.x - firstMove_.x) >= kTickleMinMove || std::fabs(point.y - firstMove_.y) >= kTickleMinMove;
    const bool onBody = zones_.leftSlap.containsPoint(point) || zones_.rightSlap.containsPoint(point);
    // Other moves leave the current point alone, so they count as still frames of a tickle.
    if (!far || !onBody || !touchPending_ || isPetBusy()) return;
    currentPoint_ = point;
    if (!tickling_) startTickle();
}

void RoomBase::startTickle() {
    KySoundManager& sounds = *KySoundManager::getInstance();
    sounds.stopAllEffect();
    tickling_ = true;
    realTickle_ = true;
    tickleHandled_ = false;
    tickleWithoutAnimation_ = false;
    workingMood_ = PetPerCent::getInstance()->getPerBuon();
    const bool accepted = PetPerCent::getInstance()->getPerVesinh() > kTickleToiletAbove;
    if (!accepted) realTickle_ = false;

    shown_.unscheduleRemoval();
    if (definition_.tickleStopsEverything) {
        if (legSoundId_ != 0) {
            qe::AudioEngine::getInstance().stopEffect(legSoundId_);
            legSoundId_ = 0;
        }
        sounds.stopEffect(PetMood::kTickleSound);
        stopEffPetUpdate();
    }
    stopKyChatling();
    if (definition_.tickleStopsEverything) sounds.stopAllKySound();

    if (accepted) {
        touchAniPet("touch_cu", false, Reaction::Tickle);
        schedule([this](float dt) { updateTouchPet(dt); }, kTickleKey);
        sounds.playEffect(PetMood::kTickleSound, true);
    } else {
        // The pet needs the toilet: it refuses, and no tickle frames run.
        touchAniPet("touch_notok", false, Reaction::NotOk);
    }
}

void RoomBase::updateTouchPet(float) {
    const qe::Vec2 delta = currentPoint_ - lastPoint_;
    lastPoint_ = currentPoint_;

    workingMood_ += kTickleMoodStep;
    if (workingMood_ > 100.0f) {
        // Full: the HUD and the stored mood stay as they are; the still frames still count.
        workingMood_ = 100.0f;
    } else {
        qe::ui::Text* moodLabel = labels_[0];
        if (moodLabel) moodLabel->setString(percentText(workingMood_));
        PetPerCent::getInstance()->setPerBuon(kTickleMoodStep);
        if (qe::ProgressTimer* moodBar = bars_[0]) {
            moodBar->setPercentage(workingMood_);
            if (!tickleTinted_ && moodBar->getPercentage() > kLowNeedBelow) {
                tickleTinted_ = true;
                if (icons_[0]) icons_[0]->runAction(qe::TintTo::create(kTickleTintSeconds, qe::Color3B::WHITE));
            }
        }
        showLabel(moodLabel);
        scheduleLabelFade();
    }

    if (delta == qe::Vec2{})
        ++idleFrames_;
    else
        idleFrames_ = 0;
    if (idleFrames_ >= kTickleIdleFrames) endTickle();
}

void RoomBase::endTickle() {
    idleFrames_ = 0;
    tickling_ = false;
    touchPending_ = false;
    realTickle_ = false;
    unschedule(kTickleKey);
    mood_.unscheduleUpdateStatusPetDelay();
    tickleTinted_ = false;
    // No animation to report its end: end the reaction here.
    if (tickleWithoutAnimation_) onFinish_Cu(nullptr);
}

void RoomBase::onFinish_Cu(qe::GAFObject* part) {
    if (tickling_) {
        // The tickle animation loops by hand for as long as the tickle runs.
        if (part) part->start();
        return;
    }
    // Every part reports its end; the first one ends the reaction.
    if (tickleHandled_) return;
    tickleHandled_ = true;
    KySoundManager::getInstance()->stopEffect(PetMood::kTickleSound);
    updateStatusPetDelay();
    scheduleOnce([this](float dt) { moveEnable(dt); }, kTouchPauseSeconds, kMoveEnableKey);
}

void RoomBase::onFinish_NotOk(qe::GAFObject*) {
    if (definition_.notOkStopsRoomSounds) KySoundManager::getInstance()->stopAllKySound();
    updateStatusPetDelay();
    scheduleOnce([this](float dt) { moveEnable(dt); }, kTouchPauseSeconds, kMoveEnableKey);
}

void RoomBase::onFinish_Listening(qe::GAFObject*) { updateStatusPetDelay(); }

void RoomBase::touchEnable(float) { touchEnabled_ = true; }

void RoomBase::moveEnable(float) {
    if (!soundMuted() && !realTickle_) delayStartChatling(kListenAgainAfter);
    tickling_ = false;
}

// --- custom events ---------------------------------------------------------------------------------

void RoomBase::onStartAniListen() {
    stopEffPetUpdate();
    scheduleOnce([this](float dt) { delayLangTaiNghe(dt); }, kListenAnimationDelay, kListenAnimationKey);
}

void RoomBase::delayLangTaiNghe(float) { touchAniPet("Listen", false, Reaction::Listening); }

void RoomBase::onStartTalkingAgain() {
    dialogOpen_ = false;
    stopEffPetUpdate();
    startKyChatling();
}

void RoomBase::onRefreshRoom() {
    scheduleOnce([this](float dt) { delayRefreshRoom(dt); }, kRefreshDelay, kRefreshKey);
}

void RoomBase::delayRefreshRoom(float) {
    // The room in front, as the host and the application know it.
    const std::string file = roomLayoutFile(KyLib::roomID);
    qe::Scene* fresh = toolkit::createScene(file);
    if (!fresh) {
        qe::logWarning("room %d: \"%s\" could not be built; the room is not refreshed", definition_.number,
                       file.c_str());
        return;
    }
    qe::Director::getInstance().replaceScene(fresh);
}

void RoomBase::onRecordingBlink() {
    if (!btRecord_) return;
    btRecord_->stopAllActionsByTag(kBlinkTag);
    qe::ui::Button* button = btRecord_;
    qe::Action* blink = qe::RepeatForever::create(
        qe::Sequence::create(qe::DelayTime::create(kBlinkPause),
                             qe::CallFunc::create([button] { button->loadTextureNormal(kCameraLitPicture); }),
                             qe::DelayTime::create(kBlinkPause),
                             qe::CallFunc::create([button] { button->loadTextureNormal(kCameraDimPicture); })));
    blink->setTag(kBlinkTag);
    btRecord_->runAction(blink);
}

void RoomBase::onRecordingDismissed() {
    if (btRecord_) btRecord_->addClickEventListener([this](qe::Ref* sender) { goRecord(sender); });
}
