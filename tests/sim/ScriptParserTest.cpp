// The simulator's script parser: what each well-formed line means, and that every malformed line
// is refused with a message that says what is wrong.

#include <gtest/gtest.h>

#include <string>

#include "tools/sim/Script.h"
#include "tools/sim/Utf8.h"

using namespace quillo::sim;

namespace {

// Feeds text to the script parser and checks the command or the error that comes back. parseLine
// takes one line and its number and gives a command, an error, or neither for a blank or comment
// line; parseScript does this for a whole text, collecting commands until the first bad line. Two
// tables hold the accepted and the refused lines, and the tests after them cover line numbers,
// UTF-8 splitting and damaged input. A field left out of a row here keeps its default, and that
// default is compared as well.
struct Good {
    const char* line;
    CommandKind kind;
    double seconds = 0;
    qe::Vec2 from{}, to{};
    const char* text = "";
    std::optional<int> number{};
};

class WellFormedLine : public ::testing::TestWithParam<Good> {};

// The 7 is arbitrary and must come back in the command unchanged. Since fields are compared even
// when a row leaves them out, a parser that filled in a value the command does not use would fail:
// "host onVideoDone" must leave number empty, not 0. The asserts come first because the lines
// after them dereference the optionals.
TEST_P(WellFormedLine, ParsesToItsCommand) {
    const Good& g = GetParam();
    LineResult r = parseLine(g.line, 7);
    ASSERT_FALSE(r.error) << *r.error;
    ASSERT_TRUE(r.command);
    const Command& c = *r.command;
    EXPECT_EQ(c.kind, g.kind);
    EXPECT_EQ(c.line, 7);
    EXPECT_DOUBLE_EQ(c.seconds, g.seconds);
    EXPECT_EQ(c.from, g.from);
    EXPECT_EQ(c.to, g.to);
    EXPECT_EQ(c.text, g.text);
    EXPECT_EQ(c.number, g.number);
}

using K = CommandKind;
// The rows fix the finer rules. A # begins a comment only after a blank, so "bt#2" stays whole
// while "Pig # a comment" is cut to "Pig", and inside quotes it is plain text. Unquoted text keeps
// its inner blanks and loses the trailing ones, so "Mr  Pig  " becomes "Mr  Pig". A wait may be 0
// but a sleep may also be negative, which moves the clock back. Tabs separate words, and a
// carriage return at the end is ignored.
INSTANTIATE_TEST_SUITE_P(
    Commands, WellFormedLine,
    ::testing::Values(
        Good{"launch", K::Launch}, Good{"  launch   # start the game", K::Launch}, Good{"wait 2.5", K::Wait, 2.5},
        Good{"wait 0", K::Wait, 0}, Good{"wait 1e-3", K::Wait, 0.001}, Good{"sleep 86400", K::Sleep, 86400},
        Good{"sleep -3600", K::Sleep, -3600}, Good{"background", K::Background}, Good{"foreground", K::Foreground},
        Good{"quit", K::Quit}, Good{"tap 320 568", K::Tap, 0, {320, 568}},
        Good{"tap -10.5 0.25", K::Tap, 0, {-10.5f, 0.25f}}, Good{"touch down 1 2", K::TouchDown, 0, {1, 2}},
        Good{"touch move 3 4", K::TouchMove, 0, {3, 4}}, Good{"touch up 5 6", K::TouchUp, 0, {5, 6}},
        Good{"drag 100 200 300 400 0.5", K::Drag, 0.5, {100, 200}, {300, 400}},
        Good{"press btNameOk", K::Press, 0, {}, {}, "btNameOk"},
        Good{"press \"name with blanks\"", K::Press, 0, {}, {}, "name with blanks"},
        Good{"press bt#2", K::Press, 0, {}, {}, "bt#2"}, Good{"type Quillo", K::Type, 0, {}, {}, "Quillo"},
        Good{"type Mr  Pig  ", K::Type, 0, {}, {}, "Mr  Pig"}, Good{"type Pig # a comment", K::Type, 0, {}, {}, "Pig"},
        Good{"type \"Pig #1\"", K::Type, 0, {}, {}, "Pig #1"},
        Good{"type \"say \\\"hi\\\"\"", K::Type, 0, {}, {}, "say \"hi\""},
        Good{"type Heo Hồng", K::Type, 0, {}, {}, "Heo Hồng"}, Good{"erase", K::Erase}, Good{"key back", K::KeyBack},
        Good{"host onVideoDone", K::Host, 0, {}, {}, "onVideoDone"},
        Good{"host onReward -5", K::Host, 0, {}, {}, "onReward", -5},
        Good{"host onReward 2147483647", K::Host, 0, {}, {}, "onReward", 2147483647}, Good{"dump tree", K::DumpTree},
        Good{"dump store", K::DumpStore}, Good{"dump store --raw", K::DumpStoreRaw}, Good{"dump host", K::DumpHost},
        Good{"dump audio", K::DumpAudio}, Good{"dump targets", K::DumpTargets},
        Good{"shot out/room1.png", K::Shot, 0, {}, {}, "out/room1.png"}, Good{"wait 1\r", K::Wait, 1},
        Good{"\twait\t3", K::Wait, 3}));

// Only a part of the message is compared, so the wording around it can change without touching the
// table.
struct Bad {
    const char* line;
    const char* message;  // a part of the error text
};

class MalformedLine : public ::testing::TestWithParam<Bad> {};

// A refused line must give no command at all, and the assert stops the test before a missing error
// is dereferenced.
TEST_P(MalformedLine, IsRefusedWithAMessage) {
    const Bad& b = GetParam();
    LineResult r = parseLine(b.line, 3);
    EXPECT_FALSE(r.command);
    ASSERT_TRUE(r.error) << "accepted: " << b.line;
    EXPECT_NE(r.error->find(b.message), std::string::npos) << "message: " << *r.error;
}

// Command words are case-sensitive and may not be quoted. A number has to use up its whole word,
// so "1s" and "0x10" are refused, and so are nan and inf, although the C library would read them.
// Limits are tried from outside: 2147483648 is one more than the largest value accepted above, and
// 1e9 seconds is over the 86400 allowed for a wait. Empty quotes count as a missing argument, and
// ".png" has the ending but no name before it.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedLine,
    ::testing::Values(
        Bad{"jump 3", "unknown command \"jump\""}, Bad{"Launch", "unknown command"},
        Bad{"launch now", "unexpected \"now\""}, Bad{"wait", "wait needs SECONDS"},
        Bad{"wait soon", "\"soon\" is not a number"}, Bad{"wait -1", "from 0 to 86400"},
        Bad{"wait 1e9", "from 0 to 86400"}, Bad{"wait nan", "not a number"}, Bad{"wait inf", "not a number"},
        Bad{"wait 1 2", "unexpected \"2\""}, Bad{"wait 0x10", "not a number"}, Bad{"wait 1s", "not a number"},
        Bad{"sleep -1e10", "from -3162240000 to"}, Bad{"tap 1", "tap needs X Y"}, Bad{"tap a b", "not a number"},
        Bad{"tap 1 2 3", "unexpected \"3\""}, Bad{"tap 1e30 0", "far off the screen"},
        Bad{"touch", "touch needs down, move or up"}, Bad{"touch sideways 1 2", "not down, move or up"},
        Bad{"touch down 1", "touch down needs X Y"}, Bad{"drag 1 2 3 4", "drag needs X1 Y1 X2 Y2 SECONDS"},
        Bad{"drag 1 2 3 4 -1", "from 0 to"}, Bad{"press", "press needs NAME"}, Bad{"press a b", "unexpected \"b\""},
        Bad{"press \"\"", "press needs NAME"}, Bad{"type", "type needs TEXT"}, Bad{"type \"\"", "type needs TEXT"},
        Bad{"type \"open", "unterminated"}, Bad{"type \"a\"b", "followed by a blank"},
        Bad{"type \"a\\q\"", "unknown escape"}, Bad{"type \xff\xfe", "not valid UTF-8"},
        Bad{"type \xed\xa0\x80", "not valid UTF-8"}, Bad{"erase all", "unexpected"}, Bad{"key", "key needs back"},
        Bad{"key home", "unknown key \"home\""}, Bad{"host", "host needs NAME"},
        Bad{"host 9lives", "not a callback name"}, Bad{"host onReward x", "not a 32-bit integer"},
        Bad{"host onReward 2147483648", "not a 32-bit integer"}, Bad{"host a 1 2", "unexpected \"2\""},
        Bad{"dump", "dump needs"}, Bad{"dump everything", "not tree, store, host, audio or targets"},
        Bad{"dump tree now", "unexpected"}, Bad{"dump store --cooked", "only --raw"},
        Bad{"shot", "shot needs FILE.png"}, Bad{"shot picture.jpg", "must end in .png"},
        Bad{"shot .png", "must end in .png"}, Bad{"\"launch\"", "cannot be quoted"},
        Bad{"wait\x01 1", "control character"}, Bad{"type a\x7f", "control character"}));

