#include "pet/PushLocalHelper.h"

#include <array>
#include <cstdint>

#include "engine/core/Random.h"
#include "host/TolUtils.h"
#include "host/UtilityLocalNotification.h"
#include "pet/PetPerCent.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/ZoDate.h"

namespace {

struct ReminderText {
    const char* vietnamese;
    const char* english;
};

// Indexed by id - 1. Reminder 5's English text has a typographic apostrophe, the others a plain one.
constexpr std::array<ReminderText, 7> kTexts{{
    {"Này, Heo dậy rồi nè. Bật đèn cho heo đi!", "hey, I just got up. Turn the light on for me, please!"},
    {"Bùn ngủ quá, tắt đèn giúp heo với!", "I'm sleepy. Please turn off the light!"},
    {"huhu, heo đói, heo thèm ăn!!!", "I'm hungry. Please feed me!"},
    {"Heo muốn đi vệ sinh quá!", "I have to take a leak!"},
    {"Bạn đang làm gì đấy? Vào chơi cùng heo đi!", "I\u2019m so sad. How ugly I am!"},
    {"Heo mún đi tắm rùi bạn ơi !", "I need a bath!"},
    {"Heo nhớ bạn rất nhiều :X", "I miss you so much!"},
}};

// Seconds per point of each need (the inverse of its rate).
constexpr float kRestAsleepSecondsPerPoint = 108.0f;
constexpr float kRestAwakeSecondsPerPoint = 180.0f;
constexpr float kFullnessSecondsPerPoint = 180.0f;
constexpr float kToiletSecondsPerPoint = 144.0f;
constexpr float kCheerSecondsPerPoint = 180.0f;
constexpr float kCleanSecondsPerPoint = 144.0f;

constexpr int kDailyHour = 15;
constexpr int kDailyRepeatMs = 172800000;  // every two days
constexpr int kSecondsPerDay = 86400;

// A low need would call the player back almost at once; it is given a short random delay instead
// (or the 50-point delay while the screen belongs to the host, so a share sheet does not ring).
float replaceLow(float value, float threshold, int base) {
    if (value > threshold) return value;
    if (KyLib::isCancelPush) return 50.0f;
    std::uint32_t r = qe::Random::shared().nextUint32();
    return static_cast<float>(r % 10u + static_cast<std::uint32_t>(base));
}

void push(int id, bool vietnamese, const ZoDate& when, int repeatMs) {
    UtilityLocalNotification::pushLocalNotification(PushLocalHelper::text(id, vietnamese), when.year + 1900, when.month,
                                                    when.day, when.hour, when.minute, when.second, repeatMs, id);
}

void pushAfter(int id, bool vietnamese, const ZoDate& now, float delaySeconds) {
    push(id, vietnamese, now + static_cast<int>(delaySeconds), 0);
}

}  // namespace

PushLocalHelper* PushLocalHelper::getInstance() {
    static PushLocalHelper* instance = new PushLocalHelper;
    return instance;
}

std::string_view PushLocalHelper::text(int id, bool vietnamese) {
    if (id < 1 || id > static_cast<int>(kTexts.size())) return {};
    const ReminderText& t = kTexts[static_cast<std::size_t>(id - 1)];
    return vietnamese ? t.vietnamese : t.english;
}

void PushLocalHelper::startPush() {
    ZoDate now = ZoDate::getCurrentDate();
    PetPerCent* pet = PetPerCent::getInstance();
    pet->getPerAll();

    // Replaced in this order, each with a fresh random draw.
    float rest = replaceLow(pet->sleep, 10.0f, 15);
    float fullness = replaceLow(pet->no, 10.0f, 12);
    float toilet = replaceLow(pet->vesinh, 10.0f, 17);
    float cheer = replaceLow(pet->buon, 10.0f, 12);
    float clean = replaceLow(pet->ban, 20.0f, 12);

    bool vietnamese = TolUtils::isNgonNguViet();

    if (DataManager::getInstance()->getBoolWithKey(keys::kPetIsSleep)) {
        pushAfter(kIdAwake, vietnamese, now, (100.0f - rest) * kRestAsleepSecondsPerPoint);
    } else {
        pushAfter(kIdSleepy, vietnamese, now, rest * kRestAwakeSecondsPerPoint);
    }
    pushAfter(kIdHungry, vietnamese, now, fullness * kFullnessSecondsPerPoint);
    pushAfter(kIdToilet, vietnamese, now, toilet * kToiletSecondsPerPoint);
    pushAfter(kIdSad, vietnamese, now, cheer * kCheerSecondsPerPoint);
    pushAfter(kIdDirty, vietnamese, now, clean * kCleanSecondsPerPoint);

    // The daily reminder: today at 15:00 when that is still ahead, else tomorrow at 15:00.
    ZoDate daily = now;
    daily.hour = kDailyHour;
    daily.minute = 0;
    daily.second = 0;
    if (daily - now < 1) daily = daily + kSecondsPerDay;
    daily.hour = kDailyHour;
    daily.minute = 0;
    daily.second = 0;
    push(kIdDaily, vietnamese, daily, kDailyRepeatMs);
}

void PushLocalHelper::cancelPush() {
    for (int id = kIdAwake; id <= kIdDirty; ++id) UtilityLocalNotification::unPushLocalNotification(id);
}
