#include "app/AppDelegate.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneCatalogue.h"
#include "assets/SearchPaths.h"
#include "engine/app/ApplicationFactory.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/GPGHelper.h"
#include "host/KyTalkingHelper.h"
#include "host/TolUtils.h"
#include "host/VideoQCHelper.h"
#include "minigames/MiniGames.h"
#include "pet/PetPerCent.h"
#include "pet/PushLocalHelper.h"
#include "state/DailyReset.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/ZoDate.h"

std::unique_ptr<qe::Application> createQuilloApplication() { return std::make_unique<AppDelegate>(); }

namespace {

// Preloaded before the loading scene so that the first screens' buttons sound at once.
constexpr std::array<const char*, 6> kButtonEffects = {"fx_bonus.mp3", "fx_button.mp3", "fx_compress.mp3",
                                                       "fx_fall.mp3",  "fx_fly.mp3",    "fx_land.mp3"};
// The rooms' touch and bath effects, preloaded at the end of the launch.
constexpr std::array<const char*, 7> kRoomEffects = {"eff_touch_cu.mp3", "eff_pet_tam.mp3", "eff_voihoasen.mp3",
                                                     "eff_xaphong.mp3",  "eff_goWc1.mp3",   "eff_goWc2.mp3",
                                                     "eff_touch_leg.mp3"};
constexpr int kBackKeyListenerPriority = 1;

void installSearchPaths() {
    qe::FileUtils& files = qe::FileUtils::getInstance();
    std::vector<std::string> paths(quillo::assets::kSearchDirectories.begin(),
                                   quillo::assets::kSearchDirectories.end());
    for (const std::string& old : files.getSearchPaths()) paths.push_back(old);
    files.setSearchPaths(std::move(paths));
}

void runFirstScene() {
    qe::Director& director = qe::Director::getInstance();
    qe::Scene* loading = SceneCatalogue::createScene("Loading.csb");
    if (!loading) {
        // The loading screen is the one screen the game cannot do without; an empty scene keeps
        // the engine running so the failure is visible in the log rather than as a crash.
        qe::logError("launch: \"Loading.csb\" could not be built; showing an empty scene");
        loading = qe::Scene::create();
    }
    director.runWithScene(loading);
}

void listenForBackKey() {
    auto* listener = qe::EventListenerKeyboard::create();
    listener->onKeyReleased = [](qe::KeyCode code, qe::Event*) {
        if (code == qe::KeyCode::Back) TolUtils::onBackPressed();
    };
    qe::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener,
                                                                                       kBackKeyListenerPriority);
}

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    qe::Director& director = qe::Director::getInstance();
    // The drawing surface belongs to the backend, which has set the frame size by now.
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, qe::ResolutionPolicy::FixedHeight);
    KyLib::resetRunTimeFlags();
    registerCSBReaders();
    qe::FileUtils::getInstance().setPopupNotify(false);
    installSearchPaths();
    GPGHelper::doSignIn();

    // The welcome gift of the very first launch is stored with the first-run defaults (see
    // setFirstSetting).
    setFirstSetting();
    // On the very first launch the missions and events are drawn again here; only this second
    // drawing remains.
    setValueEveryDay();
    preloadResources();
    KyTalkingHelper::initTalking();
    VideoQCHelper::initVideoVC();
    PushLocalHelper::getInstance()->cancelPush();

    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    for (const char* effect : kRoomEffects) audio.preloadEffect(effect);

    director.setDisplayStats(false);
    director.setAnimationInterval(kFrameInterval);
    runFirstScene();
    listenForBackKey();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    KyTalkingHelper::stopChatling();
    // Saving every need with now as its date makes the time away count from this moment.
    PetPerCent::getInstance()->getPerAll();
    PushLocalHelper::getInstance()->startPush();
    qe::Director::getInstance().stopAnimation();
    DataManager::getInstance()->synchronize();
    qe::AudioEngine::getInstance().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    qe::Director::getInstance().startAnimation();
    PushLocalHelper::getInstance()->cancelPush();
    qe::AudioEngine::getInstance().resumeBackgroundMusic();
    // Only a home room refreshes itself; the loading scene, the naming dialog, the store, the
    // mini-games and a dialog that handed the screen to the host do not.
    if (KyLib::numCall_Clothes_ID == 1 && !KyLib::isCancelRefreshRoom) {
        qe::Director::getInstance().getEventDispatcher().dispatchCustomEvent(
            KyLib::roomEventName(KyLib::RoomEvent::RefreshRoom, KyLib::roomID));
    }
    // A mini-game in front goes on where it was; no frames ran while the game was away.
    qe::Director::getInstance().getEventDispatcher().dispatchCustomEvent(std::string(minigames::kEventGameResume));
}

void AppDelegate::registerCSBReaders() {
    SceneCatalogue::registerReaders();
    SceneCatalogue::registerScenes();
}

bool AppDelegate::setFirstSetting() {
    DataManager* data = DataManager::getInstance();
    data->setBoolWithKey(keys::isGoTam, false);
    if (data->getBoolWithKey(keys::kIsFirstSetting)) return false;
    // The welcome gift becomes claimable once per installation. It goes into the defaults' one
    // flush: a launch killed after that flush never takes this branch again, so a write of its own
    // later in the launch could be lost for good.
    data->setEncryptedBoolForKey(keys::numbered(keys::kEventDone, 2), true);
    GameKeys::writeFirstRunDefaults();
    setDailyValue();
    setEventValue();
    return true;
}

void AppDelegate::setValueEveryDay() {
    DataManager* data = DataManager::getInstance();
    // Only the day of the month is compared: a launch on the 5th after one on the 5th of an
    // earlier month is the same day as far as the reset goes.
    int today = ZoDate::getCurrentDate().day;
    // A day is marked as reset only once its draw is stored: a launch killed part way through the
    // draw then draws again at the next launch, instead of keeping a mix of old and new values.
    if (data->getIntergerWithKey(keys::kDateDaily) != today) {
        setDailyValue();
        data->setIntergerWithKey(keys::kDateDaily, today);
    }
    if (data->getIntergerWithKey(keys::kDateEvent) != today) {
        setEventValue();
        data->setIntergerWithKey(keys::kDateEvent, today);
    }
}

void AppDelegate::setDailyValue() { DailyReset::setDailyValue(); }

void AppDelegate::setEventValue() { DailyReset::setEventValue(); }

void AppDelegate::preloadResources() {
    qe::AudioEngine& audio = qe::AudioEngine::getInstance();
    for (const char* effect : kButtonEffects) audio.preloadEffect(effect);

    DataManager* data = DataManager::getInstance();
    bool named = data->getBoolWithKey(keys::kisAddName);
    bool aged = named && data->getBoolWithKey(keys::kisAddAge);
    if (!aged) qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile("AddNameVC.plist");

    if (data->getBoolWithKey(keys::kSoundMute)) {
        audio.setEffectsVolume(0.0f);
        audio.setBackgroundMusicVolume(0.0f);
    }
}
