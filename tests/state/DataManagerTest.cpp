/*
 * Checks how typed values travel to the store and back: a value becomes text, is enciphered under
 * its storage key, is coded as Base64 and is kept as a string. Tests compare what data() returns
 * with the raw text in store(), which exposes record sizes and padding. Empty and damaged records
 * read as missing. Keyed setters reach the disk at once, while the setEncrypted form tested here
 * waits for synchronize(). The text conversions need no store and are tested on their own.
 */
#include <climits>
#include <string>

#include "StateFixture.h"
#include "engine/core/Log.h"
#include "state/Aes256.h"
#include "state/Base64.h"
#include "state/ValueText.h"

namespace {

// Deciphers stored text without a typed getter, so a test sees the exact characters that were
// written. A failed decode is reported with the key but does not stop the test.
std::string plainOf(std::string_view key, std::string_view stored) {
    std::string plain;
    EXPECT_TRUE(DataManager::decodeValue(key, stored, plain)) << key;
    return plain;
}

}  // namespace

using DataManagerTest = StateTest;

TEST_F(DataManagerTest, ShortKeyRecordSizes) {
    // 26 salt bytes, the padding byte and one block: 43 bytes, 60 characters ending in "==".
    data().setFLoatWithKey("kPerNo", 50);
    std::string stored = store().getString("kPerNo");
    // 43 bytes are 14 groups of three and one byte over. That makes 15 groups of four characters,
    // and the lone last byte accounts for the "==".
    EXPECT_EQ(stored.size(), 60u);
    EXPECT_TRUE(stored.ends_with("=="));
    std::string record = base64::decode(stored);
    ASSERT_EQ(record.size(), 43u);
    EXPECT_EQ(record[26], 14);
    EXPECT_EQ(plainOf("kPerNo", stored), "50");
    EXPECT_EQ(data().getFloatWithKey("kPerNo"), 50.0);
}

TEST_F(DataManagerTest, StoredTextOfAFullLengthKeyIsTheKnownAnswer) {
    // FIPS-197 C.3 again, through the whole path: a 32-byte storage key (no salt), a 16-byte text.
    std::string key, plain;
    // The key starts with a zero byte, and so does the text, so both must be carried by length and
    // not as C strings.
    for (int i = 0; i < 32; ++i) key += static_cast<char>(i);
    for (int i = 0; i < 16; ++i) plain += static_cast<char>(i * 0x11);
    // 17 bytes are five groups of three and two bytes over, which gives 24 characters with one
    // "=".
    EXPECT_EQ(DataManager::encodeValue(key, plain), "AI6it8pRZ0W-6vxJkEtJYIk=");
    data().setStringWithKey(key, plain);
    EXPECT_EQ(store().getString(key), "AI6it8pRZ0W-6vxJkEtJYIk=");
    EXPECT_EQ(data().getStringWithKey(key), plain);
}

TEST_F(DataManagerTest, EmptyTextIsStoredAndReadsAsMissing) {
    data().setStringWithKey("kNamePet", "");
    std::string stored = store().getString("kNamePet");
    EXPECT_FALSE(stored.empty());
    std::string record = base64::decode(stored);
    // Stops the test on a wrong size, because byte 24 is read next.
    ASSERT_EQ(record.size(), 25u);  // 24 salt bytes and a zero padding byte, no blocks
    EXPECT_EQ(record[24], 0);
    EXPECT_EQ(data().getStringWithKey("kNamePet"), "");
    // An empty deciphered text counts as missing for every type.
    data().setStringWithKey("kLevelPet", "");
    data().setStringWithKey("kIsRoom1", "");
    data().setStringWithKey("kSpeed", "");
    EXPECT_EQ(data().getIntergerWithKey("kLevelPet"), 0);
    // The fallback of 9 shows that the empty text counts as missing; parsing it as a number would
    // give 0.
    EXPECT_EQ(data().getEncryptedIntegerForKey("kLevelPet", 9), 9);
    EXPECT_FALSE(data().getBoolWithKey("kIsRoom1"));
    EXPECT_EQ(data().getFloatWithKey("kSpeed"), 0.0);
}

