/*
 * Checks the table of storage keys, the values a first launch writes from it, and the coin balance
 * kept under one of those keys. One test walks kCatalogue and expands its numbered entries through
 * keysOf, while another spells keys and values out by hand, so the table is not only compared with
 * itself. Tests on stored values go through the fixture's data() and store(), and call
 * reopenStore() where a value has to come back from disk. The lookup test needs no store, as it
 * uses only the catalogue and GameKeys::find.
 */
#include <climits>
#include <set>

#include "StateFixture.h"
#include "state/GameKeys.h"
#include "state/PayManager.h"

using GameKeysTest = StateTest;

namespace {

// Every key of a catalogue entry, numbered keys spelled out (the wardrobe's open range as 1 to 3).
std::vector<std::string> keysOf(const KeyDef& def) {
    // A first of 0 marks a plain key, used as it stands; any other entry is a stem that takes a
    // number.
    if (def.first == 0) return {std::string(def.key)};
    std::vector<std::string> out;
    // A last of 0 means the range has no end, so a bound has to be chosen here. With first 1 and
    // last 0 the loop would otherwise yield no key at all and the entry would go unchecked.
    int last = def.last == 0 ? 3 : def.last;
    for (int n = def.first; n <= last; ++n) out.push_back(keys::numbered(def.key, n));
    return out;
}

}  // namespace

// Compares the store with the firstRun rule of each catalogue entry and counts the keys that
// should have been written.
TEST_F(GameKeysTest, FirstRunDefaultsFollowTheCatalogue) {
    GameKeys::writeFirstRunDefaults();
    // Read after the defaults are written, so the date comparison below holds only while the
    // fixture's clock gives the same time to both reads.
    ZoDate now = ZoDate::getCurrentDate();
    int written = 0;
    for (const KeyDef& def : GameKeys::kCatalogue) {
        for (const std::string& key : keysOf(def)) {
            SCOPED_TRACE(key);
            switch (def.firstRun) {
                case FirstRun::Value:
                    ++written;
                    switch (def.type) {
                        case KeyType::Bool:
                            // The entry's value is a number for all three types; for a Bool,
                            // anything but 0 means true.
                            EXPECT_EQ(data().getBoolWithKey(key), def.value != 0);
                            break;
                        case KeyType::Int:
                            EXPECT_EQ(data().getIntergerWithKey(key), def.value);
                            break;
                        case KeyType::Double:
                            EXPECT_EQ(data().getFloatWithKey(key), def.value);
                            break;
                        default:
                            ADD_FAILURE() << "no first-run value of this type";
                    }
                    break;
                case FirstRun::FoodGrowth: {
                    ++written;
                    // The food number is whatever follows the stem: "kFoodTTper19" gives 19, which
                    // is index 18 of the points table.
                    int number = std::stoi(key.substr(def.key.size()));
                    EXPECT_EQ(data().getIntergerWithKey(key),
                              GameKeys::kFoodGrowthPoints[static_cast<std::size_t>(number - 1)]);
                    break;
                }
                case FirstRun::Now:
                    ++written;
                    EXPECT_EQ(data().getDateWithKey(key), now);
                    break;
                case FirstRun::NowMinus3Hours:
                    ++written;
                    // Only the presence of the key is checked here; the exact date has a test of
                    // its own below.
                    EXPECT_TRUE(store().contains(key));
                    break;
                case FirstRun::EveryLaunch:
                case FirstRun::DailyReset:
                case FirstRun::None:
                    // Asked of the store rather than read as a value, because a missing key would
                    // simply read as a default.
                    EXPECT_FALSE(store().contains(key));
                    break;
            }
        }
    }
    // kIsFirstSetting, kLevelPet, 5 dates, 5 needs, 21 growth values, kSpeed, kIsRoom1, kSoundMute, kDateXemQC.
    EXPECT_EQ(written, 37);
    // The loop sees catalogue keys only. The size of the whole store shows that no other key was
    // written: 2 + 5 + 5 + 21 + 4 = 37.
    EXPECT_EQ(store().entries().size(), 37u);
}

