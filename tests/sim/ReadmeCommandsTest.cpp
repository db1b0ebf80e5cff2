// The simulator commands a new contributor copies first run as written: every `quillo-sim` line of
// the README's command blocks and the command each example script names in its header, from the
// repository root, with the build's programs.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(QUILLO_TEST_DATA_DIR).parent_path().parent_path();
constexpr const char* kBuilt = "build/release/bin/";

std::vector<std::string> readLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The README's command lines that run the simulator (inside ``` blocks).
std::vector<std::string> readmeCommands() {
    std::vector<std::string> commands;
    bool inBlock = false;
    for (const std::string& line : readLines(kRoot / "README.md")) {
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock;
            continue;
        }
        if (inBlock && line.rfind(std::string(kBuilt) + "quillo-sim ", 0) == 0) commands.push_back(line);
    }
    return commands;
}

// "#   build/release/bin/quillo-sim ..." in an example's header.
std::vector<std::string> exampleCommands() {
    std::vector<std::string> commands;
    for (const auto& entry : fs::directory_iterator(kRoot / "examples")) {
        if (entry.path().extension() != ".sim") continue;
        for (const std::string& line : readLines(entry.path())) {
            if (line.rfind('#', 0) != 0) break;
            const std::size_t at = line.find(std::string(kBuilt) + "quillo-sim ");
            if (at != std::string::npos) commands.push_back(line.substr(at));
        }
    }
    return commands;
}

class ReadmeCommands : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = fs::temp_directory_path() / ("quillo-readme-" + std::to_string(::getpid()));
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // Runs `command` from the repository root with the programs of this build; a data directory
    // under /tmp is given a fresh one of the test's instead, so runs do not see each other.
    int run(std::string command) {
        // The data directories first: the build itself may live under /tmp.
        static const std::regex tmpPath("/tmp/[A-Za-z0-9._-]+");
        command = std::regex_replace(command, tmpPath, (scratch_ / ("data-" + std::to_string(++runs_))).string());
        command.replace(0, std::string(kBuilt).size(), std::string(QUILLO_BIN_DIR) + "/");
        const std::string shell = "cd '" + kRoot.string() + "' && " + command + " > '" + (scratch_ / "out").string() +
                                  "' 2> '" + (scratch_ / "err").string() + "'";
        const int raw = std::system(shell.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string err() const {
        std::ifstream in(scratch_ / "err");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path scratch_;
    int runs_ = 0;
};

TEST_F(ReadmeCommands, EverySimulatorCommandOfTheReadmeAndTheExamplesRunsAsWritten) {
    const std::vector<std::string> readme = readmeCommands();
    ASSERT_GE(readme.size(), 2u) << "the README shows how to run the simulator";
    std::vector<std::string> all = readme;
    for (const std::string& c : exampleCommands()) all.push_back(c);
    ASSERT_GT(all.size(), readme.size()) << "the examples name their command";
    for (const std::string& command : all) EXPECT_EQ(run(command), 0) << command << "\n" << err();
}

}  // namespace
