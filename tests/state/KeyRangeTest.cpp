// Values with a plain range read into it, whatever a tampered or damaged file holds.

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "pet/PetPerCent.h"
#include "state/DataManager.h"
#include "state/StateFixture.h"

namespace {

class KeyRangeTest : public StateTest {
protected:
    // Stores a value as a tampered file would hold it, bypassing nothing but the game's own writes.
    void tamper(const char* key, const char* text) { data().setEncryptedStringForKey(key, text); }
};

enum class Read { Int, Double };

struct RangeCase {
    const char* key;
    Read type;
    const char* stored;
    double reads;
};

const RangeCase kCases[] = {
    {"kLevelPet", Read::Int, "2147483647", 14650},  // the top of the int range
    {"kLevelPet", Read::Int, "14651", 14650},
    {"kLevelPet", Read::Int, "14650", 14650},  // the highest level is kept
    {"kLevelPet", Read::Int, "0", 1},
    {"kLevelPet", Read::Int, "-40", 1},
    {"kSoXu", Read::Int, "-1", 0},
    {"kSoXu", Read::Int, "2147483647", 2147483647},
    {"kFood3", Read::Int, "-7", 0},
    {"kFood21", Read::Int, "-2147483648", 0},
    {"kPerNo", Read::Double, "150", 100},
    {"kPerSleep", Read::Double, "-3.5", 0},
    {"kPerBuon", Read::Double, "nan", 0},
    {"kPerVesinh", Read::Double, "1e300", 100},
    // No plain range: kept as stored.
    {"kFoodTTper19", Read::Int, "-100", -100},
    {"KPerTangtruong", Read::Double, "-12.5", -12.5},
    {"kSpeed", Read::Double, "1000", 1000},
    {"kThan", Read::Int, "-3", -3},
};

TEST_F(KeyRangeTest, ValuesReadIntoTheirRange) {
    qe::LogCapture quiet;
    for (const RangeCase& c : kCases) {
        tamper(c.key, c.stored);
        const double read = c.type == Read::Int ? data().getIntergerWithKey(c.key) : data().getFloatWithKey(c.key);
        EXPECT_EQ(read, c.reads) << c.key << " stored as " << c.stored;
    }
}

TEST_F(KeyRangeTest, AValueOutsideItsRangeIsLoggedOncePerKey) {
    tamper("kLevelPet", "99999");
    tamper("kSoXu", "-5");
    qe::LogCapture log;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(data().getIntergerWithKey("kLevelPet"), 14650);
        EXPECT_EQ(data().getIntergerWithKey("kSoXu"), 0);
    }
    EXPECT_EQ(log.lineCount(), 2) << log.text();
    EXPECT_TRUE(log.contains("\"kLevelPet\" holds 99999")) << log.text();
    // The stored text is left alone: only the read is held in range.
    std::string plain;
    ASSERT_TRUE(DataManager::decodeValue("kLevelPet", store().getString("kLevelPet"), plain));
    EXPECT_EQ(plain, "99999");
}

TEST_F(KeyRangeTest, ATamperedLevelAtTheTopOfTheIntRangeGivesTheHighestMilestone) {
    qe::LogCapture quiet;
    tamper("kLevelPet", "2147483647");
    // Computed without overflow (UBSan would stop the run otherwise): b = 2930, r = 0.
    EXPECT_EQ(PetPerCent::getInstance()->moc_TangTruong(), 250 * 2930 * 2930 + 350 * 2930);
}

}  // namespace
