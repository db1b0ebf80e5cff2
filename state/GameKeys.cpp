/*
 * Looks up storage keys in the catalogue and range tables, and fills a new store with its first
 * values. Both lookups share `matches`, which decides whether a full key name belongs to a plain
 * entry or to a numbered stem. DataManager calls `rangeOf` on numeric reads, while
 * `writeFirstRunDefaults` calls back into DataManager.
 */
#include "state/GameKeys.h"

#include "state/DataManager.h"
#include "state/ZoDate.h"

std::string keys::numbered(std::string_view stem, int number) {
    std::string key(stem);
    key += std::to_string(number);
    return key;
}

namespace {

bool matches(const KeyDef& def, std::string_view key) {
    if (def.first == 0) return key == def.key;
    // Needs at least one character after the stem, which also makes `digits[0]` valid below.
    if (key.size() <= def.key.size() || key.substr(0, def.key.size()) != def.key) return false;
    std::string_view digits = key.substr(def.key.size());
    // "kFood03" is refused because `numbered` never writes leading zeros. Three digits at most
    // keep the sum under 1000, and "kFoodTTper5" fails here against the stem "kFood".
    if (digits.size() > 3 || digits[0] == '0') return false;
    int number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    // With `last` 0 any number passes, so "kAoBought40" matches; "kFood22" doesn't, as that stem
    // ends at 21.
    return def.last == 0 || (number >= def.first && number <= def.last);
}

}  // namespace

const KeyDef* GameKeys::find(std::string_view key) {
    // Plain keys first: "kHighScore" is a key of its own and the stem of "kHighScore%d".
    for (const KeyDef& def : kCatalogue) {
        if (def.first == 0 && def.key == key) return &def;
    }
    for (const KeyDef& def : kCatalogue) {
        if (def.first != 0 && matches(def, key)) return &def;
    }
    return nullptr;
}

const KeyDef* GameKeys::rangeOf(std::string_view key) {
    if (key.empty() || key[0] != 'k') return nullptr;  // every key with a range starts with k
    for (const KeyDef& def : kRanges) {
        if (matches(def, key)) return &def;
    }
    return nullptr;
}

void GameKeys::writeFirstRunDefaults() {
    DataManager* data = DataManager::getInstance();
    // Uses the setters that don't flush; a keyed setter here would put the marker on disk before
    // the other values.
    data->setEncryptedBoolForKey(keys::kIsFirstSetting, true);
    data->setEncryptedIntegerForKey(keys::kLevelPet, 1);
    for (const char* key : {keys::kDateSleep, keys::kDateBan, keys::kDateBuon, keys::kDateVesinh, keys::kDateNo}) {
        data->setEncryptedDateForKey(key, ZoDate::getCurrentDate());
    }
    for (const char* key : {keys::kPerSleep, keys::kPerBan, keys::kPerBuon, keys::kPerVesinh, keys::kPerNo}) {
        data->setEncryptedDoubleForKey(key, kFirstRunNeed);
    }
    for (std::size_t i = 0; i < kFoodGrowthPoints.size(); ++i) {
        // Keys count from 1 and the array from 0: index 18 writes -100 to "kFoodTTper19".
        data->setEncryptedIntegerForKey(keys::numbered(keys::kFoodTTper, static_cast<int>(i) + 1),
                                        kFoodGrowthPoints[i]);
    }
    data->setEncryptedDoubleForKey(keys::kSpeed, 1.0);
    data->setEncryptedBoolForKey(keys::kIsRoom1, true);
    data->setEncryptedBoolForKey(keys::kSoundMute, false);
    // The hour may go negative (00:00 to 02:59); the date is normalised only when it is used.
    ZoDate xemQC = ZoDate::getCurrentDate();
    xemQC.hour -= kXemQCHoursBack;
    data->setEncryptedDateForKey(keys::kDateXemQC, xemQC);
    data->synchronize();
}
