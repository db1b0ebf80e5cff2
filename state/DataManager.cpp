/*
 * Passes typed values to and from the settings store as enciphered text. A write goes from
 * ValueText or ZoDate text through `encodeValue` into the store, and a read goes back through
 * `decodeValue`, then the parser, then for numbers the range check. The typed accessors all go
 * through the two string methods, so damage and cipher failures are handled there. The storage key
 * doubles as the cipher key, so a stored text copied or renamed to another key won't decipher to
 * its value.
 */
#include "state/DataManager.h"

#include <openssl/crypto.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/SettingsStore.h"
#include "state/Aes256.h"
#include "state/Base64.h"
#include "state/GameKeys.h"
#include "state/ValueText.h"

namespace {

// Hands out a reference to the one static pointer, so that creating and resetting the singleton
// act on the same variable.
DataManager*& instanceSlot() {
    static DataManager* instance = nullptr;
    return instance;
}

const std::uint8_t* bytesOf(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

}  // namespace

DataManager* DataManager::getInstance() {
    DataManager*& instance = instanceSlot();
    if (!instance) instance = new DataManager;
    return instance;
}

// Pointers obtained from `getInstance` before this call dangle afterwards. Unsaved cached fields
// and the record of keys already logged go with the old object.
void DataManager::resetInstance() {
    DataManager*& instance = instanceSlot();
    delete instance;
    instance = nullptr;
}

// Reads the store and the shared generator, so both must be usable before the first `getInstance`.
// The theme isn't stored; it is drawn anew as 0, 1 or 2 for each instance.
DataManager::DataManager() {
    highScore_ = getEncryptedIntegerForKey("kHighScore", 0);
    soundMuted_ = getEncryptedBoolForKey("kSoundMute", false);
    themeID_ = qe::Random::shared().nextInt(0, 2);
}

// --- the stored text -------------------------------------------------------------------------

std::string DataManager::encodeValue(std::string_view key, std::string_view plain) {
    ByteArray record;
    Aes256 aes(bytesOf(key), key.size());
    // The whole length has to be announced first, because the padding count is written ahead of
    // the blocks. The salt is fresh each time, so encoding the same value twice normally gives
    // different texts for keys shorter than 32 bytes.
    aes.encrypt_start(plain.size(), record);
    aes.encrypt_continue(bytesOf(plain), plain.size(), record);
    aes.encrypt_end(record);
    // An empty result can only mean failure. Even an empty value has a record: under a
    // 10-character key it is 22 salt bytes and the padding byte, 23 bytes or 32 characters.
    if (aes.failed()) return {};
    return base64::encode(record.data(), record.size());
}

bool DataManager::decodeValue(std::string_view key, std::string_view stored, std::string& plain) {
    std::string record = base64::decode(stored);
    ByteArray clear;
    // The plain text is never longer than the record, so appending doesn't reallocate and leave a
    // copy behind that the wipe below would miss.
    clear.reserve(record.size());
    Aes256 aes(bytesOf(key), key.size());
    aes.decrypt_start(record.size());
    aes.decrypt_continue(bytesOf(record), record.size(), clear);
    aes.decrypt_end(clear);
    // Must come before the wipe. For a damaged record `decrypt_end` has already cleared `clear`,
    // so `plain` ends up empty.
    plain.assign(clear.begin(), clear.end());
    if (!clear.empty()) OPENSSL_cleanse(clear.data(), clear.size());
    return !aes.damaged();
}

void DataManager::setEncryptedStringForKey(std::string_view key, std::string_view value) {
    std::string stored = encodeValue(key, value);
    if (stored.empty()) {
        // Only a refusal of the cipher library gets here; the old value stays.
        qe::logError("DataManager: could not encipher the value of \"%.*s\"; it keeps its old value",
                     static_cast<int>(key.size()), key.data());
        return;
    }
    qe::SettingsStore::shared().setString(key, stored);
}

std::string DataManager::getEncryptedStringForKey(std::string_view key, std::string_view fallback) {
    std::string stored = qe::SettingsStore::shared().getString(key, {});
    if (stored.empty()) return std::string(fallback);
    std::string plain;
    if (!decodeValue(key, stored, plain)) {
        qe::logWarning("DataManager: the stored value of \"%.*s\" is damaged; it reads as missing",
                       static_cast<int>(key.size()), key.data());
    }
    // Damaged text comes back empty rather than as `fallback`. The typed reads pass an empty
    // fallback and test for empty text, so they treat damaged and missing values alike.
    return plain;
}

// --- typed writes without flushing -----------------------------------------------------------

void DataManager::setEncryptedIntegerForKey(std::string_view key, int value) {
    setEncryptedStringForKey(key, ValueText::fromInt(value));
}

void DataManager::setEncryptedBoolForKey(std::string_view key, bool value) {
    setEncryptedStringForKey(key, ValueText::fromBool(value));
}

void DataManager::setEncryptedDoubleForKey(std::string_view key, double value) {
    setEncryptedStringForKey(key, ValueText::fromDouble(value));
}

void DataManager::setEncryptedDateForKey(std::string_view key, const ZoDate& value) {
    setEncryptedStringForKey(key, value.toString());
}

// --- typed reads -----------------------------------------------------------------------------
// An empty deciphered text counts as missing, like no value at all.

template <typename T>
T DataManager::intoRange(std::string_view key, T value) {
    // Only the value returned is limited; the stored text stays as it is until the next write. A
    // stored "kLevelPet" of 20000 reads as 14650 every time.
    const KeyDef* range = GameKeys::rangeOf(key);
    if (range == nullptr) return value;
    const double low = range->value, high = range->max;
    // A NaN compares false both ways; it reads as the low end too.
    if (value >= low && value <= high) return value;
    const T held = value > high ? static_cast<T>(high) : static_cast<T>(low);
    // `insert` reports true only for a key not yet in the set, which keeps a value that is read
    // often from filling the log.
    if (outOfRangeLogged_.insert(std::string(key)).second) {
        qe::logWarning("DataManager: \"%.*s\" holds %s, outside %g to %g; it reads as %g", static_cast<int>(key.size()),
                       key.data(), ValueText::fromDouble(static_cast<double>(value)).c_str(), low, high,
                       static_cast<double>(held));
    }
    return held;
}

int DataManager::getEncryptedIntegerForKey(std::string_view key, int fallback) {
    std::string text = getEncryptedStringForKey(key, {});
    // The fallback skips the range check: a missing "kLevelPet" read with fallback 0 gives 0,
    // although its range starts at 1.
    return text.empty() ? fallback : intoRange(key, ValueText::toInt(text));
}

bool DataManager::getEncryptedBoolForKey(std::string_view key, bool fallback) {
    std::string text = getEncryptedStringForKey(key, {});
    return text.empty() ? fallback : ValueText::toBool(text);
}

double DataManager::getEncryptedDoubleForKey(std::string_view key, double /*fallback*/) {
    std::string text = getEncryptedStringForKey(key, {});
    return text.empty() ? 0.0 : intoRange(key, ValueText::toDouble(text));
}

ZoDate DataManager::getEncryptedDateForKey(std::string_view key) {
    std::string text = getEncryptedStringForKey(key, {});
    if (text.empty()) return ZoDate::getCurrentDate();
    // Text that is present but unparsable gets the same result as missing text, plus a warning.
    // The current date isn't written back, so each later read takes the clock again.
    std::optional<ZoDate> date = ZoDate::parse(text);
    if (!date) {
        qe::logWarning("DataManager: the date stored under \"%.*s\" does not parse; using the current date",
                       static_cast<int>(key.size()), key.data());
        return ZoDate::getCurrentDate();
    }
    return *date;
}

bool DataManager::synchronize() { return qe::SettingsStore::shared().flush(); }

DataManager::Transaction DataManager::beginTransaction() { return qe::SettingsStore::shared().beginTransaction(); }

// --- keyed operations ------------------------------------------------------------------------

void DataManager::setIntergerWithKey(std::string_view key, int value) {
    // The value must be in the store before the flush, or the flush would write the previous one.
    setEncryptedIntegerForKey(key, value);
    synchronize();
}

int DataManager::getIntergerWithKey(std::string_view key) { return getEncryptedIntegerForKey(key, 0); }

void DataManager::setBoolWithKey(std::string_view key, bool value) {
    setEncryptedBoolForKey(key, value);
    synchronize();
}

bool DataManager::getBoolWithKey(std::string_view key) { return getEncryptedBoolForKey(key, false); }

void DataManager::setFLoatWithKey(std::string_view key, double value) {
    setEncryptedDoubleForKey(key, value);
    synchronize();
}

double DataManager::getFloatWithKey(std::string_view key) { return getEncryptedDoubleForKey(key, 0.0); }

void DataManager::setDateWithKey(std::string_view key, const ZoDate& value) {
    setEncryptedDateForKey(key, value);
    synchronize();
}

ZoDate DataManager::getDateWithKey(std::string_view key) { return getEncryptedDateForKey(key); }

// Storing an empty text still creates a record, but typed reads of that key then see it as
// missing.
void DataManager::setStringWithKey(std::string_view key, std::string_view value) {
    setEncryptedStringForKey(key, value);
    synchronize();
}

std::string DataManager::getStringWithKey(std::string_view key) { return getEncryptedStringForKey(key, {}); }
