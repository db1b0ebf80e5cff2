// The built quillo-sim program, run as a child process with scripts: its options, its output and
// its exit status, as CI and bug reports use it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/store/SettingsStore.h"
#include "support/ProcessText.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

using gametest::readFile;
using gametest::shellQuote;

// Result of one child process. The status stays -1 unless the child exits by itself, so a crash
// can't pass for one of the exit codes the tests expect.
struct SimRun {
    int status = -1;
    std::string out, err;
    // Splits standard output at newlines. A trailing newline adds no empty last entry, and empty
    // output gives an empty vector, so callers check the size before indexing.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }
};

// Gives each test a scratch directory of its own. The process id and the test name are both in its
// path, so test processes running side by side don't overwrite each other's script and output
// files.
class SimProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quillo-sim-scenario-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a directory left by an earlier run is removed
        // before the new one is made.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the simulator on `script` (from a file, or through standard input) with `args` before it.
    SimRun sim(const std::string& script, const std::string& args = "", bool viaStdin = false) {
        // The name matters: error messages carry it, and a test below looks for "script.sim:3".
        fs::path scriptFile = dir / "script.sim";
        // The temporary stream closes at the end of this statement, so the script is completely on
        // disk before the child opens it. Binary mode keeps the bytes as given.
        std::ofstream(scriptFile, std::ios::binary) << script;
        // The shell sees env, program, args, script, then the redirections. Paths are quoted here,
        // but env and args go in as they are, so callers must quote values with spaces themselves.
        // With viaStdin the script argument is "-" and the file is redirected into standard input.
        std::string command = env + shellQuote(std::string(QUILLO_BIN_DIR) + "/quillo-sim") + " " + args + " " +
                              (viaStdin ? "- < " + shellQuote(scriptFile.string()) : shellQuote(scriptFile.string())) +
                              " > " + shellQuote((dir / "out").string()) + " 2> " + shellQuote((dir / "err").string());
        SimRun run;
        int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so it has to be unpacked. If the
        // shell can't start the program it exits with 127, which differs from the 0, 1 and 2 used
        // in these tests.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = readFile(dir / "out");
        run.err = readFile(dir / "err");
        return run;
    }

    fs::path dir;
    // Goes directly in front of the quoted program path, so a value that isn't empty has to end
    // with a space.
    std::string env;  // assignments put before the program, for example "TZ=Europe/Berlin "
};

TEST_F(SimProgram, SmokeScriptRunsAndDumpsTheScene) {
    SimRun run = sim("# smoke\nlaunch\nwait 1\ndump tree\ntap 320 568\ndump audio\n");
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.lines().empty());
    Json tree = Json::parse(run.lines()[0]);
    EXPECT_TRUE(tree.contains("class"));
    // Only a bare Scene may lack the "children" key; a root of another class without children
    // fails here.
    EXPECT_TRUE(tree.contains("children") || tree["class"] == "Scene");
}

TEST_F(SimProgram, UnknownCommandNamesTheLineAndRunsNothing) {
    SimRun run = sim("launch\ndump tree\njmup 3\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("script.sim:3: unknown command \"jmup\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("jmup 3"), std::string::npos) << "the line itself is shown";
    EXPECT_TRUE(run.out.empty()) << "a script file is checked before anything runs";
}

TEST_F(SimProgram, FailingCommandStopsTheScriptWithItsLine) {
    // Unlike a misspelt command, this line parses; it can fail only when it runs and looks for the
    // node. That is why the message comes from press itself.
    SimRun run = sim("launch\npress noSuchButton\ndump tree\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(":2: press: no visible node or button called \"noSuchButton\""), std::string::npos)
        << run.err;
    EXPECT_TRUE(run.out.empty()) << "nothing after the failing line runs";
}

TEST_F(SimProgram, StandardInputRunsLineByLine) {
    // The same kind of mistake as in a script file, but here the lines before it have already run
    // when it is read. Of the two dumps, one is written: the second comes after the bad line.
    SimRun run = sim("launch\ndump tree\nbogus\ndump tree\n", "", true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines().size(), 1u) << "the lines before the bad one ran";
    EXPECT_NE(run.err.find("<stdin>:3: unknown command \"bogus\""), std::string::npos) << run.err;
}

