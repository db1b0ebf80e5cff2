// The two name filters, case by case: keystrokes typed into the real editors (the naming scene and
// the renaming dialog), and what the field, the OK button and the label show afterwards.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "DialogsFixture.h"
#include "dialogs/AddNameVC.h"
#include "dialogs/EditName.h"
#include "dialogs/InforVC.h"
#include "dialogs/NameFilters.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace {

using namespace dialogtest;
using namefilter::OkButton;

// A keystroke: what the keyboard sends in one go (one character, a composed character, a paste),
// or the delete key.
const std::string kDelete = "\b";

// The two editors follow different rules, so the same keys can end differently: a pasted "Quillo"
// is refused by FirstRun and kept by Rename.
enum class Editor { FirstRun, Rename };

// One row of the table. The keys are sent in order, and the field and the button are compared only
// after the last one.
struct Case {
    // This text also becomes part of the test's name, so it must be unique among the rows of one
    // editor once its punctuation has turned into underscores. The same text may appear under both
    // editors, because the prefix tells them apart.
    const char* what;
    Editor editor;
    // Each entry is one insertion, however long it is. {"Q", "uillo"} is a typed letter followed
    // by a paste of five, not six keystrokes.
    std::vector<std::string> keys;
    std::string text;  // the field afterwards
    bool okEnabled;
};

// clang-format off
const Case kCases[] = {
    // The naming scene: ASCII letters, digits and single spaces, one character at a time.
    {"first-character space is removed",        Editor::FirstRun, {" "},                     "",      false},
    {"a letter after a refused space",          Editor::FirstRun, {" ", "Q"},                "Q",     true},
    {"two spaces in a row leave one",           Editor::FirstRun, {"a", " ", " "},           "a ",    true},
    {"one space between letters stays",         Editor::FirstRun, {"a", " ", "b"},           "a b",   true},
    {"double space inside a name",              Editor::FirstRun, {"a", " ", " ", "b"},      "a b",   true},
    {"accented letter is refused",              Editor::FirstRun, {"\u00E9"},                "",      false},
    {"accented letter after a letter",          Editor::FirstRun, {"Z", "o", "\u00EB"},      "Zo",    true},
    {"exclamation mark is refused",             Editor::FirstRun, {"a", "!"},                "a",     true},
    {"hyphen is refused",                       Editor::FirstRun, {"a", "-"},                "a",     true},
    {"pasted word is refused",                  Editor::FirstRun, {"Quillo"},                "",      false},
    {"pasted word after a letter",              Editor::FirstRun, {"Q", "uillo"},            "Q",     true},
    {"digits are letters here",                 Editor::FirstRun, {"R", "2"},                "R2",    true},
    {"euro sign is refused",                    Editor::FirstRun, {"\u20AC"},                "",      false},
    {"deleting the last letter disables OK",    Editor::FirstRun, {"a", kDelete},            "",      false},
    {"deleting a trailing space keeps OK",      Editor::FirstRun, {"a", " ", kDelete},       "a",     true},
    {"a byte that is no character",             Editor::FirstRun, {"a", "\xFF"},             "a",     true},
    {"a lone lead byte",                        Editor::FirstRun, {"a", "\xC3"},             "a",     true},
    // The renaming dialog: any letter, no punctuation of the table, no currency signs.
    {"a single space cannot be confirmed",      Editor::Rename,   {" "},                     " ",     false},
    {"two spaces in a row leave one",           Editor::Rename,   {"a", " ", " "},           "a ",    true},
    {"one space between letters stays",         Editor::Rename,   {"a", " ", "b"},           "a b",   true},
    {"accented letter is accepted",             Editor::Rename,   {"Z", "o", "\u00E9"},      "Zo\u00E9", true},
    {"e with diaeresis keeps the letter before", Editor::Rename,  {"Z", "o", "\u00EB"},      "Zo\u00EB", true},
    {"a with tilde is a letter, not a pound sign", Editor::Rename, {"\u00E3"},               "\u00E3", true},
    {"Vietnamese letter stays whole",           Editor::Rename,   {"L", "\u1EE3", "i"},      "L\u1EE3i", true},
    {"exclamation mark is refused",             Editor::Rename,   {"a", "!"},                "a",     true},
    {"every refused ASCII character",           Editor::Rename,   {"a", "~", "`", "@", "#", "$", "%", "^", "&", "*",
                                                                   "+", "(", ")", ";", ":", "=", "_", "{", "}", "[",
                                                                   "]", ",", ".", "<", ">", "?", "/", "|", "\"",
                                                                   "\\", "'", "-"},          "a",     true},
    {"euro sign is refused",                    Editor::Rename,   {"a", "\u20AC"},           "a",     true},
    {"euro sign alone",                         Editor::Rename,   {"\u20AC"},                "",      false},
    {"pound sign is refused",                   Editor::Rename,   {"a", "b", "\u00A3"},      "ab",    true},
    {"yen sign is refused",                     Editor::Rename,   {"\u00A5"},                "",      false},
    {"dong sign is refused",                    Editor::Rename,   {"a", "\u20AB"},           "a",     true},
    {"pasted word stays",                       Editor::Rename,   {"Quillo"},                "Quillo", true},
    {"pasted accented word stays",              Editor::Rename,   {"Ch\u00E8re"},            "Ch\u00E8re", true},
    {"a byte that is no character",             Editor::Rename,   {"a", "\xFF"},             "a",     true},
    {"a broken sequence in a paste",            Editor::Rename,   {"ab", "c\xE2\x82"},       "ab",    true},
    {"deleting keeps OK while letters remain", Editor::Rename,   {"a", " ", "b", kDelete, kDelete}, "a", true},
    {"deleting all but a leading space",        Editor::Rename,   {" ", "b", kDelete},       " ",     false},
};
// clang-format on

