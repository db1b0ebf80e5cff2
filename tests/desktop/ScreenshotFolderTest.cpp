// F12's screenshots: numbered, never overwriting, and never following or truncating anything planted
// in the folder under a name the game might write.

#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/support/OffscreenFixture.h"
#include "engine/backend/sdl/ScreenshotFolder.h"
#include "engine/support/TempDir.h"

namespace qe::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder and an 8 x 6 picture in one colour. The tests put files
// or other entries into the folder, save the picture through a ScreenshotFolder, and then check
// both the returned path and what lies in the folder afterwards.
class ScreenshotFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        picture_ = SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_ARGB8888);
        // A fatal failure here skips the test's body, but TearDown still runs. That is fine, as
        // SDL_FreeSurface accepts null.
        ASSERT_NE(picture_, nullptr);
        SDL_FillRect(picture_, nullptr, SDL_MapRGB(picture_->format, 200, 120, 160));
    }
    void TearDown() override { SDL_FreeSurface(picture_); }

    fs::path save(sdl::ScreenshotFolder& folder) {
        std::string error;
        std::optional<fs::path> saved = folder.save(picture_, error);
        EXPECT_TRUE(saved) << error;
        // A failed save becomes an empty path. The caller's comparison then fails as well, and no
        // empty optional is read.
        return saved.value_or(fs::path());
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static bool isPng(const fs::path& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        // IMG_Load gives null for a file it can't read, so the pointer is tested before the size.
        // The free below takes null too.
        const bool ok = loaded && loaded->w == 8 && loaded->h == 6;
        SDL_FreeSurface(loaded);
        return ok;
    }
    // Everything in the folder but the screenshots is what was planted, or a leftover.
    static std::vector<std::string> names(const fs::path& dir) {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename().string());
        // A directory iterator promises no order, so the names are sorted before they are compared
        // with a fixed list.
        std::sort(out.begin(), out.end());
        return out;
    }

    TempDir dir_;
    SDL_Surface* picture_ = nullptr;
};

TEST_F(ScreenshotFolderTest, EachShotTakesTheNextNumberInAFolderMadeForIt) {
    sdl::ScreenshotFolder folder(dir_.path() / "shots");
    EXPECT_EQ(save(folder), dir_.path() / "shots" / "quillo-0001.png");
    EXPECT_EQ(save(folder), dir_.path() / "shots" / "quillo-0002.png");
    EXPECT_TRUE(isPng(dir_.path() / "shots" / "quillo-0001.png"));
    EXPECT_TRUE(isPng(dir_.path() / "shots" / "quillo-0002.png"));
    EXPECT_EQ(names(dir_.path() / "shots"), (std::vector<std::string>{"quillo-0001.png", "quillo-0002.png"}))
        << "no temporary file is left behind";
}

TEST_F(ScreenshotFolderTest, NumbersGoOnAfterTheHighestAndNothingThereIsReplaced) {
    const fs::path shots = dir_.path();
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the folder is looked at.
    std::ofstream(shots / "quillo-0007.png") << "an older picture";
    sdl::ScreenshotFolder folder(shots);
    // The number follows the highest one present, 7, and does not fill the gap at 1.
    EXPECT_EQ(save(folder), shots / "quillo-0008.png");
    EXPECT_EQ(read(shots / "quillo-0007.png"), "an older picture");
}

// A symlink, a FIFO and a directory at the next names: each is passed over and left as it was, and
// the file a symlink points to is neither followed nor truncated.
TEST_F(ScreenshotFolderTest, SomethingPlantedAtTheNextNameIsPassedOverUntouched) {
    const fs::path shots = dir_.path() / "shots";
    fs::create_directories(shots);
    const fs::path victim = dir_.path() / "victim.txt";
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, shots / "quillo-0001.png");
    // This link points to nothing. A check that follows links would call the name free, and
    // creating a file through it would make one outside the folder.
    fs::create_symlink(dir_.path() / "nowhere", shots / "quillo-0002.png");
    // Opening a FIFO for writing normally waits for a reader, so a save that tried it could hang.
    ASSERT_EQ(::mkfifo((shots / "quillo-0003.png").c_str(), 0600), 0);
    fs::create_directory(shots / "quillo-0004.png");
    sdl::ScreenshotFolder folder(shots);
    EXPECT_EQ(save(folder), shots / "quillo-0005.png");
    EXPECT_EQ(read(victim), "keep me");
    EXPECT_TRUE(fs::is_symlink(shots / "quillo-0001.png"));
    // symlink_status looks at the entry itself and doesn't follow links, so this shows what really
    // stands under the name.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(shots / "quillo-0003.png")));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(shots / "quillo-0004.png")));
    EXPECT_TRUE(isPng(shots / "quillo-0005.png"));
}

TEST_F(ScreenshotFolderTest, AFolderThatCannotBeMadeSaysWhyAndLeavesNothing) {
    std::ofstream(dir_.path() / "file") << "x";
    // The parent is a regular file, so no folder can be made beneath it. The listing at the end
    // shows that the attempt added nothing beside it.
    sdl::ScreenshotFolder folder(dir_.path() / "file" / "shots");
    std::string error;
    EXPECT_FALSE(folder.save(picture_, error));
    EXPECT_NE(error.find("cannot open the folder"), std::string::npos) << error;
    EXPECT_EQ(names(dir_.path()), (std::vector<std::string>{"file"}));
}

}  // namespace
}  // namespace qe::test
