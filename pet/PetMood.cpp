#include "pet/PetMood.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KySoundManager.h"

namespace {

using Need = PetPerCent::Need;

constexpr int kBathroom = 3;
constexpr int kBedroom = 4;
// The bedroom wakes the pet's moods a little before rest is full, so a pet that has slept enough
// shows them under the dark layer until the lamp is switched on.
constexpr float kAwakeFromBedroom = 98.0f;
constexpr float kAwakeElsewhere = 100.0f;
constexpr float kSleepHintBelow = 20.0f;

float cachedValue(const PetPerCent& pet, Need need) {
    switch (need) {
        case Need::Sleep:
            return pet.sleep;
        case Need::Ban:
            return pet.ban;
        case Need::Buon:
            return pet.buon;
        case Need::Vesinh:
            return pet.vesinh;
        case Need::No:
            return pet.no;
        case Need::Count:
            break;
    }
    return 100.0f;
}

DataManager& data() { return *DataManager::getInstance(); }

}  // namespace

// The order is the ranking: a pet that is both hungry and dirty shows only its hunger.
const std::array<PetMood::NeedShow, PetMood::kNeedCount> PetMood::kNeeds = {{
    {Need::Vesinh, 10.0f, keys::kPetIsVesinh, "Wc", "eff_Wc.mp3", "playEff_Vesinh"},
    {Need::No, 10.0f, keys::kPetIsDoi, "Hungry", "eff_Hungry.mp3", "playEff_Doi"},
    {Need::Sleep, 10.0f, keys::kPetIsBuonngu, "Yawn", "eff_Yawn.mp3", "playEff_BuonNgu"},
    {Need::Buon, 10.0f, keys::kPetIsBuon, "Sad", "eff_Sad.mp3", "playEff_Buon"},
    // Dirt shows earlier than the others: a pet below 20 already wears the dirt layer.
    {Need::Ban, 20.0f, keys::kPetIsBan, "Ban", "eff_Ban.mp3", "playEff_Ban"},
}};

const PetMood::NeedShow PetMood::kHappy = {Need::Count, 0.0f, nullptr, "Normal", "eff_Fun.mp3", "playEff_Vui"};

PetMood::PetMood(qe::Node& owner, PetMoodHost& host, int room) : owner_(owner), host_(host), room_(room) {}

PetMood::~PetMood() {
    // The timers call back into this object; they must not outlive it (the room normally drops
    // them first when it is left, but a room torn down with the director may not have been).
    qe::Director* director = qe::Director::instanceIfAlive();
    if (!director) return;
    qe::Scheduler& scheduler = director->getScheduler();
    scheduler.unschedule(kStatusKey, &owner_);
    scheduler.unschedule(kDelayKey, &owner_);
    for (const NeedShow& show : kNeeds) scheduler.unschedule(show.soundKey, &owner_);
    scheduler.unschedule(kHappy.soundKey, &owner_);
}

void PetMood::resetBoolIsStatusPet() {
    DataManager& d = data();
    d.setBoolWithKey(keys::kPetIsBuon, false);
    d.setBoolWithKey(keys::kPetIsBan, false);
    d.setBoolWithKey(keys::kPetIsBuonngu, false);
    d.setBoolWithKey(keys::kPetIsVesinh, false);
    d.setBoolWithKey(keys::kPetIsDoi, false);
}

void PetMood::setStatusOfPet(float) {
    KySoundManager::getInstance()->stopEffect(kTickleSound);
    PetPerCent& pet = *PetPerCent::getInstance();
    pet.getPerAll();
    host_.setValueToLabelPerCent();
    stopEffPetUpdate();

    // While the bath is open the bathroom keeps its bath animations; the tick only refreshed the HUD.
    if (room_ == kBathroom && data().getBoolWithKey(keys::isGoTam)) return;
    if (room_ == kBedroom) host_.setSleepHintVisible(pet.sleep < kSleepHintBelow);

    const bool asleep = data().getBoolWithKey(keys::kPetIsSleep);
    const float awakeFrom = room_ == kBedroom ? kAwakeFromBedroom : kAwakeElsewhere;
    if (!asleep || pet.sleep >= awakeFrom) {
        statusOfPetWhenNotSleep();
    } else if (room_ == kBedroom) {
        host_.showSleeping();
    }
    // Elsewhere an asleep pet keeps the animation it has.
}

