/*
 * Checks how file names are resolved against an ordered list of search directories, using real
 * files in a temporary folder. Each test writes a few small files under its own root, sets the
 * search paths and asks the process-wide `FileUtils` for a full path, the content or mere
 * existence. The fixture saves root, paths and notify flag first and restores them afterwards,
 * since they are shared by everything in the process. Logged misses are counted through a
 * `LogCapture`.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/asset/FileUtils.h"
#include "engine/core/Log.h"

using namespace qe;
namespace fs = std::filesystem;

namespace {

// A resource root of its own in the temporary folder, with the engine's search paths put back
// afterwards (FileUtils is process-wide).
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillo-files-XXXXXX").string();
        // `mkdtemp` replaces the X's inside the buffer it is given, so it needs writable memory,
        // and `pattern` holds the real folder name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        FileUtils& files = FileUtils::getInstance();
        savedRoot_ = files.resourceRoot();
        savedPaths_ = files.getSearchPaths();
        savedNotify_ = files.isPopupNotify();
        files.setResourceRoot(root_);
        files.setPopupNotify(true);
    }
    void TearDown() override {
        FileUtils& files = FileUtils::getInstance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
        files.setPopupNotify(savedNotify_);
        // With an error code `remove_all` reports a failure without throwing, so a leftover folder
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void write(const std::string& relative, const std::string& content) {
        fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the content is on
        // disk before the next line looks for it.
        std::ofstream(path, std::ios::binary) << content;
    }

    static FileUtils& files() { return FileUtils::getInstance(); }

    fs::path root_;

private:
    fs::path savedRoot_;
    std::vector<std::string> savedPaths_;
    bool savedNotify_ = true;
};

}  // namespace

TEST_F(FileUtilsTest, TheFirstSearchDirectoryThatHoldsTheFileWins) {
    write("sounds/fx_button.mp3", "from sounds");
    write("sounds/sound_Effect/fx_button.mp3", "from sound_Effect");
    write("sounds/sound_Effect/fx_only_here.mp3", "only in sound_Effect");
    // "csb" and "sounds/sound_BG" are never created here, so the search must also get past folders
    // that do not exist.
    files().setSearchPaths({"sounds", "csb", "sounds/sound_BG", "sounds/sound_Effect"});

    EXPECT_EQ(files().fullPathForFilename("fx_button.mp3"), (root_ / "sounds" / "fx_button.mp3").string());
    EXPECT_EQ(files().getStringFromFile("fx_button.mp3"), "from sounds");
    EXPECT_EQ(files().getStringFromFile("fx_only_here.mp3"), "only in sound_Effect");

    // The order of the list decides, not the folders' nesting.
    files().setSearchPaths({"sounds/sound_Effect", "sounds"});
    EXPECT_EQ(files().getStringFromFile("fx_button.mp3"), "from sound_Effect");
}

TEST_F(FileUtilsTest, NamesWithFoldersAndTheRootItselfAreFound) {
    write("csb/GameMini/Menu.csb", "menu");
    write("top.txt", "at the root");
    files().setSearchPaths({"csb"});
    EXPECT_EQ(files().getStringFromFile("GameMini/Menu.csb"), "menu");
    EXPECT_EQ(files().getStringFromFile("top.txt"), "at the root") << "tried as given after the list";
    // "csb/csb/GameMini/Menu.csb" does not exist, so this name is found only when it is tried from
    // the root itself.
    EXPECT_TRUE(files().isFileExist("csb/GameMini/Menu.csb"));
}

TEST_F(FileUtilsTest, AbsolutePathsAreUsedAsTheyAre) {
    write("elsewhere/a.plist", "abs");
    files().setSearchPaths({"sounds"});
    std::string absolute = (root_ / "elsewhere" / "a.plist").string();
    EXPECT_EQ(files().fullPathForFilename(absolute), absolute);
    EXPECT_EQ(files().getStringFromFile(absolute), "abs");
}

TEST_F(FileUtilsTest, AddedSearchPathsGoToTheFrontOrTheBack) {
    write("a/x.txt", "a");
    write("b/x.txt", "b");
    files().setSearchPaths({});
    files().addSearchPath("a");
    files().addSearchPath("b");
    EXPECT_EQ(files().getStringFromFile("x.txt"), "a");
    files().addSearchPath("b", true);
    // Adding "b" at the front does not remove the "b" already at the back; duplicates stay in the
    // list.
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{"b", "a", "b"}));
    EXPECT_EQ(files().getStringFromFile("x.txt"), "b") << "a changed list is not answered from memory";
}

TEST_F(FileUtilsTest, AMissingFileIsEmptyAndLoggedOncePerName) {
    files().setSearchPaths({"sounds"});
    LogCapture log;
    EXPECT_EQ(files().fullPathForFilename("nothing.mp3"), "");
    EXPECT_EQ(files().fullPathForFilename("nothing.mp3"), "");
    // A missing file gives no value at all, rather than an empty string.
    EXPECT_FALSE(files().getStringFromFile("nothing.mp3").has_value());
    EXPECT_FALSE(files().isFileExist("other.png"));
    // Three look-ups of "nothing.mp3" make one line and "other.png" makes the second. The empty
    // name adds none, as the later count of 2 confirms.
    EXPECT_EQ(log.lineCount(), 2);
    EXPECT_TRUE(log.contains("nothing.mp3"));
    EXPECT_EQ(files().fullPathForFilename(""), "");

    files().setPopupNotify(false);
    EXPECT_FALSE(files().isFileExist("silent.png"));
    EXPECT_EQ(log.lineCount(), 2);
}

TEST_F(FileUtilsTest, ADirectoryIsNotAFile) {
    fs::create_directories(root_ / "sounds" / "sound_BG");
    files().setSearchPaths({"sounds"});
    // Catches the line a miss may log, which is not what this test is about.
    LogCapture log;
    EXPECT_FALSE(files().isFileExist("sound_BG"));
}

TEST_F(FileUtilsTest, AFileThatAppearsLaterIsFound) {
    files().setSearchPaths({"Plist_Image"});
    LogCapture log;
    EXPECT_FALSE(files().isFileExist("late.plist"));
    write("Plist_Image/late.plist", "here now");
    EXPECT_EQ(files().getStringFromFile("late.plist"), "here now") << "misses are not remembered";
}

TEST_F(FileUtilsTest, LookUpsFromSeveralThreadsAgree) {
    write("Animation/pig.gaf", "pig");
    files().setSearchPaths({"sounds", "Animation"});
    std::string expected = (root_ / "Animation" / "pig.gaf").string();
    std::vector<std::thread> workers;
    // Each worker writes only its own element, the vector never changes size, and it is read after
    // the joins, so the counters need no lock.
    std::vector<int> hits(4, 0);
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < 200; ++i)
                if (files().fullPathForFilename("pig.gaf") == expected) ++hits[static_cast<std::size_t>(w)];
        });
    for (auto& t : workers) t.join();
    EXPECT_EQ(hits, (std::vector<int>{200, 200, 200, 200}));
}
