// The simulator's commands for scripted play of the shop and the events: press by tag, the boxes
// of dump tree, and set KEY VALUE through the game's key catalogue.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/ProcessText.h"
#include "tools/sim/Script.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

using gametest::readFile;
using gametest::shellQuote;

using quillo::sim::CommandKind;
using quillo::sim::parseLine;

// --- the parser -----------------------------------------------------------------------------------

struct PressCase {
    const char* line;
    const char* text;  // the command's text, or null for a parse error
};

class PressParsing : public ::testing::TestWithParam<PressCase> {};

// A '#' has two meanings in a script line, and these cases fix where one ends and the other
// begins. Written directly against a tag or a name it belongs to the target, so "press a#b" keeps
// "a#b". With a space after it, it opens a comment, so "press btPlay # a comment" leaves "btPlay"
// and "press # only a comment" leaves no target, which is an error.
TEST_P(PressParsing, ATagAfterPressIsNotAComment) {
    auto result = parseLine(GetParam().line, 1);
    // A case without text expects the error alone and returns here, because the checks below need
    // a parsed command.
    if (!GetParam().text) {
        EXPECT_TRUE(result.error.has_value()) << GetParam().line;
        return;
    }
    // The assertion ends the test before an empty command is dereferenced, and prints the parser's
    // own error if there is one.
    ASSERT_TRUE(result.command.has_value()) << (result.error ? *result.error : "");
    EXPECT_EQ(result.command->kind, CommandKind::Press);
    EXPECT_EQ(result.command->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Lines, PressParsing,
                         ::testing::Values(PressCase{"press #703", "#703"},
                                           PressCase{"press btClaim#702", "btClaim#702"}, PressCase{"press #-1", "#-1"},
                                           PressCase{"press btPlay # a comment", "btPlay"},
                                           PressCase{"press \"#x\"", nullptr},
                                           PressCase{"press # only a comment", nullptr},
                                           PressCase{"press a#b", "a#b"}));

// The quotes keep a date with a space in it together as one value. Without them it would count as
// two, which is refused just as "set kSoXu 1 2" is, and a key with no value is refused as well.
TEST(SetParsing, TakesAKeyAndOneValue) {
    auto ok = parseLine("set kDateNo \"2026-06-05 10:00:00\"", 3);
    ASSERT_TRUE(ok.command.has_value());
    EXPECT_EQ(ok.command->kind, CommandKind::Set);
    EXPECT_EQ(ok.command->text, "kDateNo");
    EXPECT_EQ(ok.command->value, "2026-06-05 10:00:00");
    EXPECT_TRUE(parseLine("set kSoXu", 1).error.has_value());
    EXPECT_TRUE(parseLine("set kSoXu 1 2", 1).error.has_value());
}

// The part after '#' becomes a tag only if it is a number: "bt#7" gives the name "bt" and tag 7.
// "bt#x" gives no tag, and its name stays whole, '#' included.
TEST(PressTarget, SplitsTheTagOffTheName) {
    EXPECT_EQ(quillo::sim::splitPressTarget("#12").tag, 12);
    EXPECT_EQ(quillo::sim::splitPressTarget("#12").name, "");
    EXPECT_EQ(quillo::sim::splitPressTarget("bt#7").name, "bt");
    EXPECT_FALSE(quillo::sim::splitPressTarget("bt#x").tag.has_value());
    EXPECT_EQ(quillo::sim::splitPressTarget("bt#x").name, "bt#x");
}

// --- the program ----------------------------------------------------------------------------------

// A new player with a named pet in the living room.
constexpr char kNamed[] =
    "launch\nwait 4\npress nameTextField\ntype Pinky\npress btNameOk\nwait 1\npress btAgeOk\nwait 3\n";

// Each test plays a script in a real quillo-sim process and works in a directory of its own. sim()
// leaves the parsed standard output in lines_ and the error text in err_, and both hold only the
// latest run.
class SimPlay : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's files. The name of a parameterised test contains a slash, as in
        // "IsAClearError/0", so the path can be two levels deep and needs create_directories.
        dir_ = fs::temp_directory_path() / ("quillo-simplay-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the script after kNamed; the exit status and the dumps (one JSON a line).
    int sim(const std::string& script) {
        fs::path file = dir_ / "script.sim";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the simulator opens the script.
        std::ofstream(file, std::ios::binary) << kNamed << script;
        // The fixed start time lets tests expect exact stored dates. Output and errors go to
        // separate files because every line of the output is parsed as JSON.
        const std::string command = shellQuote(std::string(QUILLO_BIN_DIR) + "/quillo-sim") +
                                    " --time \"2026-06-05 10:00:00\" " + shellQuote(file.string()) + " > " +
                                    shellQuote((dir_ / "out").string()) + " 2> " + shellQuote((dir_ / "err").string());
        const int raw = std::system(command.c_str());
        lines_.clear();
        std::istringstream in(readFile(dir_ / "out"));
        // A line that is not JSON makes parse throw, which fails the test instead of being
        // skipped.
        for (std::string line; std::getline(in, line);) lines_.push_back(Json::parse(line));
        err_ = readFile(dir_ / "err");
        // std::system returns a wait status, not an exit code, so it has to be unpacked. -1 stands
        // for a shell that did not exit normally and cannot be mistaken for an exit code, which is
        // 0 or more.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // The nodes of a dumped tree called `name`, in drawing order.
    static void collect(const Json& node, const std::string& name, std::vector<Json>& out) {
        // The default "" lets nodes without a name pass without an exception. A node is added
        // before its children are visited, so a parent comes ahead of its descendants in the
        // result.
        if (node.value("name", "") == name) out.push_back(node);
        if (node.contains("children"))
            for (const Json& child : node["children"]) collect(child, name, out);
    }
    // Returns a null Json when no node has the name, so callers check is_null() before they read
    // the box.
    static Json first(const Json& tree, const std::string& name) {
        std::vector<Json> found;
        collect(tree, name, found);
        return found.empty() ? Json() : found.front();
    }

    fs::path dir_;
    std::vector<Json> lines_;
    std::string err_;
};

// The dates follow from the waits. kNamed waits 4 + 1 + 3 = 8 seconds, so the need set at once is
// dated 10 0 8, and the one set after "wait 2" is dated 10 0 10.
TEST_F(SimPlay, SetStoresTypedValuesAndDatesANeedNow) {
    ASSERT_EQ(sim("set kSoXu 900\nset kPerNo 20.5\nset kAoBought3 true\nset kNamePet \"Big Pig\"\n"
                  "set kDateXemQC \"2026-06-01 09:30:00\"\nwait 2\nset kPerBan 12\ndump store\n"),
              0)
        << err_;
    ASSERT_EQ(lines_.size(), 1u);
    const Json& store = lines_[0];
    // The dump gives numbers and booleans as strings too, so they are compared as text.
    EXPECT_EQ(store["kSoXu"], "900");
    EXPECT_EQ(store["kAoBought3"], "true");
    EXPECT_EQ(store["kNamePet"], "Big Pig");
    EXPECT_EQ(store["kDateXemQC"], "126 5 1 9 30 0");  // month from 0, years since 1900
    EXPECT_EQ(store["kPerBan"], "12");
    // Both needs count from the moment they were set (the launch and naming took 8 s).
    EXPECT_EQ(store["kDateNo"], "126 5 5 10 0 8");
    EXPECT_EQ(store["kDateBan"], "126 5 5 10 0 10");
}

struct BadSet {
    const char* line;
    const char* message;
};

// SimPlay already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class SimPlayBadSet : public SimPlay, public ::testing::WithParamInterface<BadSet> {};

TEST_P(SimPlayBadSet, IsAClearError) {
    // A refused value must end the program with status 1, and the message is looked for as a part
    // of the error output, so the text around it may change.
    EXPECT_EQ(sim(std::string(GetParam().line) + "\n"), 1);
    EXPECT_NE(err_.find(GetParam().message), std::string::npos) << err_;
}

INSTANTIATE_TEST_SUITE_P(Values, SimPlayBadSet,
                         ::testing::Values(BadSet{"set kNoSuchKey 1", "\"kNoSuchKey\" is not a stored key"},
                                           BadSet{"set kSoXu lots", "is not a 32-bit integer"},
                                           BadSet{"set kSoXu 99999999999", "is not a 32-bit integer"},
                                           BadSet{"set kIsRoom1 yes", "is not true or false"},
                                           BadSet{"set kPerNo nan", "is not a finite number"},
                                           BadSet{"set kDateNo \"2026-13-01 00:00:00\"", "YYYY-MM-DD HH:MM:SS"},
                                           BadSet{"set kFood22 3", "is not a stored key"}));

TEST_F(SimPlay, PressByTagClaimsAnEventAndNameAndTagPicksAmongSameNames) {
    // The last press is meant to fail, hence the expected status 1. The store is dumped before it,
    // so the results of the two claims can still be read.
    ASSERT_EQ(sim("press btEvent\nwait 1\npress #703\npress btClaim2#702\ndump store\npress #701\n"), 1);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0]["kSoXu"], "550");
    EXPECT_EQ(lines_[0]["kEventCell3"], "true");
    EXPECT_EQ(lines_[0]["kEventCell2"], "true");
    // No video was watched: cell 1's claim button is hidden, so it cannot be pressed.
    EXPECT_NE(err_.find("no visible node with tag 701"), std::string::npos) << err_;
}