TEST(ScriptParser, NulByteIsAControlCharacter) {
    // The length is given because a plain C string would end at the NUL, and the parser would see
    // just "wait" and complain about missing seconds instead.
    LineResult r = parseLine(std::string_view("wait\0 1", 6), 1);
    ASSERT_TRUE(r.error);
    EXPECT_NE(r.error->find("control character"), std::string::npos);
}

// A blank line gives neither result, so a caller must not take a missing command for an error. The
// lone "\r" is an empty line of a file with CRLF line ends.
TEST(ScriptParser, BlankAndCommentLinesAreNoCommands) {
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"}) {
        LineResult r = parseLine(line, 1);
        EXPECT_FALSE(r.error) << line;
        EXPECT_FALSE(r.command) << line;
    }
}

TEST(ScriptParser, ScriptKeepsLineNumbersAcrossBlanksAndComments) {
    ParseResult r = parseScript("# smoke\n\nlaunch\nwait 1\r\n  # more\ndump tree\n");
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.commands.size(), 3u);
    EXPECT_EQ(r.commands[0].line, 3);
    EXPECT_EQ(r.commands[1].line, 4);
    EXPECT_EQ(r.commands[2].line, 6);
}

TEST(ScriptParser, ScriptStopsAtTheFirstBadLineAndNamesIt) {
    ParseResult r = parseScript("launch\nwait 1\nwiat 2\nbogus\n");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->line, 3);
    EXPECT_NE(r.error->message.find("\"wiat\""), std::string::npos);
    EXPECT_EQ(r.commands.size(), 2u);
}

