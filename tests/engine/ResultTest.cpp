#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Result.h"

using namespace qe;

namespace {

Result<int> evenOnly(int n) {
    if (n % 2 != 0) return Result<int>::failure("item " + std::to_string(n), "must be even");
    // A plain value converts to a successful Result, so only failures need naming.
    return n;
}

TEST(ResultTest, HoldsTheValueOfASuccess) {
    Result<int> r = evenOnly(4);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, 4);
    EXPECT_EQ(r.valueOr(-1), 4);
}

TEST(ResultTest, HoldsWhereAndWhyOfAFailure) {
    Result<int> r = evenOnly(3);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().position, "item 3");
    EXPECT_EQ(r.error().message, "must be even");
    EXPECT_EQ(r.valueOr(-1), -1);
}

TEST(ResultTest, MovesAValueThatCannotBeCopied) {
    Result<std::unique_ptr<int>> r = std::make_unique<int>(7);
    ASSERT_TRUE(r);
    // Moving the Result first lets value() give up the pointer, which cannot be copied.
    std::unique_ptr<int> taken = std::move(r).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 7);
}

TEST(ResultTest, TheFileIsNamedOnceByTheFirstWhoKnowsIt) {
    // The inner name sticks: the second inFile finds the file already set and leaves it alone.
    Result<int> named = evenOnly(5).inFile("a.plist").inFile("b.plist");
    EXPECT_EQ(named.error().file, "a.plist");
    // A success has no error to name.
    EXPECT_TRUE(evenOnly(2).inFile("a.plist"));
}

struct TextCase {
    ParseError error;
    const char* describe;
    const char* text;
};

// Empty parts vanish along with their colon. describe() gives place and message; text() puts the
// file in front when there is one, so the two agree in the row without a file.
TEST(ResultTest, ErrorTextsLeaveOutWhatIsNotKnown) {
    const TextCase cases[] = {
        {{"Room1.csb", "root/panel", "\"size\" must be [x, y]"},
         "root/panel: \"size\" must be [x, y]",
         "Room1.csb: root/panel: \"size\" must be [x, y]"},
        {{"", "offset 12", "not well-formed XML"}, "offset 12: not well-formed XML", "offset 12: not well-formed XML"},
        {{"a.plist", "", "no <plist> element"}, "no <plist> element", "a.plist: no <plist> element"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.error.describe(), c.describe);
        EXPECT_EQ(c.error.text(), c.text);
    }
}

}  // namespace
