/*
 * Checks an AES-256 record format through one-shot calls and through start, continue and end
 * calls. A record holds salt, then one byte with the padding count, then the cipher blocks. A
 * storage key shorter than 32 bytes is completed by the salt, so key length decides where the
 * padding byte sits. Salt comes from the shared random generator, so a test that must predict or
 * repeat a record seeds the generator again just before writing. Expected results come from a
 * published answer, from OpenSSL called directly, or from reading a record back.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "state/Aes256.h"

namespace {

// Parses two digits at a time. An odd last digit is dropped by the loop condition, and a pair such
// as "zz" makes std::stoi throw.
ByteArray hex(std::string_view text) {
    ByteArray out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

ByteArray bytesOf(std::string_view text) { return ByteArray(text.begin(), text.end()); }

// One AES-256 block straight through the library, as a reference independent of the framing.
ByteArray referenceBlock(const ByteArray& key, const ByteArray& block) {
    // The unique_ptr frees the context however the function is left. The checks below are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    EXPECT_EQ(EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr), 1);
    // With padding off, one whole block in gives one whole block out and no final call is needed.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    ByteArray out(16);
    int length = 0;
    EXPECT_EQ(EVP_EncryptUpdate(ctx.get(), out.data(), &length, block.data(), 16), 1);
    EXPECT_EQ(length, 16);
    return out;
}

// Feeds the whole record as one piece through the incremental calls. The damage flag is read after
// decrypt_end, and callers that only compare text leave the pointer null.
ByteArray decryptOf(std::string_view key, const ByteArray& record, bool* damaged = nullptr) {
    Aes256 aes(bytesOf(key));
    ByteArray plain;
    aes.decrypt_start(record.size());
    aes.decrypt_continue(record, plain);
    aes.decrypt_end(plain);
    if (damaged) *damaged = aes.damaged();
    return plain;
}

class Aes256Test : public ::testing::Test {
protected:
    // Gives every test the same generator state, so its salts do not depend on which tests ran
    // before it.
    void SetUp() override { qe::Random::shared().seed(qe::Random::kDefaultSeed); }
};

}  // namespace

TEST_F(Aes256Test, FullLengthKeyHasNoSaltAndMatchesFips197) {
    // FIPS-197 appendix C.3: a 32-byte storage key is the whole cipher key; a 16-byte plain text
    // has padding 0, so the record is the padding byte and the one block.
    ByteArray key = hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    ByteArray plain = hex("00112233445566778899aabbccddeeff");
    ByteArray record;
    EXPECT_EQ(Aes256::encrypt(key, plain, record), 17u);
    ByteArray expected = hex("008ea2b7ca516745bfeafc49904b496089");
    EXPECT_EQ(record, expected);

    ByteArray back;
    EXPECT_EQ(Aes256::decrypt(key, record, back), 16u);
    EXPECT_EQ(back, plain);
}

// With no salt, a record depends only on key and text, so equal records show that bytes 33 and 34
// had no effect.
TEST_F(Aes256Test, KeysLongerThan32BytesUseTheirFirst32) {
    ByteArray key = hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    ByteArray longKey = key;
    longKey.push_back(0x77);
    longKey.push_back(0x88);
    ByteArray plain = hex("00112233445566778899aabbccddeeff");
    ByteArray a, b;
    Aes256::encrypt(key, plain, a);
    Aes256::encrypt(longKey, plain, b);
    EXPECT_EQ(a, b);
}

TEST_F(Aes256Test, SaltedRecordBuiltByHand) {
    // "kPerNo" is 6 bytes, so 26 salt bytes complete the key; "50" is padded with 14 zeros.
    qe::Random::shared().seed(12345);
    ByteArray salt;
    // Draws the salt in advance. Seeding again below rewinds the generator, so encrypt must take
    // these same 26 bytes, in order and with no other draw before them.
    for (int i = 0; i < 26; ++i) salt.push_back(qe::Random::shared().nextByte());
    qe::Random::shared().seed(12345);

    ByteArray record;
    EXPECT_EQ(Aes256::encrypt(bytesOf("kPerNo"), bytesOf("50"), record), 43u);

    // Storage key first, salt second: 6 + 26 = 32 bytes. The other order would give a different
    // cipher key.
    ByteArray cipherKey = bytesOf("kPerNo");
    cipherKey.insert(cipherKey.end(), salt.begin(), salt.end());
    ByteArray block = bytesOf("50");
    block.resize(16, 0);
    ByteArray expected = salt;
    expected.push_back(14);
    ByteArray cipher = referenceBlock(cipherKey, block);
    expected.insert(expected.end(), cipher.begin(), cipher.end());
    EXPECT_EQ(record, expected);
    EXPECT_EQ(decryptOf("kPerNo", record), bytesOf("50"));
}

TEST_F(Aes256Test, RecordLayoutByKeyAndTextLength) {
    struct Case {
        std::size_t keyLength, plainLength, recordLength;
        int pad;
    };
    // Record length is salt + 1 + 16 per block. For {6, 17, 59, 15}: 26 salt bytes, 1 padding byte
    // and 2 blocks make 59, and 32 - 17 leaves 15 bytes of padding.
    const Case cases[] = {
        {6, 0, 27, 0},                                            // salt and padding byte, no blocks
        {6, 1, 43, 15},          {6, 15, 43, 1}, {6, 16, 43, 0},  // exactly one block, no padding
        {6, 17, 59, 15},         {6, 32, 59, 0}, {31, 2, 1 + 1 + 16, 14},
        {32, 2, 0 + 1 + 16, 14},  // no salt: the record starts with the padding byte
        {40, 0, 1, 0},
    };
    for (const Case& c : cases) {
        ByteArray key(c.keyLength, 'k');
        ByteArray plain(c.plainLength, 'p');
        ByteArray record;
        Aes256::encrypt(key, plain, record);
        // Must stop the test on a mismatch, because the padding byte is read by index just below.
        ASSERT_EQ(record.size(), c.recordLength) << c.keyLength << "/" << c.plainLength;
        // Keys over 32 bytes are handled apart, since 32 - 40 would wrap around in an unsigned
        // type.
        std::size_t salt = c.keyLength >= 32 ? 0 : 32 - c.keyLength;
        EXPECT_EQ(record[salt], c.pad) << c.keyLength << "/" << c.plainLength;
        ByteArray back;
        Aes256::decrypt(key, record, back);
        EXPECT_EQ(back, plain) << c.keyLength << "/" << c.plainLength;
    }
}

TEST_F(Aes256Test, EqualBlocksUnderOneKeyGiveEqualCipherBlocks) {
    ByteArray record;
    Aes256::encrypt(ByteArray(32, 'k'), ByteArray(32, 'A'), record);
    ASSERT_EQ(record.size(), 33u);
    // Compares bytes 1 to 16 with bytes 17 to 32. The 32-byte key leaves no salt, so the first
    // block starts right after the padding byte.
    EXPECT_TRUE(std::equal(record.begin() + 1, record.begin() + 17, record.begin() + 17));
}

TEST_F(Aes256Test, FreshSaltForEveryWrite) {
    ByteArray a, b;
    Aes256::encrypt(bytesOf("kSoXu"), bytesOf("100"), a);
    Aes256::encrypt(bytesOf("kSoXu"), bytesOf("100"), b);
    // The generator is not seeded between the two writes, so the salts differ. Each record carries
    // its own salt and can still be read.
    EXPECT_NE(a, b);
    EXPECT_EQ(decryptOf("kSoXu", a), bytesOf("100"));
    EXPECT_EQ(decryptOf("kSoXu", b), bytesOf("100"));
}

TEST_F(Aes256Test, IncrementalFormsInAnyPiecesMatchTheOneShot) {
    std::string text = "a plain text of forty-one bytes in length";
    qe::Random::shared().seed(7);
    ByteArray whole;
    Aes256::encrypt(bytesOf("kNamePet"), bytesOf(text), whole);

    // The same seed gives the same salt; without it the two records could not be compared byte for
    // byte.
    qe::Random::shared().seed(7);
    Aes256 aes(bytesOf("kNamePet"));
    ByteArray pieces;
    aes.encrypt_start(text.size(), pieces);
    // Steps of 5 do not line up with 16-byte blocks, so a partial block has to be carried between
    // calls. The last piece is the single byte 41 - 40.
    for (std::size_t at = 0; at < text.size(); at += 5) {
        std::string_view piece = std::string_view(text).substr(at, 5);
        aes.encrypt_continue(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size(), pieces);
    }
    // The return value counts the whole record, 24 + 1 + 48 = 73 bytes, not just what the last
    // call added.
    EXPECT_EQ(aes.encrypt_end(pieces), whole.size());
    EXPECT_EQ(pieces, whole);

    Aes256 reader(bytesOf("kNamePet"));
    ByteArray plain;
    reader.decrypt_start(whole.size());
    // The 24 salt bytes fill eight pieces, and the ninth holds the padding byte with the first two
    // cipher bytes, so one call crosses from header to blocks.
    for (std::size_t at = 0; at < whole.size(); at += 3) {
        reader.decrypt_continue(whole.data() + at, std::min<std::size_t>(3, whole.size() - at), plain);
    }
    EXPECT_EQ(reader.decrypt_end(plain), text.size());
    EXPECT_EQ(plain, bytesOf(text));
}

TEST_F(Aes256Test, DamagedRecordsDecipherToNothing) {
    ByteArray good;
    Aes256::encrypt(bytesOf("kPerNo"), bytesOf("50"), good);  // 26 salt, pad 14, one block

    // Changes a copy, so each case starts from the intact 43-byte record.
    auto damagedCopy = [&](auto change) {
        ByteArray copy = good;
        change(copy);
        return copy;
    };
    struct Case {
        const char* what;
        ByteArray record;
    };
    const Case cases[] = {
        {"empty", {}},
        {"salt only", ByteArray(good.begin(), good.begin() + 26)},
        {"no blocks but padding", damagedCopy([](ByteArray& r) { r.resize(27); })},
        {"padding count above 15", damagedCopy([](ByteArray& r) { r[26] = 16; })},
        {"padding count 255", damagedCopy([](ByteArray& r) { r[26] = 255; })},
        {"blocks not whole", damagedCopy([](ByteArray& r) { r.resize(40); })},
        {"a byte too many", damagedCopy([](ByteArray& r) { r.push_back(0); })},
        {"other salt", damagedCopy([](ByteArray& r) { r[0] ^= 1; })},
        {"other cipher byte", damagedCopy([](ByteArray& r) { r[30] ^= 0x80; })},
    };
    for (const Case& c : cases) {
        bool damaged = false;
        // An exact-size heap copy, so that AddressSanitizer sees any read past the end.
        auto exact = std::make_unique<std::uint8_t[]>(c.record.size() + 0);
        std::copy(c.record.begin(), c.record.end(), exact.get());
        Aes256 aes(bytesOf("kPerNo"));
        ByteArray plain;
        aes.decrypt_start(c.record.size());
        aes.decrypt_continue(exact.get(), c.record.size(), plain);
        EXPECT_EQ(aes.decrypt_end(plain), 0u) << c.what;
        damaged = aes.damaged();
        EXPECT_TRUE(damaged) << c.what;
        EXPECT_TRUE(plain.empty()) << c.what;
    }
    // A record under another storage key fails its padding check.
    bool damaged = false;
    // A 7-byte key implies 25 salt bytes, which leaves 43 - 25 - 1 = 17 bytes for the blocks, not
    // a multiple of 16.
    EXPECT_TRUE(decryptOf("kPerBan", good, &damaged).empty());
    EXPECT_TRUE(damaged);
}

TEST_F(Aes256Test, RecordCutShortOfItsAnnouncedLengthIsDamaged) {
    ByteArray good;
    Aes256::encrypt(bytesOf("kLevelPet"), bytesOf("a value longer than one block"), good);
    Aes256 aes(bytesOf("kLevelPet"));
    ByteArray plain;
    aes.decrypt_start(good.size());
    // The record is 23 + 1 + 32 = 56 bytes and 40 are passed. They end on a block boundary, so
    // only the announced length shows that something is lacking, and no text of the first block
    // may remain.
    aes.decrypt_continue(good.data(), good.size() - 16, plain);
    EXPECT_EQ(aes.decrypt_end(plain), 0u);
    EXPECT_TRUE(aes.damaged());
    EXPECT_TRUE(plain.empty());
}

TEST_F(Aes256Test, BytesBeyondTheAnnouncedLengthAreIgnored) {
    ByteArray good;
    Aes256::encrypt(bytesOf("kLevelPet"), bytesOf("7"), good);
    ByteArray longer = good;
    // The extra 16 bytes form a whole block, so they would pass a check for whole blocks. Only the
    // announced 40 bytes mark where the record ends.
    longer.insert(longer.end(), 16, 0xee);
    Aes256 aes(bytesOf("kLevelPet"));
    ByteArray plain;
    aes.decrypt_start(good.size());
    aes.decrypt_continue(longer, plain);
    EXPECT_EQ(aes.decrypt_end(plain), 1u);
    EXPECT_FALSE(aes.damaged());
    EXPECT_EQ(plain, bytesOf("7"));
}
