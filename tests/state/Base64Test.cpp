#include <gtest/gtest.h>

#include <string>

#include "state/Base64.h"

namespace {

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

struct Vector {
    std::string plain;
    const char* text;
};

}  // namespace

TEST(Base64, EncodesWithTheGameAlphabetAndPadding) {
    const Vector vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        // 62 is "_" and 63 is "-", where the standard alphabet has "+" and "/".
        {bytes({0xfb, 0xef, 0xbe}), "____"},
        {bytes({0xff, 0xff, 0xff}), "----"},
        {bytes({0xfb, 0xff}), "_-8="},
        {bytes({0x00}), "AA=="},
    };
    for (const Vector& v : vectors) {
        EXPECT_EQ(base64::encode(v.plain), v.text) << v.text;
        EXPECT_EQ(base64::decode(v.text), v.plain) << v.text;
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    for (std::size_t length = 0; length <= all.size(); length += 37) {
        std::string part = all.substr(0, length);
        EXPECT_EQ(base64::decode(base64::encode(part)), part) << length;
    }
}

TEST(Base64, SkipsCharactersOutsideTheAlphabet) {
    // "+" and "/" are not produced by this coder; they are skipped like "=" and line breaks.
    EXPECT_EQ(base64::decode("Zm9v+YmFy"), "foobar");
    EXPECT_EQ(base64::decode("Zm9v/Ym/Fy"), "foobar");
    EXPECT_EQ(base64::decode("Zm\n9v\r\nYm Fy"), "foobar");
    // "=" in the middle does not end the text.
    EXPECT_EQ(base64::decode("Zg==Zm8="), base64::decode("ZgZm8"));
    EXPECT_EQ(base64::decode("!!!!****"), "");
}

TEST(Base64, ShortFinalGroupsGiveOneOrTwoBytesAndALoneCharacterNothing) {
    EXPECT_EQ(base64::decode("Zg"), "f");
    EXPECT_EQ(base64::decode("Zm8"), "fo");
    EXPECT_EQ(base64::decode("Zm9vY"), "foo");
    EXPECT_EQ(base64::decode("Z"), "");
    // Leftover bits are dropped: "Zh" differs from "Zg" only in bits past the byte.
    EXPECT_EQ(base64::decode("Zh"), "f");
}

TEST(Base64, IncrementalCodersMatchTheOneShotForms) {
    base64::encode_t encoder;
    std::string plain = "Saved state of the pig";
    for (char c : plain) encoder(static_cast<std::uint8_t>(c));
    EXPECT_EQ(encoder.str(), base64::encode(plain));
    // str() finishes a copy; the encoder can go on.
    encoder(static_cast<std::uint8_t>('!'));
    EXPECT_EQ(encoder.str(), base64::encode(plain + "!"));

    base64::decode_t decoder;
    for (char c : base64::encode(plain)) decoder(c);
    EXPECT_EQ(decoder.str(), plain);
}