void PetMood::statusOfPetWhenNotSleep() {
    const PetPerCent& pet = *PetPerCent::getInstance();
    DataManager& d = data();
    for (std::size_t i = 0; i < kNeeds.size(); ++i) {
        const NeedShow& show = kNeeds[i];
        if (!(cachedValue(pet, show.need) < show.below)) continue;
        // Already on screen: the animation goes on and nothing is said again.
        if (d.getBoolWithKey(show.flag)) return;
        if (room_ == kBathroom && show.need == Need::Vesinh) {
            // The bathroom answers the toilet need with the toilet itself, not with an animation.
            if (!d.getBoolWithKey(keys::isGoTam)) host_.reloadForToilet();
            return;
        }
        resetBoolIsStatusPet();
        d.setBoolWithKey(show.flag, true);
        host_.playAniPet(show.animation);
        scheduleSound(show);
        return;
    }
    scheduleSound(kHappy);
    host_.playAniPet(kHappy.animation);
}

void PetMood::updateStatusPetDelay(float) {
    unscheduleStatusOfPet();
    resetBoolIsStatusPet();
    setStatusOfPet(0.0f);
    scheduleStatusOfPet();
}

void PetMood::stopEffPetUpdate() {
    KySoundManager& sounds = *KySoundManager::getInstance();
    for (const char* file :
         {"eff_Ban.mp3", "eff_Sad.mp3", "eff_Wc.mp3", "eff_Hungry.mp3", "eff_Yawn.mp3", "eff_Fun.mp3"})
        sounds.stopEffect(file);
    for (const char* key :
         {"playEff_Vesinh", "playEff_Doi", "playEff_BuonNgu", "playEff_Buon", "playEff_Ban", "playEff_Vui"})
        owner_.unschedule(key);
}

void PetMood::playEff_Vesinh(float) { playNeedSound(kNeeds[0].sound); }
void PetMood::playEff_Doi(float) { playNeedSound(kNeeds[1].sound); }
void PetMood::playEff_BuonNgu(float) { playNeedSound(kNeeds[2].sound); }
void PetMood::playEff_Buon(float) { playNeedSound(kNeeds[3].sound); }
void PetMood::playEff_Ban(float) { playNeedSound(kNeeds[4].sound); }
void PetMood::playEff_Vui(float) { playNeedSound(kHappy.sound); }

void PetMood::playNeedSound(const char* file) {
    if (host_.isDialogOpen() || data().getBoolWithKey(keys::kSoundMute)) return;
    // The pet speaks over the microphone: listening stops and resumes once it has finished.
    host_.stopKyChatling();
    host_.delayStartChatling(kListenAgainAfter);
    KySoundManager::getInstance()->playEffect(file, false);
}

void PetMood::scheduleSound(const NeedShow& show) {
    // Two plays: the first after 8 s, the second 15 s after that.
    const char* file = show.sound;
    owner_.schedule([this, file](float) { playNeedSound(file); }, kSecondSoundAfter, 1, kFirstSoundDelay,
                    show.soundKey);
}

void PetMood::scheduleStatusOfPet() {
    owner_.schedule([this](float dt) { setStatusOfPet(dt); }, kTickSeconds, kStatusKey);
}

void PetMood::unscheduleStatusOfPet() { owner_.unschedule(kStatusKey); }

void PetMood::scheduleUpdateStatusPetDelay(float delay) {
    owner_.scheduleOnce([this](float dt) { updateStatusPetDelay(dt); }, delay, kDelayKey);
}

void PetMood::unscheduleUpdateStatusPetDelay() { owner_.unschedule(kDelayKey); }