// The first run's values as the game's design lists them, keys spelled out: a wrong value or a
// misspelt key in the catalogue fails here.
TEST_F(GameKeysTest, FirstRunWritesTheDesignedValues) {
    GameKeys::writeFirstRunDefaults();
    for (const char* key : {"kIsFirstSetting", "kIsRoom1"}) EXPECT_TRUE(data().getBoolWithKey(key)) << key;
    // A missing flag also reads as false, so the next line alone could not tell a written false
    // from no entry.
    EXPECT_TRUE(store().contains("kSoundMute"));
    EXPECT_FALSE(data().getBoolWithKey("kSoundMute"));
    EXPECT_EQ(data().getIntergerWithKey("kLevelPet"), 1);
    EXPECT_EQ(data().getFloatWithKey("kSpeed"), 1.0);
    for (const char* key : {"kPerSleep", "kPerBan", "kPerBuon", "kPerVesinh", "kPerNo"})
        EXPECT_EQ(data().getFloatWithKey(key), 50.0) << key;
    const ZoDate now = ZoDate::getCurrentDate();
    for (const char* key : {"kDateSleep", "kDateBan", "kDateBuon", "kDateVesinh", "kDateNo"}) {
        EXPECT_TRUE(store().contains(key)) << key;
        EXPECT_EQ(data().getDateWithKey(key), now) << key;
    }
    // Growth points of one serving of foods 1 to 21; 19 is the pill against fullness, 21 the one
    // against sleepiness.
    const int growth[21] = {10, 20, 20, 35, 35, 10, 20, 20, 10, 20, 20, 20, 35, 35, 10, 10, 20, 10, -100, 35, 0};
    for (int food = 1; food <= 21; ++food) {
        const std::string key = "kFoodTTper" + std::to_string(food);
        // Food 21 has a growth of 0, which is also what a missing key reads as, so presence is
        // checked separately.
        EXPECT_TRUE(store().contains(key)) << key;
        EXPECT_EQ(data().getIntergerWithKey(key), growth[food - 1]) << key;
    }
    // Nothing is written for growth, coins or the sleep flag: they read as missing.
    for (const char* key : {"KPerTangtruong", "kSoXu", "kPetIsSleep", "kNamePet"})
        EXPECT_FALSE(store().contains(key)) << key;
}

// Mixes written keys with ones the first run leaves out: coins, growth and food stocks have no
// entry and must read as 0.
TEST_F(GameKeysTest, FreshInstallationAfterTheDefaults) {
    GameKeys::writeFirstRunDefaults();
    EXPECT_EQ(PayManager::getInstance()->getXu(), 0);
    EXPECT_EQ(data().getIntergerWithKey(keys::kLevelPet), 1);
    EXPECT_EQ(data().getFloatWithKey(keys::KPerTangtruong), 0.0);
    EXPECT_EQ(data().getIntergerWithKey(keys::kThan), 0);
    EXPECT_EQ(data().getIntergerWithKey(keys::kChan), 0);
    EXPECT_EQ(data().getIntergerWithKey(keys::kDau), 0);
    for (int food = 1; food <= 21; ++food) EXPECT_EQ(data().getIntergerWithKey(keys::numbered(keys::kFood, food)), 0);
    EXPECT_EQ(data().getIntergerWithKey("kFoodTTper19"), -100);
    EXPECT_EQ(data().getIntergerWithKey("kFoodTTper21"), 0);
    EXPECT_EQ(data().getFloatWithKey(keys::kPerNo), 50.0);
    EXPECT_EQ(data().getFloatWithKey(keys::kSpeed), 1.0);
    EXPECT_TRUE(data().getBoolWithKey(keys::kIsFirstSetting));
    EXPECT_TRUE(data().getBoolWithKey(keys::kIsRoom1));
    EXPECT_FALSE(data().getBoolWithKey(keys::kSoundMute));
}

// The store is reopened before anything is read, so both the values and the count must come from
// the file.
TEST_F(GameKeysTest, DefaultsReachTheDiskTogether) {
    GameKeys::writeFirstRunDefaults();
    reopenStore();
    EXPECT_TRUE(data().getBoolWithKey(keys::kIsFirstSetting));
    EXPECT_EQ(data().getIntergerWithKey("kFoodTTper20"), 35);
    EXPECT_TRUE(store().contains(keys::kDateXemQC));
    EXPECT_EQ(store().entries().size(), 37u);
}

TEST_F(GameKeysTest, XemQCDateIsThreeHoursBackWithTheHourKeptAsItFalls) {
    clock_->set(localTime(2026, 12, 20, 1, 30, 0));
    GameKeys::writeFirstRunDefaults();
    ZoDate xemQC = data().getDateWithKey(keys::kDateXemQC);
    // The fields are the year from 1900, the month from 0, then day, hour, minute and second.
    // Three hours back from 1 gives hour -2, and the day stays at 20 through writing and reading.
    EXPECT_EQ(xemQC.toString(), "126 11 20 -2 30 0");
    // Adding 0 is enough to normalise the date: hour -2 on the 20th becomes 22 on the 19th.
    EXPECT_EQ((xemQC + 0).toString(), "126 11 19 22 30 0");
}

