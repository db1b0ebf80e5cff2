// The rule between the screens' folders, which the build cannot hold by itself: the screens
// (rooms/, dialogs/, shop/, minigames/) share one layer, and none includes another's folder
// except for the dialog frame every screen builds its pop-ups on. (The rule between the layers
// holds by construction: each layer compiles against an include folder of only itself and the
// layers below; see game/CMakeLists.txt.)

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::set<std::string> kScreenFolders = {"rooms", "dialogs", "shop", "minigames"};
// The dialog frame and the alert, used by the screens of every folder.
const std::set<std::string> kSharedScreenHeaders = {"dialogs/DialogVC.h", "dialogs/Alert.h", "dialogs/AlertDelegate.h"};

// "folder/file.h: the include" for every include of another screen folder, outside the shared
// headers, in the files under `root`.
std::vector<std::string> crossScreenIncludes(const fs::path& root) {
    const std::regex include(R"re(^\s*#\s*include\s*"(([a-z_]+)/[^"]+)")re");
    std::vector<std::string> found;
    for (const std::string& folder : kScreenFolders) {
        if (!fs::exists(root / folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string target = m[2], header = m[1];
                if (target == folder || !kScreenFolders.count(target) || kSharedScreenHeaders.count(header)) continue;
                found.push_back(fs::relative(entry.path(), root).string() + ": " + header);
            }
        }
    }
    return found;
}

TEST(IncludeRules, NoScreenFolderIncludesAnotherApartFromTheDialogFrame) {
    EXPECT_EQ(crossScreenIncludes(QUILLO_SOURCE_DIR), std::vector<std::string>{});
}

TEST(IncludeRules, TheCheckFindsAScreenIncludingAnother) {
    // A fixture tree: a dialog that includes a room, a shop page that uses the alert.
    const fs::path root = fs::temp_directory_path() / ("quillo-include-rules-" + std::to_string(::getpid()));
    fs::create_directories(root / "dialogs");
    fs::create_directories(root / "shop");
    std::ofstream(root / "dialogs" / "PayVC.cpp") << "#include \"dialogs/PayVC.h\"\n#include \"rooms/RoomBase.h\"\n";
    std::ofstream(root / "shop" / "FoodVC.cpp") << "#include \"dialogs/Alert.h\"\n#include \"toolkit/Screens.h\"\n";
    const std::vector<std::string> found = crossScreenIncludes(root);
    fs::remove_all(root);
    EXPECT_EQ(found, std::vector<std::string>{"dialogs/PayVC.cpp: rooms/RoomBase.h"});
}

}  // namespace