// An empty script is valid and holds no commands.
TEST(ScriptParser, LastLineNeedsNoLineBreak) {
    ParseResult r = parseScript("launch\ndump tree");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.commands.size(), 2u);
    EXPECT_TRUE(parseScript("").ok());
    EXPECT_TRUE(parseScript("").commands.empty());
}

// One item is a whole code point, not a byte: the seven bytes of the first text give five items.
// Bad input anywhere empties the result, so the text cut short yields nothing, not even its valid
// "a" and "b".
TEST(ScriptParser, TypedTextSplitsIntoCharacters) {
    EXPECT_EQ(splitUtf8("Hồng!"), (std::vector<std::string>{"H", "\xe1\xbb\x93", "n", "g", "!"}));
    EXPECT_EQ(splitUtf8("\xf0\x9f\x90\xb7"), (std::vector<std::string>{"\xf0\x9f\x90\xb7"}));  // a pig face
    EXPECT_TRUE(splitUtf8("\xc0\xaf").empty()) << "overlong form";
    EXPECT_TRUE(splitUtf8("\xf4\x90\x80\x80").empty()) << "above U+10FFFF";
    EXPECT_TRUE(splitUtf8("ab\xe1\xbb").empty()) << "cut short";
}

// Every prefix of every well-formed line, and a few mutations of them, parse without crashing to
// either a command or an error, never both.
TEST(ScriptParser, AnyTextGivesACommandOrAnErrorNeverBoth) {
    std::string corpus =
        "launch\nwait 2.5\nsleep 60\ntap 320 568\ntouch down 1 2\ndrag 1 2 3 4 0.5\npress \"a b\"\n"
        "type \"x\\\"y\"\ntype H\xe1\xbb\x93ng\nhost onReward 3\ndump store --raw\nshot a.png\n# c\n";
    // Runs up to and including the full length, so the first text is empty and the last is the
    // whole corpus. Most cuts fall inside a word, a quoted text or a number.
    for (std::size_t cut = 0; cut <= corpus.size(); ++cut) {
        std::string text = corpus.substr(0, cut);
        ParseResult r = parseScript(text);
        if (!r.ok()) {
            EXPECT_FALSE(r.error->message.empty());
        }
        // These characters have a meaning of their own to the parser: quote, escape, comment,
        // separator, sign and line break, plus a byte that is never valid in UTF-8.
        for (char replace : {'"', '\\', '#', ' ', '\xff', '-', '\n'}) {
            std::string mutated = corpus;
            if (cut < mutated.size()) mutated[cut] = replace;
            LineResult line = parseLine(mutated.substr(0, mutated.find('\n', cut)), 1);
            // Only having both is wrong. Neither is allowed, since a change can turn a line into a
            // comment.
            EXPECT_FALSE(line.command && line.error);
        }
    }
}

}  // namespace
