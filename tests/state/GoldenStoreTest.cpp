// A store file written once by an early version of the game (tests/data/state/settings.qstore) must
// keep reading back the same values through the engine store and DataManager: saves outlive the
// version that wrote them.
//
// The file was made by the disabled test below and is never rewritten by the build:
//   state_tests --gtest_also_run_disabled_tests --gtest_filter=GoldenStore.DISABLED_Write

#include <fstream>
#include <sstream>

#include "StateFixture.h"
#include "state/DailyReset.h"
#include "state/GameKeys.h"
#include "state/PayManager.h"

namespace {

const std::filesystem::path kGolden = std::filesystem::path(QUILLO_TEST_DATA_DIR) / "state" / "settings.qstore";
// At 43 characters this is longer than the other keys in the file, so long names are covered as
// well.
constexpr char kLongKey[] = "a storage key of well over thirty-two bytes";

// Binary mode keeps line ends as they are, so two results can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

class GoldenStore : public StateTest {
protected:
    void SetUp() override {
        // The zone is set before the base fixture starts, so that local times worked out from then
        // on are in UTC and do not depend on the machine running the test.
        zone_ = std::make_unique<ScopedTimeZone>("UTC");
        StateTest::SetUp();
    }
    // Held as a member so that the zone lasts through the whole test, until the fixture is
    // destroyed.
    std::unique_ptr<ScopedTimeZone> zone_;
};

TEST_F(GoldenStore, DISABLED_Write) {
    // A first launch at 01:30 (so "kDateXemQC" holds a negative hour), then some play.
    clock_->set(localTime(2026, 12, 20, 1, 30, 0));
    // With a fixed seed, anything the calls below draw from the shared generator comes out the
    // same on each run. Changing their order could change the values that ReadsBackEveryValue
    // expects.
    qe::Random::shared().seed(424242);
    GameKeys::writeFirstRunDefaults();
    DailyReset::setDailyValue();
    DailyReset::setEventValue();
    data().setBoolWithKey("kEventDone2", true);
    data().setStringWithKey(keys::kNamePet, "Quillo");
    data().setStringWithKey(keys::kAgePet, "2001");
    data().setBoolWithKey(keys::kisAddName, true);
    data().setBoolWithKey(keys::kisAddAge, true);
    PayManager::getInstance()->congXu(1234567);
    data().setFLoatWithKey(keys::KPerTangtruong, 100.0 / 3);
    data().setIntergerWithKey("kFood5", 3);
    data().setIntergerWithKey("kHighScore4", 57);
    data().setBoolWithKey("kAoBought2", true);
    data().setIntergerWithKey(keys::kThan, 2);
    data().setStringWithKey("kEmptyText", "");
    data().setIntergerWithKey(kLongKey, -100);
    std::filesystem::create_directories(kGolden.parent_path());
    // Replaces the kept file if there is one; without the option copy_file would fail on an
    // existing target.
    std::filesystem::copy_file(store().filePath(), kGolden, std::filesystem::copy_options::overwrite_existing);
}

// Reads a copy in the test's own directory, so the kept file is not the one being opened.
TEST_F(GoldenStore, ReadsBackEveryValue) {
    ASSERT_TRUE(std::filesystem::exists(kGolden)) << kGolden;
    std::filesystem::path copy = directory_ / qe::SettingsStore::kFileName;
    // The order matters: the fixture's store is closed, the copy takes the name the store looks
    // for, and only then is it opened again. copy_file has no overwrite option here, so it fails
    // if a store file already exists at that path.
    qe::SettingsStore::closeShared();
    std::filesystem::copy_file(kGolden, copy);
    // Taken before the store opens the copy, to compare with the bytes left at the end.
    const std::string before = fileBytes(copy);
    qe::SettingsStore::openShared(directory_);
    // Starts a new DataManager after the swap, so no state from the fixture's first store can
    // answer the reads below.
    DataManager::resetInstance();

    EXPECT_TRUE(data().getBoolWithKey(keys::kIsFirstSetting));
    EXPECT_EQ(data().getIntergerWithKey(keys::kLevelPet), 1);
    for (const char* key : {keys::kDateSleep, keys::kDateBan, keys::kDateBuon, keys::kDateVesinh, keys::kDateNo}) {
        EXPECT_EQ(data().getDateWithKey(key).toString(), "126 11 20 1 30 0") << key;
    }
    for (const char* key : {keys::kPerSleep, keys::kPerBan, keys::kPerBuon, keys::kPerVesinh, keys::kPerNo}) {
        EXPECT_EQ(data().getFloatWithKey(key), 50.0) << key;
    }
    for (int food = 1; food <= 21; ++food) {
        EXPECT_EQ(data().getIntergerWithKey(keys::numbered(keys::kFoodTTper, food)),
                  GameKeys::kFoodGrowthPoints[static_cast<std::size_t>(food - 1)])
            << food;
    }
    EXPECT_EQ(data().getFloatWithKey(keys::kSpeed), 1.0);
    EXPECT_TRUE(data().getBoolWithKey(keys::kIsRoom1));
    EXPECT_FALSE(data().getBoolWithKey(keys::kSoundMute));
    // The hour was stored as -2, three hours before 01:30, and must come back without being
    // carried into the previous day.
    EXPECT_EQ(data().getDateWithKey(keys::kDateXemQC).toString(), "126 11 20 -2 30 0");

    EXPECT_EQ(data().getIntergerWithKey(keys::kDailyState), 1);
    EXPECT_EQ(data().getIntergerWithKey(keys::kDailyNumClaim), 1);
    EXPECT_EQ(data().getIntergerWithKey("kDailyNum1"), 2);
    EXPECT_EQ(data().getIntergerWithKey("kDailyNum2"), 4);
    EXPECT_EQ(data().getIntergerWithKey("kDailyNum3"), 1);
    EXPECT_EQ(data().getIntergerWithKey(keys::kEventShare), 1);
    EXPECT_FALSE(data().getBoolWithKey("kEventCell1"));
    EXPECT_TRUE(data().getBoolWithKey("kEventDone2"));
    EXPECT_TRUE(data().getBoolWithKey("kEventDone3"));
    EXPECT_FALSE(data().getBoolWithKey("kEventDone4"));

    EXPECT_EQ(data().getStringWithKey(keys::kNamePet), "Quillo");
    EXPECT_EQ(data().getStringWithKey(keys::kAgePet), "2001");
    EXPECT_TRUE(data().getBoolWithKey(keys::kisAddName));
    EXPECT_TRUE(data().getBoolWithKey(keys::kisAddAge));
    EXPECT_EQ(PayManager::getInstance()->getXu(), 1234567);
    // The writer stored 100.0 / 3, but the saved text keeps six significant digits, so 33.3333 is
    // what reads back.
    EXPECT_DOUBLE_EQ(data().getFloatWithKey(keys::KPerTangtruong), 33.3333);
    EXPECT_EQ(data().getIntergerWithKey("kFood5"), 3);
    // Never written: a missing number reads as 0, just as the missing kPetIsSleep below reads as
    // false.
    EXPECT_EQ(data().getIntergerWithKey("kFood6"), 0);
    EXPECT_EQ(data().getIntergerWithKey("kHighScore4"), 57);
    EXPECT_TRUE(data().getBoolWithKey("kAoBought2"));
    EXPECT_EQ(data().getIntergerWithKey(keys::kThan), 2);
    EXPECT_EQ(data().getStringWithKey("kEmptyText"), "");
    EXPECT_EQ(data().getIntergerWithKey(kLongKey), -100);
    EXPECT_FALSE(data().getBoolWithKey(keys::kPetIsSleep));

    // Every stored text deciphers cleanly, and reading wrote nothing.
    for (const auto& [key, stored] : store().entries()) {
        std::string plain;
        EXPECT_TRUE(DataManager::decodeValue(key, stored, plain)) << key;
    }
    // Closed before the comparison, so that a write held back until closing would show up in the
    // file too.
    qe::SettingsStore::closeShared();
    EXPECT_EQ(fileBytes(copy), before);
}