TEST_F(DataManagerTest, KeyOf32BytesOrMoreHasNoSalt) {
    const std::string key = "a storage key of well over thirty-two bytes";
    data().setIntergerWithKey(key, 7);
    std::string first = store().getString(key);
    std::string record = base64::decode(first);
    // No salt, 1 padding byte and 1 block. The text "7" fills one byte of the block, hence the
    // padding count of 15.
    ASSERT_EQ(record.size(), 17u);
    EXPECT_EQ(record[0], 15);  // the padding byte comes first
    data().setIntergerWithKey(key, 7);
    EXPECT_EQ(store().getString(key), first);  // no salt: the same text every time
    EXPECT_EQ(data().getIntergerWithKey(key), 7);
}

TEST_F(DataManagerTest, SixteenByteTextHasPaddingZeroAndOneBlock) {
    data().setStringWithKey("kAgePet", "sixteen bytes!!!");
    std::string record = base64::decode(store().getString("kAgePet"));
    // A text that fills its block gets no extra block, unlike PKCS#7 padding, which would add 16
    // bytes here.
    ASSERT_EQ(record.size(), 25u + 1 + 16);  // "kAgePet" is 7 bytes: 25 salt bytes
    EXPECT_EQ(record[25], 0);
    EXPECT_EQ(data().getStringWithKey("kAgePet"), "sixteen bytes!!!");
}

TEST_F(DataManagerTest, SameValueTwiceGivesTwoTextsThatReadTheSame) {
    data().setIntergerWithKey("kSoXu", 250);
    std::string first = store().getString("kSoXu");
    data().setIntergerWithKey("kSoXu", 250);
    std::string second = store().getString("kSoXu");
    // The texts differ because each write draws new salt, so stored texts under short keys cannot
    // be compared to find out whether a value changed.
    EXPECT_NE(first, second);
    EXPECT_EQ(plainOf("kSoXu", first), "250");
    EXPECT_EQ(plainOf("kSoXu", second), "250");
}

TEST_F(DataManagerTest, ValueTextsByType) {
    // "kFoodTTper19" is -100 (the pill against fullness); a key without a range keeps any int.
    data().setIntergerWithKey("kFoodTTper19", -100);
    EXPECT_EQ(plainOf("kFoodTTper19", store().getString("kFoodTTper19")), "-100");
    EXPECT_EQ(data().getIntergerWithKey("kFoodTTper19"), -100);

    data().setBoolWithKey("kPetIsSleep", true);
    EXPECT_EQ(plainOf("kPetIsSleep", store().getString("kPetIsSleep")), "true");
    EXPECT_TRUE(data().getBoolWithKey("kPetIsSleep"));
    data().setBoolWithKey("kPetIsSleep", false);
    EXPECT_EQ(plainOf("kPetIsSleep", store().getString("kPetIsSleep")), "false");
    EXPECT_FALSE(data().getBoolWithKey("kPetIsSleep"));

    data().setFLoatWithKey("kPerBan", 100.0 / 3);
    EXPECT_EQ(plainOf("kPerBan", store().getString("kPerBan")), "33.3333");
    // Compares with 33.3333 and not 100.0 / 3: digits past the sixth are lost when the value is
    // written.
    EXPECT_DOUBLE_EQ(data().getFloatWithKey("kPerBan"), 33.3333);

    ZoDate date("126 11 20 21 52 49");
    data().setDateWithKey("kDateNo", date);
    EXPECT_EQ(plainOf("kDateNo", store().getString("kDateNo")), "126 11 20 21 52 49");
    EXPECT_EQ(data().getDateWithKey("kDateNo"), date);

    data().setStringWithKey("kNamePet", "Heo \xc4\x90\xe1\xbb\x8f");  // any bytes, UTF-8 included
    EXPECT_EQ(data().getStringWithKey("kNamePet"), "Heo \xc4\x90\xe1\xbb\x8f");
}

TEST(ValueText, DoublesKeepSixSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // The texts follow the %g style. 1e6 needs seven digits and turns to exponent form, 123456.7
    // rounds to 123457, and leading zeros do not count as significant, so 0.00555556 keeps six
    // digits.
    const Case cases[] = {
        {50, "50"},
        {100.0 / 3, "33.3333"},
        {0.00001, "1e-05"},
        {1e6, "1e+06"},
        {123456.7, "123457"},
        {99.99999, "100"},
        {0.5, "0.5"},
        {-2.25, "-2.25"},
        {0, "0"},
        {1.0 / 18000 * 100, "0.00555556"},
    };
    for (const Case& c : cases) EXPECT_EQ(ValueText::fromDouble(c.value), c.text) << c.text;
}