TEST_F(SimPlay, EveryNodeHasItsBoxAsThePlayerSeesIt) {
    ASSERT_EQ(sim("press bt_store\nwait 1\npress bt_Ao\nwait 0.5\ndump tree\n"), 0) << err_;
    ASSERT_EQ(lines_.size(), 1u);
    const Json& tree = lines_[0];
    EXPECT_EQ(tree["box"], Json::array({0, 0, 640, 1136}));
    // A button placed by its centre.
    const Json tab = first(tree, "bt_Food");
    ASSERT_FALSE(tab.is_null());
    // A box is x, y, width and height. The button is 190 by 84 with its centre at (220, 985), so
    // its corner lies half a size away, at (125, 943).
    EXPECT_EQ(tab["box"], Json::array({220 - 95, 985 - 42, 190, 84}));
    // The preview pig's head: under a parent scaled to 0.72, and breathing.
    const Json head = first(tree, "dau");
    ASSERT_FALSE(head.is_null());
    // At rest the head would be 300 * 0.72 = 216 wide. The limits of 195 and 240 leave room for
    // the breathing, yet an unscaled width of 300 would fail.
    EXPECT_LT(head["box"][2].get<double>(), 300 * 0.8);
    EXPECT_GT(head["box"][2].get<double>(), 300 * 0.65);
    EXPECT_GT(head["box"][1].get<double>(), 450);
}

TEST_F(SimPlay, VideoAndShareRequestsShowInDumpHost) {
    ASSERT_EQ(sim("press btEvent\nwait 1\ndump host\npress btVideo\npress btShare\nwait 1\npress btTwitter\n"
                  "press btMail\ndump host\n"),
              0)
        << err_;
    ASSERT_EQ(lines_.size() > 2, true);
    std::vector<std::string> methods;
    for (std::size_t i = 1; i < lines_.size(); ++i)
        if (lines_[i].contains("method")) methods.push_back(lines_[i]["method"]);
    auto has = [&](const std::string& m) { return std::find(methods.begin(), methods.end(), m) != methods.end(); };
    EXPECT_TRUE(has("showVideoAds"));
    EXPECT_TRUE(has("onTwitter"));
    EXPECT_TRUE(has("onMail"));
}

}  // namespace
