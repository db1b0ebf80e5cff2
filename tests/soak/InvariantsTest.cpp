// The soak's checks: each broken store is caught with a message that names the key, and a sound
// store passes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/SettingsStore.h"
#include "state/DataManager.h"
#include "tools/soak/Invariants.h"

namespace fs = std::filesystem;
using namespace quillo::soak;

namespace {

// A store as the game leaves it after its first launch, in plain text.
std::vector<std::pair<std::string, std::string>> soundPlain() {
    // Several values sit on the edge of what is allowed: needs at exactly 0 and 100, a need
    // written with an exponent, coins at the largest int and an empty food count. A check made too
    // strict therefore fails on the sound store.
    return {{"kIsFirstSetting", "true"},  {"kLevelPet", "1"},        {"kPerSleep", "50"}, {"kPerBan", "0"},
            {"kPerBuon", "100"},          {"kPerVesinh", "33.3333"}, {"kPerNo", "1e-05"}, {"kSoXu", "2147483647"},
            {"kDateNo", "126 5 1 9 0 0"}, {"kNamePet", "Quillo"},    {"kFood3", ""}};
}

// Keeps the order of the list, so a test can refer to an entry by its position.
Entries encoded(const std::vector<std::pair<std::string, std::string>>& plain) {
    Entries out;
    for (const auto& [key, text] : plain) out.emplace_back(key, DataManager::encodeValue(key, text));
    return out;
}

// Replaces the value if the key is in the sound store and appends it if not, so the key never
// occurs twice. "kSoXu" is replaced in place, while "kSomethingNew" becomes a twelfth entry.
Entries with(std::string key, std::string text) {
    auto plain = soundPlain();
    bool replaced = false;
    for (auto& [k, v] : plain) {
        if (k == key) {
            v = text;
            replaced = true;
        }
    }
    if (!replaced) plain.emplace_back(key, text);
    return encoded(plain);
}

Entries without(const std::string& key) {
    auto plain = soundPlain();
    std::erase_if(plain, [&](const auto& kv) { return kv.first == key; });
    return encoded(plain);
}

TEST(SoakInvariants, SoundStorePasses) {
    StoreFacts facts;
    // The facts are filled in through the pointer, which other tests leave out when they need only
    // the verdict.
    EXPECT_FALSE(checkStoredValues(encoded(soundPlain()), true, &facts));
    EXPECT_EQ(facts.values, soundPlain().size());
    EXPECT_EQ(facts.unknownKeys, 0u);
}

struct Broken {
    const char* key;
    const char* text;
    const char* expected;
};

class BrokenStore : public ::testing::TestWithParam<Broken> {};

// The message has to name both the key and the reason, so a store refused for some other fault
// does not pass as caught.
TEST_P(BrokenStore, IsCaught) {
    const Broken& b = GetParam();
    auto problem = checkStoredValues(with(b.key, b.text), true);
    ASSERT_TRUE(problem) << b.key << " = " << b.text;
    EXPECT_NE(problem->find(b.key), std::string::npos) << *problem;
    EXPECT_NE(problem->find(b.expected), std::string::npos) << *problem;
}

// The limits are tried just past their edge: 2147483648 is one more than the coins of the sound
// store, and 100.5 and -0.001 lie barely outside the range. "12abc" shows that a number with text
// after it is refused. "nan" needs a case of its own because every ordered comparison with it is
// false, so testing only for below 0 or above 100 would let it through.
INSTANTIATE_TEST_SUITE_P(
    Values, BrokenStore,
    ::testing::Values(Broken{"kSoXu", "-1", "coins are negative"},
                      Broken{"kSoXu", "2147483648", "beyond the int range"}, Broken{"kSoXu", "12abc", "not an integer"},
                      Broken{"kPerNo", "100.5", "outside 0 to 100"}, Broken{"kPerSleep", "-0.001", "outside 0 to 100"},
                      Broken{"kPerBan", "nan", "outside 0 to 100"}, Broken{"kPerBuon", "inf", "outside 0 to 100"},
                      Broken{"kPerVesinh", "fifty", "not a number"}, Broken{"kLevelPet", "0", "level is below 1"},
                      Broken{"kIsFirstSetting", "1", "not true or false"},
                      Broken{"kDateNo", "yesterday", "not a date"}));

TEST(SoakInvariants, UndecipherableValueIsCaught) {
    Entries entries = encoded(soundPlain());
    // This value goes in without encodeValue, and '!' is not in the base64 alphabet, so it cannot
    // be decoded.
    entries.emplace_back("kThan", "not!base64");
    auto problem = checkStoredValues(entries, true);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("\"kThan\" does not decipher"), std::string::npos) << *problem;
}

// The flag tells the check whether the game has been launched. Before that the level and the needs
// may be absent, and afterwards each of them must be there.
TEST(SoakInvariants, MissingNeedsAndLevelMatterOnlyAfterALaunch) {
    EXPECT_FALSE(checkStoredValues(without("kLevelPet"), false));
    EXPECT_FALSE(checkStoredValues(without("kPerNo"), false));
    EXPECT_TRUE(checkStoredValues(without("kLevelPet"), true));
    EXPECT_TRUE(checkStoredValues(without("kPerNo"), true));
}

TEST(SoakInvariants, KeysOutsideTheCatalogueAreCountedNotRefused) {
    StoreFacts facts;
    // An unknown key leaves the store valid and shows only in the count.
    EXPECT_FALSE(checkStoredValues(with("kSomethingNew", "x"), true, &facts));
    EXPECT_EQ(facts.unknownKeys, 1u);
}

TEST(SoakInvariants, DifferencesNameLostChangedAndNewKeys) {
    // Stored texts are compared as they are (a value enciphers differently each time it is written).
    Entries before = encoded({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    // The entry for "a" is reused from before, not encoded again, because a fresh encoding of "1"
    // would be a different text and "a" would be reported as changed.
    Entries after = {before[0], {"b", DataManager::encodeValue("b", "5")}, {"d", DataManager::encodeValue("d", "4")}};
    auto d = storeDifferences(before, after);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0], "\"b\" changed from \"2\" to \"5\"");
    EXPECT_EQ(d[1], "\"c\" lost");
    EXPECT_EQ(d[2], "\"d\" appeared");
}

TEST(SoakInvariants, UnflushedValueIsCaught) {
    fs::path dir = fs::temp_directory_path() / ("quillo-soak-unflushed-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        // The inner block destroys the store before its directory is removed.
        qe::SettingsStore store(dir);
        store.setString("kSoXu", DataManager::encodeValue("kSoXu", "10"));
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(checkNothingUnflushed(dir, store.entries()));
        // This write stays in memory. The file still holds 10 while the entries say 20, and the
        // message gives the value on disk first.
        store.setString("kSoXu", DataManager::encodeValue("kSoXu", "20"));
        auto problem = checkNothingUnflushed(dir, store.entries());
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find("\"kSoXu\" changed from \"10\" to \"20\""), std::string::npos) << *problem;
    }
    fs::remove_all(dir);
}

}  // namespace
