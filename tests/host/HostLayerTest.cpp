// The host bridge sits below every screen: its files include the engine, the saved state, the
// pet's model and the bridge itself, never a screen's folder. (The host's share callback reaches
// ShareManagerHelper because the helper lives here, beside the bridge it calls.)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(HostLayerTest, HostFilesIncludeNoScreenFolder) {
    const std::set<std::string> allowed{"engine", "state", "pet", "host"};
    const std::regex include(R"re(^\s*#\s*include\s*"([^"/]+)/)re");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(QUILLO_HOST_SOURCES)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (std::regex_search(line, m, include)) {
                EXPECT_TRUE(allowed.contains(m[1].str())) << entry.path().string() << ":" << number << ": " << line;
            }
        }
    }
    EXPECT_GT(files, 0) << "no sources under " << QUILLO_HOST_SOURCES;
}

}  // namespace