TEST(ValueText, ReadingFollowsAtoiAndStrtod) {
    struct IntCase {
        const char* text;
        int value;
    };
    // Leading blanks and a sign are accepted, and reading stops at the first character that is not
    // a digit, so "12abc" gives 12. Text with no digits gives 0, which looks the same as a real
    // zero.
    const IntCase ints[] = {
        {"42", 42},
        {"-100", -100},
        {"  7", 7},
        {"+3", 3},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        // Beyond the int range the value is held at the limit rather than wrapped.
        {"99999999999999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const IntCase& c : ints) EXPECT_EQ(ValueText::toInt(c.text), c.value) << c.text;

    EXPECT_DOUBLE_EQ(ValueText::toDouble("33.3333"), 33.3333);
    EXPECT_DOUBLE_EQ(ValueText::toDouble("1e-05"), 0.00001);
    EXPECT_DOUBLE_EQ(ValueText::toDouble(" 2.5kg"), 2.5);
    EXPECT_EQ(ValueText::toDouble("pig"), 0.0);
    // The view holds three bytes: 5, a zero byte and 9. The number ends at the zero byte, so the
    // result is 5 and not 59.
    EXPECT_EQ(ValueText::toDouble(std::string_view("5\0"
                                                   "9",
                                                   3)),
              5.0);

    EXPECT_TRUE(ValueText::toBool("true"));
    // Only the exact text "true" counts. Other case, a trailing blank or "1" all read as false.
    EXPECT_FALSE(ValueText::toBool("TRUE"));
    EXPECT_FALSE(ValueText::toBool("true "));
    EXPECT_FALSE(ValueText::toBool("1"));
}

TEST_F(DataManagerTest, MissingKeysReadAsTheirDefaults) {
    EXPECT_EQ(data().getIntergerWithKey("kSoXu"), 0);
    EXPECT_FALSE(data().getBoolWithKey("kPetIsSleep"));
    EXPECT_EQ(data().getFloatWithKey("KPerTangtruong"), 0.0);
    EXPECT_EQ(data().getStringWithKey("kNamePet"), "");
    EXPECT_EQ(data().getEncryptedStringForKey("kNamePet", "fallback"), "fallback");
    // The double read gives 0.0 for a missing value whatever fallback the caller passes; the int
    // and bool reads give the fallback.
    EXPECT_EQ(data().getEncryptedDoubleForKey("kSpeed", 1.5), 0.0);
    EXPECT_EQ(data().getEncryptedIntegerForKey("kSoXu", 7), 7);
    EXPECT_TRUE(data().getEncryptedBoolForKey("kPetIsSleep", true));
    // A missing date is now, and reading it writes nothing.
    EXPECT_EQ(data().getDateWithKey("kDateNo"), ZoDate::getCurrentDate());
    // Looks in the store directly, since reading the date again would give the current time
    // whether or not it had been saved.
    EXPECT_FALSE(store().contains("kDateNo"));
}

TEST_F(DataManagerTest, StoredTextWithPlusAndSlashDecodesWithThemSkipped) {
    data().setIntergerWithKey("kLevelPet", 12);
    std::string stored = store().getString("kLevelPet");
    // Inserts from back to front, so that an earlier insertion does not move the later positions.
    // The four added characters are skipped on decoding and the record stays the same.
    stored.insert(10, "+");
    stored.insert(3, "//");
    stored.insert(0, "+");
    store().setString("kLevelPet", stored);
    EXPECT_EQ(data().getIntergerWithKey("kLevelPet"), 12);
}

TEST_F(DataManagerTest, DamagedStoredTextsReadAsMissingWithOneLogLine) {
    std::string good = DataManager::encodeValue("kSoXu", "500");
    std::string record = base64::decode(good);
    struct Case {
        const char* what;
        std::string stored;
    };
    // The last two cases are intact records of other keys. The 9-byte kLevelPet gives 23 + 1 + 16
    // = 40 bytes, and read with the 27 salt bytes of kSoXu that leaves 12, not a whole block.
    // kThan is as long as kSoXu, so all lengths fit and only the 13 padding zeros can show the
    // wrong key.
    const Case cases[] = {
        {"too short", "QQ"},
        {"one character", "A"},
        {"not Base64 at all", "!!!!?*&^%$#@"},
        {"blocks not whole", base64::encode(record.substr(0, record.size() - 5))},
        {"padding count too big", base64::encode(record.substr(0, 26) + '\x20' + record.substr(27))},
        {"plain length below zero", base64::encode(record.substr(0, 26) + '\x09')},
        {"garbage", "Zm9vYmFyIGJheiBxdXV4IGZvb2JhciBiYXogcXV1eCBmb29iYXIgYmF6IHF1dXg="},
        {"another key's value", DataManager::encodeValue("kLevelPet", "500")},
        {"value of a key of the same length", DataManager::encodeValue("kThan", "500")},
    };
    for (const Case& c : cases) {
        store().setString("kSoXu", c.stored);
        // Starts after the write and anew for each case, so it counts only the lines of the three
        // reads below.
        qe::LogCapture log;
        EXPECT_EQ(data().getIntergerWithKey("kSoXu"), 0) << c.what;
        EXPECT_EQ(data().getStringWithKey("kSoXu"), "") << c.what;
        // Getting 3 back shows that a damaged value yields the caller's fallback and not a parsed
        // 0.
        EXPECT_EQ(data().getEncryptedIntegerForKey("kSoXu", 3), 3) << c.what;
        EXPECT_EQ(log.lineCount(), 3) << c.what;
        EXPECT_TRUE(log.contains("kSoXu")) << c.what;
    }
}

TEST_F(DataManagerTest, DateThatDoesNotParseReadsAsNow) {
    // The record itself is sound and deciphers; only the date text is too short, with two fields
    // where the other dates here have six. The one log line therefore comes from the date reading.
    data().setStringWithKey("kDateBan", "126 11");
    qe::LogCapture log;
    EXPECT_EQ(data().getDateWithKey("kDateBan"), ZoDate::getCurrentDate());
    EXPECT_EQ(log.lineCount(), 1);
}

// Uses each typed setter once with no synchronize() before the reopen, so every value read back
// was saved by its own setter.
TEST_F(DataManagerTest, KeyedWritesAreOnDiskAtOnce) {
    data().setIntergerWithKey("kSoXu", 321);
    data().setBoolWithKey("kisAddName", true);
    data().setFLoatWithKey("kPerNo", 12.5);
    data().setDateWithKey("kDateNo", ZoDate("126 5 1 8 0 0"));
    data().setStringWithKey("kNamePet", "Quillo");
    reopenStore();  // drops the store without a flush, as a killed process would
    EXPECT_EQ(data().getIntergerWithKey("kSoXu"), 321);
    EXPECT_TRUE(data().getBoolWithKey("kisAddName"));
    EXPECT_EQ(data().getFloatWithKey("kPerNo"), 12.5);
    EXPECT_EQ(data().getDateWithKey("kDateNo"), ZoDate("126 5 1 8 0 0"));
    EXPECT_EQ(data().getStringWithKey("kNamePet"), "Quillo");
}

TEST_F(DataManagerTest, CoreWritesWaitForSynchronize) {
    data().setEncryptedIntegerForKey("kSoXu", 5);
    // The new value can be read at once, though it is not on disk yet; the reopen below loses it.
    EXPECT_EQ(data().getIntergerWithKey("kSoXu"), 5);
    reopenStore();
    EXPECT_EQ(data().getIntergerWithKey("kSoXu"), 0);

    // Writes 6 and not 5 again, so the final read can only come from this write.
    data().setEncryptedIntegerForKey("kSoXu", 6);
    data().flush();  // does nothing
    data().synchronize();
    reopenStore();
    EXPECT_EQ(data().getIntergerWithKey("kSoXu"), 6);
}

TEST_F(DataManagerTest, CreationReadsTheCachedFields) {
    data().setIntergerWithKey("kHighScore", 77);
    data().setBoolWithKey("kSoundMute", true);
    EXPECT_EQ(data().getHighScore(), 0);  // read when the singleton was made, before the writes
    // Drops the singleton, so the next data() call builds a new one, which reads its fields from
    // the store again.
    DataManager::resetInstance();
    EXPECT_EQ(data().getHighScore(), 77);
    EXPECT_TRUE(data().getSoundMuted());
    EXPECT_GE(data().getThemeID(), 0);
    EXPECT_LE(data().getThemeID(), 2);
    // The cached fields live in memory only.
    data().setHighScore(5);
    // The setter changed the field to 5, but the stored value is still 77, so a new instance would
    // go back to 77.
    EXPECT_EQ(data().getIntergerWithKey("kHighScore"), 77);
}
