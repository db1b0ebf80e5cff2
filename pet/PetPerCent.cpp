#include "pet/PetPerCent.h"

#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/ZoDate.h"

namespace {

struct NeedRow {
    const char* percentKey;
    const char* dateKey;
    float secondsPer100;  // how long 100 points take to run out
};

// Indexed by PetPerCent::Need. Rest rises at its own rate while the pet sleeps (kSleepRecovery).
constexpr std::array<NeedRow, static_cast<std::size_t>(PetPerCent::Need::Count)> kNeeds{{
    {keys::kPerSleep, keys::kDateSleep, 18000.0f},    // rest, awake: 5 h
    {keys::kPerBan, keys::kDateBan, 14400.0f},        // cleanliness: 4 h
    {keys::kPerBuon, keys::kDateBuon, 18000.0f},      // cheerfulness: 5 h
    {keys::kPerVesinh, keys::kDateVesinh, 14400.0f},  // toilet comfort: 4 h
    {keys::kPerNo, keys::kDateNo, 18000.0f},          // fullness: 5 h
}};
constexpr float kSleepRecovery = 10800.0f;  // rest while asleep rises 100 points in 3 h

// A value that is not a number (a stored "nan" text) counts as empty rather than sticking
// forever, since no comparison would ever move it.
float clampPercent(float v) {
    if (v != v) return 0.0f;
    if (v >= 100.0f) return 100.0f;
    if (v <= 0.0f) return 0.0f;
    return v;
}

}  // namespace

PetPerCent* PetPerCent::getInstance() {
    static PetPerCent* instance = new PetPerCent;
    return instance;
}

float& PetPerCent::cached(Need need) {
    switch (need) {
        case Need::Sleep:
            return sleep;
        case Need::Ban:
            return ban;
        case Need::Buon:
            return buon;
        case Need::Vesinh:
            return vesinh;
        case Need::No:
        case Need::Count:
            break;
    }
    return no;
}

float PetPerCent::read(Need need) {
    float value = bringUpToDate(need);
    DataManager::getInstance()->synchronize();
    return value;
}

float PetPerCent::bringUpToDate(Need need) {
    DataManager* data = DataManager::getInstance();
    const NeedRow& row = kNeeds[static_cast<std::size_t>(need)];

    ZoDate now = ZoDate::getCurrentDate();
    bool rising = need == Need::Sleep && data->getBoolWithKey(keys::kPetIsSleep);
    float rate = rising ? kSleepRecovery : row.secondsPer100;
    ZoDate ref = data->getDateWithKey(row.dateKey);  // now when missing: no time counted
    int elapsed = now - ref;

    // Single precision for the change, as the stored values have always been computed; double
    // for the subtraction from the stored value, then narrowed.
    float change = static_cast<float>(elapsed) / rate * 100.0f;
    double stored = data->getFloatWithKey(row.percentKey);
    double updated = rising ? stored + change : stored - change;
    float value = clampPercent(static_cast<float>(updated));

    // The date and the value reach the disk in one flush (the caller's): a need is never stored
    // with the new date and the old value, and a tickle that changes a need every frame costs one
    // disk write a frame instead of four.
    data->setEncryptedDateForKey(row.dateKey, ZoDate::getCurrentDate());
    data->setEncryptedDoubleForKey(row.percentKey, value);
    cached(need) = value;
    return value;
}

void PetPerCent::change(Need need, float d) {
    const NeedRow& row = kNeeds[static_cast<std::size_t>(need)];
    float current = bringUpToDate(need);
    float value = clampPercent(current + d);
    DataManager* data = DataManager::getInstance();
    data->setEncryptedDoubleForKey(row.percentKey, value);
    data->setEncryptedDateForKey(row.dateKey, ZoDate::getCurrentDate());
    data->synchronize();
}

float PetPerCent::getPerSleep() { return read(Need::Sleep); }
float PetPerCent::getPerBan() { return read(Need::Ban); }
float PetPerCent::getPerBuon() { return read(Need::Buon); }
float PetPerCent::getPerVesinh() { return read(Need::Vesinh); }
float PetPerCent::getPerNo() { return read(Need::No); }

void PetPerCent::getPerAll() {
    getPerSleep();
    getPerBan();
    getPerBuon();
    getPerNo();
    getPerVesinh();
}

void PetPerCent::setPerSleep(float d) { change(Need::Sleep, d); }
void PetPerCent::setPerBan(float d) { change(Need::Ban, d); }
void PetPerCent::setPerBuon(float d) { change(Need::Buon, d); }
void PetPerCent::setPerVesinh(float d) { change(Need::Vesinh, d); }
void PetPerCent::setPerNo(float d) { change(Need::No, d); }

int PetPerCent::milestone(int level) {
    int b = level / 5;
    int r = level % 5;
    return 250 * b * b + 350 * b + 100 * r * (b + 1);
}

int PetPerCent::moc_TangTruong() {
    // Levels start at 1. A missing level (a first launch cut short before the defaults were all
    // written) would give a milestone of 0 and an endless growth ring, so it counts as level 1.
    int level = DataManager::getInstance()->getIntergerWithKey(keys::kLevelPet);
    return milestone(level < 1 ? 1 : level);
}

float PetPerCent::getPerTT() {
    float points = static_cast<float>(DataManager::getInstance()->getFloatWithKey(keys::KPerTangtruong));
    return points / static_cast<float>(moc_TangTruong()) * 100.0f;
}