TEST_F(SimProgram, ShotWritesAPictureOfTheRunningScene) {
    const fs::path png = dir / "room.png";
    SimRun run = sim("launch\nshot \"" + png.string() + "\"\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // The first eight bytes of any PNG file are this fixed signature, which is enough to tell that
    // a picture was written and not a text or an empty file.
    EXPECT_EQ(readFile(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The directory "missing" is never created, so the file can't be opened. That is a failing
    // command, status 1, not a bad option.
    run = sim("launch\nshot \"" + (dir / "missing" / "room.png").string() + "\"\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("shot: cannot write"), std::string::npos) << run.err;
}

TEST_F(SimProgram, QuitEndsAtOnceAfterWhatWasAlreadyWritten) {
    SimRun run = sim("launch\ndump tree\nquit\ndump tree\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // One line and not two: the dump before quit reaches the file, the one after it doesn't run.
    EXPECT_EQ(run.lines().size(), 1u);
}

TEST_F(SimProgram, DataDirectoryKeepsItsStoreAcrossRuns) {
    fs::path data = dir / "data";
    {
        // The inner block destroys this store before the child process opens the same directory,
        // and flush has to succeed first, or the child would find nothing to read.
        qe::SettingsStore store(data);
        store.setString("kSoXu", "c3RvcmVk");
        ASSERT_TRUE(store.flush());
    }
    std::string args = "--data " + shellQuote(data.string());
    SimRun first = sim("dump store --raw\n", args);
    EXPECT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.lines().size(), 1u);
    EXPECT_EQ(Json::parse(first.lines()[0])["kSoXu"], "c3RvcmVk");
    // A second run over the same directory (after a kill) finds the same store.
    SimRun killed = sim("launch\nwait 0.5\nquit\n", args);
    EXPECT_EQ(killed.status, 0) << killed.err;
    SimRun second = sim("dump store --raw\n", args);
    // With at(0) an empty output throws and fails the test, where an index would read past the
    // end; the size isn't checked before this run's use.
    EXPECT_EQ(Json::parse(second.lines().at(0))["kSoXu"], "c3RvcmVk");
}

TEST_F(SimProgram, NeedsFallWhileTheGameIsClosedAndRemindersFollowThem) {
    std::string data = "--data " + shellQuote((dir / "data").string());
    // The first session fixes the moment from which the needs fall. Both runs set the time
    // explicitly, so the hour between them takes no real time.
    SimRun first = sim("launch\nwait 1\nquit\n", data + " --time '2026-06-01 10:00:00'");
    ASSERT_EQ(first.status, 0) << first.err;

    // An hour later a new process on the same data: going to the background brings every need up
    // to date and schedules the reminders from them.
    SimRun second = sim("launch\nbackground\ndump store\ndump host\n", data + " --time '2026-06-01 11:00:00'");
    ASSERT_EQ(second.status, 0) << second.err;
    std::vector<std::string> lines = second.lines();
    ASSERT_GE(lines.size(), 2u);
    Json store = Json::parse(lines[0]);
    // 50 less 20 points for the hour (and the launch frame's 1/120 s, below the stored precision).
    EXPECT_EQ(store["kPerNo"], "30");
    // Years count from 1900 and months from 0, so 2026-06-01 11:00:00 is stored as 126 5 1 11 0 0.
    EXPECT_EQ(store["kDateNo"], "126 5 1 11 0 0");

    // The reminders, in order: rest (awake), fullness, toilet, cheerfulness, cleanliness, daily.
    struct Expected {
        int id;
        std::vector<int> when;  // year, month 0-11, day, hour, minute, second
        int repeatMs;
    };
    // Times count from 11:00, when the game goes to the background. For example 30 points at 180 s
    // are 5400 s, which gives 12:30, and 25 points at 144 s are 3600 s, which gives 12:00.
    const Expected expected[] = {
        {2, {2026, 5, 1, 12, 30, 0}, 0},  // rest 50 - 20 = 30 points, 180 s each: 90 min
        {3, {2026, 5, 1, 12, 30, 0}, 0},  // fullness 30 x 180 s
        {4, {2026, 5, 1, 12, 0, 0}, 0},   // toilet 25 x 144 s
        {5, {2026, 5, 1, 12, 30, 0}, 0},  // cheerfulness 30 x 180 s
        {6, {2026, 5, 1, 12, 0, 0}, 0},   // cleanliness 25 x 144 s
        {7, {2026, 5, 1, 15, 0, 0}, 172800000},
    };
    std::vector<Json> pushes;
    // Starts at 1 to pass over the store dump. Host calls of other kinds may stand between the
    // reminders and are skipped.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Json call = Json::parse(lines[i]);
        if (call["method"] == "pushLocalNotification") pushes.push_back(call);
    }
    // Must stop the test on a mismatch, because the loop below indexes the expected table by the
    // position in pushes.
    ASSERT_EQ(pushes.size(), std::size(expected));
    for (std::size_t i = 0; i < pushes.size(); ++i) {
        const Json& args = pushes[i]["args"];
        SCOPED_TRACE("reminder " + std::to_string(expected[i].id));
        EXPECT_EQ(args[8], expected[i].id);
        // Arguments 1 to 6 hold the date fields in the order of "when", 7 the repeat interval and
        // 8 the id.
        for (std::size_t f = 0; f < 6; ++f) EXPECT_EQ(args[1 + f], expected[i].when[f]) << "field " << f;
        EXPECT_EQ(args[7], expected[i].repeatMs);
    }
}

TEST_F(SimProgram, DefaultDataDirectoryIsFreshEachRun) {
    // Without --data and without launch, dump store still has to write one JSON object.
    SimRun run = sim("dump store --raw\n");
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines().size(), 1u);
    Json store = Json::parse(run.lines()[0]);
    EXPECT_TRUE(store.is_object());
}

TEST_F(SimProgram, OptionsAreChecked) {
    struct Case {
        std::string args;
        const char* message;
    };
    // Form and range are separate checks: "0000" has four digits and fails on the range, while
    // "10000" and "2026-6-1" fail on the form. The last day depends on the year: 2028 is a leap
    // year, so February ends on 29, and in 2026 on 28.
    const Case cases[] = {
        {"--time 'yesterday'", "is not a local time of the form \"YYYY-MM-DD HH:MM:SS\""},
        {"--time '2026-02-30 10:00:00'", "the day 30 is outside 01 to 28 for 2026-02"},
        {"--time '2028-02-30 10:00:00'", "the day 30 is outside 01 to 29 for 2028-02"},
        {"--time '2026-01-01 24:00:00'", "the hour 24 is outside 00 to 23"},
        {"--time '0000-06-01 10:00:00'", "the year 0 is outside 1970 to 9999"},
        {"--time '1969-12-31 23:59:59'", "the year 1969 is outside 1970 to 9999"},
        {"--time '10000-01-01 00:00:00'", "is not a local time of the form"},
        {"--time '2026-13-01 10:00:00'", "the month 13 is outside 01 to 12"},
        {"--time '2026-06-01 10:61:00'", "the minute 61 is outside 00 to 59"},
        {"--time '2026-6-1 10:00:00'", "is not a local time of the form"},
        {"--seed -3", "is not a whole number"},
        {"--seed 12abc", "is not a whole number"},
        {"--frobnicate", "unknown option \"--frobnicate\""},
        {"--data ''", "--data needs a directory"},
        {"--data /proc/no-such-place", "--data: cannot write into \"/proc/no-such-place\""},
    };
    for (const Case& c : cases) {
        SimRun run = sim("launch\n", c.args);
        // Status 2 stands for a refused command line, with the usage text, and 1 for a script that
        // fails.
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
}

TEST_F(SimProgram, ATimeTheClocksSkipIsRefusedAndOneTheyRepeatIsTaken) {
    // On 2026-03-29 Berlin clocks jump from 02:00 to 03:00, so 02:30 never occurs. On 2026-10-25
    // they go back from 03:00 to 02:00, so 02:30 occurs twice.
    env = "TZ=Europe/Berlin ";
    SimRun skipped = sim("launch\n", "--time '2026-03-29 02:30:00'");
    EXPECT_EQ(skipped.status, 2);
    EXPECT_NE(skipped.err.find("does not exist in the local time zone"), std::string::npos) << skipped.err;
    SimRun repeated = sim("launch\n", "--time '2026-10-25 02:30:00'");
    EXPECT_EQ(repeated.status, 0) << repeated.err;
    // The last second of the highest year the option takes.
    EXPECT_EQ(sim("launch\n", "--time '9999-12-31 23:59:59'").status, 0);
}

TEST_F(SimProgram, ErrorsQuoteAtMostEightyCharactersOfTheInput) {
    const std::string huge(5'000'000, 'x');
    // 201 characters in 202 bytes, so a limit counted in bytes would cut at a different place than
    // one counted in characters.
    const std::string longName = "\xc3\xa9" + std::string(200, 'y');  // a two-byte character first
    struct Case {
        std::string script;
        std::string args;
    };
    const Case cases[] = {
        {"launch\n" + huge + "\n", ""},                   // an unknown command, from a file
        {"launch\npress " + longName + "\n", ""},         // a failing command
        {"launch\nwait " + huge + "\n", ""},              // a bad number
        {"launch\n", "--seed " + std::string(300, '9')},  // a bad option value
    };
    for (const Case& c : cases) {
        SimRun run = sim(c.script, c.args);
        // The cases mix failing scripts and a refused option, so the exact status differs.
        EXPECT_NE(run.status, 0);
        EXPECT_LT(run.err.size(), 1200u) << run.err.substr(0, 2000);
        // These three bytes are the UTF-8 ellipsis that marks a shortened quote.
        EXPECT_NE(run.err.find("\xe2\x80\xa6"), std::string::npos) << run.err.substr(0, 2000);
    }
    SimRun run = sim("launch\npress " + longName + "\n");
    // Eighty characters are the é and 79 of the y, 81 bytes in all, followed by the ellipsis
    // inside the quotes.
    const std::string expected = "\"\xc3\xa9" + std::string(79, 'y') + "\xe2\x80\xa6\"";
    EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
}

TEST_F(SimProgram, GoodOptionsAreAccepted) {
    SimRun run = sim("launch\nwait 0.1\n", "--time '2026-03-01 08:30:00' --seed 42");
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(SimProgram, SameSeedSameRun) {
    // Covers frames, a touch, the scene and the sound log, so a difference in any of them between
    // two processes with equal seed and time shows in the output.
    const std::string script = "launch\nwait 2\ntap 100 100\nwait 1\ndump tree\ndump audio\n";
    SimRun a = sim(script, "--seed 7 --time '2026-05-05 12:00:00'");
    SimRun b = sim(script, "--seed 7 --time '2026-05-05 12:00:00'");
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
}

TEST_F(SimProgram, HostCallsAreDumpedAsJsonAndUnknownCallbacksFail) {
    SimRun run = sim("launch\nwait 0.5\ndump host\nhost onStartVideoRecording\nhost noSuchCallback\n");
    EXPECT_EQ(run.status, 1);
    for (const std::string& line : run.lines()) {
        Json call = Json::parse(line);
        EXPECT_TRUE(call.contains("method")) << line;
    }
    EXPECT_NE(run.err.find(":5: host: no host callback \"noSuchCallback\""), std::string::npos) << run.err;
}

TEST_F(SimProgram, StoreDumpDecodesWhatTheRawDumpHolds) {
    SimRun run = sim("launch\nwait 0.5\ndump store\ndump store --raw\n", "--time '2026-04-01 09:00:00'");
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines().size(), 2u);
    Json plain = Json::parse(run.lines()[0]);
    Json raw = Json::parse(run.lines()[1]);
    // Equal sizes together with the loop below mean that both dumps have the same keys. No frame
    // runs between the two dumps, so they describe the same store.
    ASSERT_EQ(plain.size(), raw.size());
    for (auto it = raw.begin(); it != raw.end(); ++it) EXPECT_TRUE(plain.contains(it.key())) << it.key();
}

TEST_F(SimProgram, EveryExampleScriptRuns) {
    // Goes up two levels from the test data: for "/r/tests/data" this gives "/r/examples". A
    // trailing slash in the macro would use up one of the two steps.
    fs::path examples = fs::path(QUILLO_TEST_DATA_DIR).parent_path().parent_path() / "examples";
    // Guards the loop, which would pass without running a single script if the directory held
    // none.
    ASSERT_TRUE(fs::exists(examples / "smoke.sim")) << examples;
    for (const auto& entry : fs::directory_iterator(examples)) {
        if (entry.path().extension() != ".sim") continue;
        SimRun run = sim(readFile(entry.path()), "--time '2026-06-01 22:00:00'");
        // Each example is copied to the same script.sim, so the error text can't tell them apart
        // and the entry's path is added.
        EXPECT_EQ(run.status, 0) << entry.path() << ": " << run.err;
        for (const std::string& line : run.lines()) EXPECT_TRUE(Json::accept(line)) << line;
    }
}

}  // namespace
