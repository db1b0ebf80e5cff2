#pragma once

// The only way the game reaches its saved state. Every value is turned into text, enciphered under
// a key made from its storage key's name (Aes256) and Base64-coded (base64) before it goes into the
// engine's settings store. Keyed writes flush the store at once; nothing is cached between uses
// except the three fields read at creation.

#include <set>
#include <string>
#include <string_view>

#include "engine/store/SettingsStore.h"
#include "state/ZoDate.h"

class DataManager {
public:
    // Created on first use (reading the cached fields) and never destroyed.
    static DataManager* getInstance();
    // Forgets the singleton so the next getInstance creates it afresh (tests, relaunches of the
    // simulator after the store was reopened).
    static void resetInstance();

    virtual ~DataManager() = default;

    // Cached fields, in memory only; the game reads the settings through the keyed operations.
    virtual int getHighScore() const { return highScore_; }
    virtual void setHighScore(int value) { highScore_ = value; }
    virtual bool getSoundMuted() const { return soundMuted_; }
    virtual void setSoundMuted(bool value) { soundMuted_ = value; }
    virtual int getThemeID() const { return themeID_; }
    virtual void setThemeID(int value) { themeID_ = value; }

    // Keyed reads and writes; every write flushes the store. Missing values read as 0, false, 0.0,
    // the current date and the empty text.
    void setIntergerWithKey(std::string_view key, int value);
    int getIntergerWithKey(std::string_view key);
    void setBoolWithKey(std::string_view key, bool value);
    bool getBoolWithKey(std::string_view key);
    void setFLoatWithKey(std::string_view key, double value);
    double getFloatWithKey(std::string_view key);
    void setDateWithKey(std::string_view key, const ZoDate& value);
    ZoDate getDateWithKey(std::string_view key);
    void setStringWithKey(std::string_view key, std::string_view value);
    std::string getStringWithKey(std::string_view key);

    // The core write: enciphers, encodes and stores, without flushing.
    void setEncryptedStringForKey(std::string_view key, std::string_view value);
    // The core read: `fallback` when nothing (or the empty text) is stored, else the deciphered
    // text. A damaged stored text deciphers to the empty text (and one log line).
    std::string getEncryptedStringForKey(std::string_view key, std::string_view fallback);

    // Typed writes without flushing.
    void setEncryptedIntegerForKey(std::string_view key, int value);
    void setEncryptedBoolForKey(std::string_view key, bool value);
    void setEncryptedDoubleForKey(std::string_view key, double value);
    void setEncryptedDateForKey(std::string_view key, const ZoDate& value);
    // Typed reads; `fallback` when the value is missing or empty. A key with a plain range
    // (GameKeys::kRanges) reads into that range, and a value outside it is logged once per key.
    int getEncryptedIntegerForKey(std::string_view key, int fallback);
    bool getEncryptedBoolForKey(std::string_view key, bool fallback);
    // 0.0 when the value is missing or empty, whatever `fallback` is: callers rely on it, and the
    // parameter stays for their sake.
    double getEncryptedDoubleForKey(std::string_view key, double fallback);
    // The current date when missing or when the text does not hold a date.
    ZoDate getEncryptedDateForKey(std::string_view key);

    // Flushes the engine store to disk. Returns false when the disk refused (the values stay and
    // the next write tries again; a run of failures is logged once). Inside a transaction it
    // writes nothing and returns true.
    bool synchronize();

    // A compound change of saved state (coins and goods, a claim and its payment): every write
    // until the scope object ends is visible to reads at once and reaches the disk in one
    // replacement at its end, so a kill leaves all of it or none. One begun inside another joins
    // it; only the outermost end writes.
    //
    //     DataManager::Transaction purchase = data->beginTransaction();
    //     PayManager::getInstance()->congXu(-price);
    //     data->setIntergerWithKey(foodKey, count + 1);
    //     purchase.commit();  // or leave the scope
    using Transaction = qe::SettingsStore::Transaction;
    Transaction beginTransaction();
    // Does nothing: every keyed write has flushed already.
    void flush() {}

    // The stored text of one value (for tests and the simulator's dumps) and the reverse, both
    // without touching the store.
    static std::string encodeValue(std::string_view key, std::string_view plain);
    // Returns false for a damaged text (then `plain` is empty).
    static bool decodeValue(std::string_view key, std::string_view stored, std::string& plain);

private:
    DataManager();

    int highScore_ = 0;
    bool soundMuted_ = false;
    int themeID_ = 0;
    // Keys already logged as out of their range in this run.
    std::set<std::string, std::less<>> outOfRangeLogged_;
    template <typename T>
    T intoRange(std::string_view key, T value);
};