class NameFilterTable : public DialogsTest, public ::testing::WithParamInterface<Case> {
protected:
    // The editor of the case, on stage, with its field taking the keyboard.
    void open(Editor editor) {
        // TearDown empties the sprite frame cache, so the frames are loaded again for each case
        // before either editor is built.
        qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile("AddNameVC.plist");
        if (editor == Editor::FirstRun) {
            // The naming editor is a whole scene, so it is run directly and becomes the root of
            // the lookups.
            qe::Scene* scene = SceneCatalogue::createScene("AddNameVC.csb");
            ASSERT_NE(scene, nullptr);
            startScene(scene);
            root_ = scene;
        } else {
            qe::Scene* scene = startScene();
            qe::Node* profile = SceneCatalogue::createNode("InforVC.csb");
            ASSERT_NE(profile, nullptr);
            scene->addChild(profile, InforVC::kZOrder);
            // The renaming editor is a node placed on the profile dialog, so the profile has to be
            // on stage first. The lookups then start at the editor, not at the profile.
            qe::Node* editorNode = SceneCatalogue::createNode("EditName.csb");
            ASSERT_NE(editorNode, nullptr);
            profile->addChild(editorNode, 1000);
            frame();
            root_ = editorNode;
        }
        // Both layouts use the same node names, which lets one test body serve both editors.
        field_ = find<qe::ui::TextField>(root_, "nameTextField");
        ok_ = find<qe::ui::Button>(root_, "btNameOk");
        label_ = find<qe::ui::Text>(root_, "nameLabel");
        ASSERT_TRUE(field_ && ok_ && label_);
        // The tap attaches the field to the keyboard. The helpers that type send their text to the
        // input dispatcher and not to a field, so without this step no key would arrive here.
        tapNode(field_);
        ASSERT_TRUE(field_->getAttachWithIME()) << "a tap on the invisible field opens the keyboard";
    }

    // Filled in by open(). They stay null if it stops early, so nothing may use them before the
    // check for a fatal failure.
    qe::Node* root_ = nullptr;
    qe::ui::TextField* field_ = nullptr;
    qe::ui::Button* ok_ = nullptr;
    qe::ui::Text* label_ = nullptr;
};

TEST_P(NameFilterTable, TypedKeysLeaveTheExpectedName) {
    const Case& c = GetParam();
    open(c.editor);
    // A failed ASSERT inside open() only returns from open(). Without this check the test would go
    // on with null pointers.
    if (HasFatalFailure()) return;
    EXPECT_FALSE(ok_->isEnabled()) << "OK starts disabled";
    // The button's state shows twice, in its enabled flag and in its opacity: 100 while disabled
    // and 255 while enabled. Both must change together.
    EXPECT_EQ(ok_->getOpacity(), 100);
    // Catches what is logged while the keys are typed; the content isn't checked.
    qe::LogCapture quiet;
    for (const std::string& key : c.keys) {
        // The delete marker is compared as a whole key and is never inserted as text; it goes to
        // erase(), which sends a backward deletion. For {"a", " ", kDelete} the field goes from
        // "a" to "a " and back to "a".
        if (key == kDelete)
            erase();
        else
            typeAtOnce(key);
    }
    // For the first-run keys "a", " ", " ", "b" the field holds "a", then "a ", stays "a " because
    // the second space is dropped, and ends as "a b".
    EXPECT_EQ(field_->getString(), c.text);
    EXPECT_EQ(ok_->isEnabled(), c.okEnabled);
    EXPECT_EQ(ok_->getOpacity(), c.okEnabled ? 255 : 100);
    EXPECT_TRUE(namefilter::isValidUtf8(field_->getString())) << "the field never holds broken UTF-8";
    // The label is the text with the cursor or with two spaces.
    const std::string& shown = label_->getString();
    // Which of the two forms is showing depends on how many frames have passed, so either is
    // accepted. For "Zo" that is "Zo_" or "Zo" followed by two spaces.
    EXPECT_TRUE(shown == c.text + "_" || shown == c.text + "  ") << shown;
}