TEST_F(GameKeysTest, NeedDatesAreEachReadFromTheClock) {
    GameKeys::writeFirstRunDefaults();
    for (const char* key : {keys::kDateSleep, keys::kDateBan, keys::kDateBuon, keys::kDateVesinh, keys::kDateNo}) {
        EXPECT_EQ(data().getDateWithKey(key).toString(), ZoDate::getCurrentDate().toString()) << key;
    }
}

TEST(GameKeysCatalogue, KeysAreUniqueAndFoundByName) {
    std::set<std::pair<std::string_view, bool>> seen;  // a stem may also be a plain key ("kHighScore")
    for (const KeyDef& def : GameKeys::kCatalogue) {
        // insert reports false for a pair already in the set, so two entries with the same name
        // and of the same kind fail here.
        EXPECT_TRUE(seen.insert({def.key, def.first != 0}).second) << def.key;
    }

    struct Lookup {
        const char* key;
        const char* entry;  // null: unknown
    };
    // Besides plain hits, the rows cover letter case, both ends of a range and the numbers just
    // outside it, a leading zero, and stems that begin another key: "kFoodTTper19" must not be
    // taken for "kFood", nor "kDailyNumClaim" for "kDailyNum".
    const Lookup lookups[] = {
        {"kPerNo", "kPerNo"},
        {"KPerTangtruong", "KPerTangtruong"},
        {"kperno", nullptr},
        {"kFood1", "kFood"},
        {"kFood21", "kFood"},
        {"kFood22", nullptr},
        {"kFood0", nullptr},
        {"kFood01", nullptr},
        {"kFoodTTper19", "kFoodTTper"},
        {"kDailyNum3", "kDailyNum"},
        {"kDailyNum4", nullptr},
        {"kDailyNumClaim", "kDailyNumClaim"},
        {"kHighScore", "kHighScore"},
        {"kHighScore6", "kHighScore"},
        {"kHighScore7", nullptr},
        {"kEventDone2", "kEventDone"},
        {"kAoBought12", "kAoBought"},
        {"isGoTam", "isGoTam"},
    };
    for (const Lookup& l : lookups) {
        const KeyDef* def = GameKeys::find(l.key);
        if (l.entry == nullptr) {
            EXPECT_EQ(def, nullptr) << l.key;
        } else {
            // Stops the test on null, since the next line reads through the pointer.
            ASSERT_NE(def, nullptr) << l.key;
            EXPECT_EQ(def->key, l.entry) << l.key;
        }
    }
    // Both entries are named "kHighScore", so only first tells the numbered one from the plain
    // one.
    EXPECT_EQ(GameKeys::find("kHighScore6")->first, 1);
    EXPECT_EQ(GameKeys::find("kHighScore")->first, 0);
}

// --- wallet ----------------------------------------------------------------------------------

using PayManagerTest = StateTest;

// The shortfall is dropped, not owed: 20 - 30 is held at 0, and 15 more coins then give 15 rather
// than 5.
TEST_F(PayManagerTest, SpendingMoreThanHeldLeavesZero) {
    PayManager* wallet = PayManager::getInstance();
    EXPECT_EQ(wallet->getXu(), 0);
    wallet->congXu(20);
    wallet->congXu(-30);
    EXPECT_EQ(wallet->getXu(), 0);
    wallet->congXu(15);
    EXPECT_EQ(wallet->getXu(), 15);
    EXPECT_EQ(data().getIntergerWithKey(keys::kSoXu), 15);
}

TEST_F(PayManagerTest, EveryChangeIsOnDisk) {
    PayManager::getInstance()->congXu(500);
    reopenStore();
    EXPECT_EQ(PayManager::getInstance()->getXu(), 500);
}

TEST_F(PayManagerTest, BalanceStaysWithinZeroAndIntMax) {
    struct Case {
        int balance, change, expected;
    };
    const Case cases[] = {
        {INT_MAX - 10, 100, INT_MAX},  // would wrap to a large negative number
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MAX, -1, INT_MAX - 1},
        {5, INT_MIN, 0},
        {0, INT_MIN, 0},
        {100, -100, 0},
        {100, 0, 100},
        {-40, 10, 10},  // a damaged negative balance counts as 0
    };
    for (const Case& c : cases) {
        // Written past the wallet, so that a case can start from a balance congXu would not leave
        // behind, such as -40.
        data().setIntergerWithKey(keys::kSoXu, c.balance);
        PayManager::getInstance()->congXu(c.change);
        // The last case shows that the old balance is raised to 0 before the change is added: -40
        // + 10 held at 0 would give 0, not 10.
        EXPECT_EQ(data().getIntergerWithKey(keys::kSoXu), c.expected) << c.balance << " + " << c.change;
    }
    data().setIntergerWithKey(keys::kSoXu, -40);
    // Reading alone must hide a negative balance too, with no congXu call before it.
    EXPECT_EQ(PayManager::getInstance()->getXu(), 0);
}
