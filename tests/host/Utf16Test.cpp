// UTF-8 to UTF-16 and back, the form in which texts cross to the Java host.

#include <gtest/gtest.h>

#include <string>

#include "host/Utf16.h"

namespace {

// Vietnamese with U+1F437 (pig face), outside the Basic Multilingual Plane.
const std::string kText = "Heo nh\xe1\xbb\x9b b\xe1\xba\xa1n \xf0\x9f\x90\xb7";

TEST(Utf16, ACharacterOutsideTheBasicPlaneBecomesASurrogatePair) {
    const std::u16string units = utf16::fromUtf8(kText);
    const std::u16string expected = u"Heo nh\u1edb b\u1ea1n \xd83d\xdc37";
    EXPECT_EQ(units, expected);
    EXPECT_EQ(units.size(), 14u);
}

TEST(Utf16, TextsSurviveTheRoundTrip) {
    for (const std::string& text : {kText, std::string(), std::string("plain"), std::string("nul\0inside", 10),
                                    std::string("\xef\xbf\xbd\xf4\x8f\xbf\xbf\xc2\x80")}) {
        bool replaced = true;
        EXPECT_EQ(utf16::toUtf8(utf16::fromUtf8(text, &replaced)), text);
        EXPECT_FALSE(replaced);
    }
}

TEST(Utf16, IllFormedUtf8BecomesReplacementCharacters) {
    struct Row {
        std::string in;
        std::u16string out;
    };
    const Row table[] = {
        {"a\x80z", u"a\xfffdz"},                                     // stray continuation byte
        {"\xc0\xafz", u"\xfffd\xfffdz"},                             // overlong "/"
        {"\xed\xa0\xbd\xed\xb0\xb7", std::u16string(6, u'\xfffd')},  // surrogates written in UTF-8 (CESU-8)
        {"\xf4\x90\x80\x80", std::u16string(4, u'\xfffd')},          // above U+10FFFF
        {"ab\xe1\xbb", u"ab\xfffd\xfffd"},                           // cut off at the end
        {"\xc3(", u"\xfffd("},                                       // missing continuation
    };
    for (const Row& row : table) {
        bool replaced = false;
        EXPECT_EQ(utf16::fromUtf8(row.in, &replaced), row.out);
        EXPECT_TRUE(replaced);
        EXPECT_EQ(utf16::sanitizeUtf8(row.in), utf16::toUtf8(row.out));
    }
}

TEST(Utf16, ALoneSurrogateBecomesAReplacementCharacter) {
    bool replaced = false;
    EXPECT_EQ(utf16::toUtf8(u"a\xd83d"
                            u"b",
                            &replaced),
              "a\xef\xbf\xbd"
              "b");
    EXPECT_TRUE(replaced);
    EXPECT_EQ(utf16::toUtf8(std::u16string(1, u'\xdc37')), "\xef\xbf\xbd");
}

}  // namespace