INSTANTIATE_TEST_SUITE_P(Cases, NameFilterTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs each one to be unique. "a letter after a refused
                             // space" for the naming scene becomes
                             // "FirstRun_a_letter_after_a_refused_space".
                             std::string name =
                                 std::string(param.param.editor == Editor::FirstRun ? "FirstRun_" : "Rename_") +
                                 param.param.what;
                             // isalnum is defined only for values that fit an unsigned char, hence
                             // the cast on a char that may be negative.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// --- the rules on their own ----------------------------------------------------------------------

TEST(NameFilterRules, TheRefusedTableHasItsThirtyFiveEntriesInOrder) {
    // The total is three currency signs plus 32 ASCII characters. The ASSERT also protects the
    // indexing below.
    ASSERT_EQ(namefilter::kRefusedCharacters.size(), 35u);
    // The euro, pound and yen signs come first. The dong sign is refused in the cases above but
    // has no entry here, so its refusal doesn't come from this table.
    EXPECT_EQ(namefilter::kRefusedCharacters[0], "\u20AC");
    EXPECT_EQ(namefilter::kRefusedCharacters[1], "\u00A3");
    EXPECT_EQ(namefilter::kRefusedCharacters[2], "\u00A5");
    std::string ascii;
    for (std::size_t i = 3; i < namefilter::kRefusedCharacters.size(); ++i) {
        // Each remaining entry must be a single byte, otherwise the joined string could match
        // while the entries were split differently.
        ASSERT_EQ(namefilter::kRefusedCharacters[i].size(), 1u);
        ascii += namefilter::kRefusedCharacters[i];
    }
    EXPECT_EQ(ascii, "!~`@#$%^&*+();:=_{}[],.<>?/|\"\\'-");
}

TEST(NameFilterRules, ARefusedFirstSpaceNeitherRewritesTheLabelNorMovesTheLength) {
    // In both calls the number equals the length before the new space came in: 0 for an empty
    // field, and 3 for "ab " growing to "ab  ".
    namefilter::Outcome out = namefilter::filterFirstRunInsertion(" ", 0);
    EXPECT_EQ(out.text, "");
    EXPECT_EQ(out.ok, OkButton::Disable);
    EXPECT_FALSE(out.rewriteLabel);
    EXPECT_FALSE(out.updateLength);
    namefilter::Outcome doubled = namefilter::filterFirstRunInsertion("ab  ", 3);
    EXPECT_EQ(doubled.text, "ab ");
    // Dropping the doubled space leaves "ab ", which can still be confirmed, so the button is left
    // as it is. The refused first space above leaves nothing to confirm and asks for Disable
    // instead.
    EXPECT_EQ(doubled.ok, OkButton::Unchanged);
    EXPECT_FALSE(doubled.rewriteLabel);
}

TEST(NameFilterRules, ACurrencySignNeitherTouchesOkNorTheLabel) {
    for (const char* text : {"ab\u20AC", "\u00A3", "x\u00A5", "\u20AB"}) {
        namefilter::Outcome out = namefilter::filterRenameInsertion(text, 0);
        // Even a lone currency sign gives Unchanged and not Disable. The button is still off in
        // the table's "euro sign alone" case because it started off.
        EXPECT_EQ(out.ok, OkButton::Unchanged) << text;
        EXPECT_FALSE(out.rewriteLabel) << text;
    }
}

TEST(NameFilterRules, OnlyEmptyAndOneSpaceCannotBeConfirmed) {
    EXPECT_FALSE(namefilter::canConfirm(""));
    EXPECT_FALSE(namefilter::canConfirm(" "));
    // The rule names two exact texts and isn't a test for blank names, so two spaces pass it.
    EXPECT_TRUE(namefilter::canConfirm("  "));
    EXPECT_TRUE(namefilter::canConfirm("a"));
}

TEST(NameFilterRules, Utf8Validity) {
    // Covers sequences of two, three and four bytes next to plain ASCII.
    EXPECT_TRUE(namefilter::isValidUtf8("Qu\u00EFllo \u1EE3 \U0001F437"));
    // The bytes C0 AF would spell "/" (U+002F) in two bytes where one is enough. The next two
    // lines would decode to U+D800 and U+110000.
    EXPECT_FALSE(namefilter::isValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(namefilter::isValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(namefilter::isValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
    // A continuation byte with no lead byte before it.
    EXPECT_FALSE(namefilter::isValidUtf8("a\x80"));
}

}  // namespace
