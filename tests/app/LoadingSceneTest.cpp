// The loading scene through the headless game: the progress it shows, the first screen it opens
// from the stored state, the music, a picture that will not load; and the atlas loader on its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/LoadingScene.h"
#include "app/ZoAtlasLoader.h"
#include "engine/app/ApplicationFactory.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/layout/ReaderRegistry.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transitions.h"
#include "engine/store/SettingsStore.h"
#include "engine/support/TempDir.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "host/HostBridge.h"
#include "host/RecordingHost.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "support/GameTestSupport.h"

namespace {

namespace fs = std::filesystem;

// One installation played through the headless backend, with the built assets.
class LoadingSceneTest : public ::testing::Test {
protected:
    // Everything here happens before launch(), so a test can still write stored state or switch
    // the resource root between the two. An unusable store stops the test at once instead of
    // letting it play on unknown state.
    void SetUp() override {
        ASSERT_TRUE(store_.ok());
        useResourceRoot(QUILLO_ASSET_ROOT);
        qe::Director::reset();
    }
    // The kept scene goes first, while the director and the backend it ran under still exist. The
    // rest is shared state that outlives the fixture object (director, texture loads, audio,
    // run-time flags, resource root) and would otherwise leak into the next test.
    void TearDown() override {
        loaded_.reset();
        qe::Director::reset();
        qe::TextureCache::getInstance().cancelAsyncLoads();
        // The backend goes before the application because launch() gave it the application by
        // reference. Plain member destruction would run the other way round, as app_ is declared
        // after backend_.
        backend_.reset();
        app_.reset();
        qe::AudioEngine::getInstance().reset();
        KyLib::resetRunTimeFlags();
        // Some tests point the root at a temporary directory that is local to the test body. That
        // directory is already gone when this runs, so the root has to return to the built assets.
        useResourceRoot(QUILLO_ASSET_ROOT);
    }

    static void useResourceRoot(const fs::path& root) {
        qe::FileUtils& files = qe::FileUtils::getInstance();
        files.setResourceRoot(root);
        // The launch puts the game's directories in front of what it finds.
        files.setSearchPaths({});
    }

    // The state an earlier session left behind.
    void store(const char* key, bool value) { DataManager::getInstance()->setBoolWithKey(key, value); }

    // The content scale is set before the application is launched because the loading scene's
    // atlas list depends on it: 1 gives four atlases, 2 gives five. The ASSERT in here ends only
    // this function, not the test that called it, so tests still check loading() for null
    // themselves.
    void launch(float contentScale = 1.0f) {
        // A fixed local start time and a fixed screen size keep the run independent of the
        // machine's clock and display.
        const std::time_t nineInTheMorning = gametest::localTime(2026, 6, 1, 9);
        backend_ = std::make_unique<qe::HeadlessBackend>(qe::HeadlessConfig{nineInTheMorning, {640, 1136}});
        qe::Director::getInstance().setContentScaleFactor(contentScale);
        app_ = createQuilloApplication();
        ASSERT_TRUE(backend_->launch(*app_));
        // The first scene takes the stage in the first frame, as on a device.
        backend_->runFrame();
    }

    // One frame, once the picture worker has finished what was asked of it, so that every frame
    // delivers the completion it is due whatever the machine's speed.
    void frame() {
        qe::TextureCache::getInstance().waitForDecodes();
        backend_->runFrame();
    }

    qe::Scene* running() { return qe::Director::getInstance().getRunningScene(); }
    // Null as soon as a fade or another scene is running, not just when there is no scene at all.
    LoadingScene* loading() { return dynamic_cast<LoadingScene*>(running()); }

    // Walks down the layout by name, background, then Image_1, then label_loading. A null scene or
    // a missing step gives null, so callers can assert on the result instead of checking each
    // level.
    static qe::ui::Text* label(qe::Node* scene) {
        qe::Node* background = scene ? scene->getChildByName("background") : nullptr;
        qe::Node* image = background ? background->getChildByName("Image_1") : nullptr;
        return image ? image->getChildByName<qe::ui::Text>("label_loading") : nullptr;
    }
    // The bar hangs directly under the background, one level higher than the label, and is looked
    // up with the same tolerance for null.
    static qe::ui::LoadingBar* bar(qe::Node* scene) {
        qe::Node* background = scene ? scene->getChildByName("background") : nullptr;
        return background ? background->getChildByName<qe::ui::LoadingBar>("progressbar") : nullptr;
    }

    // Runs frames while the loading scene has not asked for the first screen, noting every text
    // its progress label shows; `percents` gets the bar's values alongside. The scene is kept here,
    // as the frame that asks for the first screen already swaps the fade in.
    std::vector<std::string> loadToTheEnd(std::vector<float>* percents = nullptr) {
        std::vector<std::string> texts;
        // The counted reference keeps the scene alive after the director has replaced it, so the
        // lambda and the loop condition can go on reading it.
        qe::RefPtr<LoadingScene> scene(loading());
        // If the scene or one of its widgets is missing, the result is empty and loaded_ is not
        // set, which the callers' comparisons and assertions then report.
        if (!scene || !label(scene.get()) || !bar(scene.get())) return texts;
        // Repeats in a row are dropped, so a frame that changes nothing adds no entry. A
        // percentage is stored only together with a new text, which keeps both lists the same
        // length and entry i of one belonging to entry i of the other.
        auto note = [&] {
            const std::string& text = label(scene.get())->getString();
            if (!texts.empty() && texts.back() == text) return;
            texts.push_back(text);
            if (percents) percents->push_back(bar(scene.get())->getPercent());
        };
        // Noted before any further frame runs, so the first entry is the starting text with the
        // bar at 0.
        note();
        // The limit of 100 frames turns a load that gets stuck into a failed check instead of a
        // hang: the requested screen is then still empty when the caller looks. The text is noted
        // after the last frame too, so the final 100 % is not lost.
        for (int i = 0; i < 100 && scene->getFirstScreenRequested().empty(); ++i) {
            frame();
            note();
        }
        loaded_ = scene;
        return texts;
    }

    // Runs the fade into the first screen to its end.
    void finishTransition() {
        // The bound serves the same purpose as in loadToTheEnd. A fade that does not end leaves
        // the transition running, and the caller's check of the class name fails.
        for (int i = 0; i < 200 && dynamic_cast<qe::TransitionScene*>(running()); ++i) frame();
    }

    std::unique_ptr<qe::HeadlessBackend> backend_;
    std::unique_ptr<qe::Application> app_;
    std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();
    // The loading scene after loadToTheEnd.
    qe::RefPtr<LoadingScene> loaded_;

private:
    gametest::FreshStore store_;
    // Has to stay below host_: members are initialised in declaration order, and this one is built
    // from that pointer.
    gametest::ScopedHost hostInForce_{host_};
};

TEST_F(LoadingSceneTest, TheLaunchShowsTheLoadingSceneAtZero) {
    launch();
    LoadingScene* scene = loading();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(label(scene), nullptr);
    ASSERT_NE(bar(scene), nullptr);
    // The starting text comes with three trailing spaces and is not what progressText(0) gives,
    // which would be "Loading 00 %".
    EXPECT_EQ(label(scene)->getString(), "Loading...   ");
    EXPECT_FLOAT_EQ(bar(scene)->getPercent(), 0.0f);
    EXPECT_TRUE(KyLib::isCancelPush);
    // The length of this list sets the progress steps: four atlases make each one worth 25 %.
    EXPECT_EQ(scene->getAtlasList(),
              (std::vector<std::string>{"Pet2_Button.plist", "Pet2_R2.plist", "Pet2_R3_1.plist", "Pet2_R4.plist"}));
    EXPECT_NE(scene->getLoader(), nullptr);
    EXPECT_EQ(scene->getContentSize(), KyLib::getSizeScreen());
}

TEST_F(LoadingSceneTest, AFreshInstallationCountsInQuartersAndOpensTheNamingScene) {
    launch();
    std::vector<float> percents;
    std::vector<std::string> texts = loadToTheEnd(&percents);
    EXPECT_EQ(texts, (std::vector<std::string>{"Loading...   ", "Loading 25 %", "Loading 50 %", "Loading 75 %",
                                               "Loading 100 %"}));
    // An exact comparison of floats is fine here because quarters of 100 are whole numbers. With a
    // list length that does not divide 100 evenly it would need a tolerance.
    EXPECT_EQ(percents, (std::vector<float>{0, 25, 50, 75, 100}));
    // Every room atlas is in the frame cache, and the loader is gone.
    for (const char* frameName : {"Pet2_R1_BG.png", "Pet2_R2_BG.png", "Pet2_R3_BG.png", "Pet2_R4_BG.png"})
        EXPECT_NE(qe::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName), nullptr) << frameName;

    ASSERT_TRUE(loaded_);
    EXPECT_EQ(loaded_->getLoader(), nullptr);
    // Nothing was stored before the launch, so neither the name nor the age counts as entered.
    EXPECT_EQ(loaded_->getFirstScreenRequested(), "AddNameVC.csb");
    finishTransition();
    ASSERT_NE(running(), nullptr);
    EXPECT_STREQ(running()->className(), "AddNameVC");
}

// One row of stored state with the outcome expected from it. The name is stored as entered in each
// row, so only the age and the sleep flag vary.
struct FirstScreenCase {
    bool ageEntered;
    bool asleep;
    const char* file;
    const char* sceneClass;
    int room;  // KyLib::roomID once it is in front; 0: not a room
};

class FirstScreen : public LoadingSceneTest, public ::testing::WithParamInterface<FirstScreenCase> {};

TEST_P(FirstScreen, FollowsTheStoredState) {
    const FirstScreenCase& c = GetParam();
    // The keys are written before launch() so that the state is already in place when the game
    // starts, as after an earlier session.
    store(keys::kisAddName, true);
    store(keys::kisAddAge, c.ageEntered);
    store(keys::kPetIsSleep, c.asleep);
    launch();
    loadToTheEnd();
    ASSERT_TRUE(loaded_);
    EXPECT_EQ(loaded_->getFirstScreenRequested(), c.file);

    // The frame that asked for it swapped in the fade through white.
    auto* fade = dynamic_cast<qe::TransitionFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getFadeColor(), qe::Color3B::WHITE);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);

    finishTransition();
    ASSERT_NE(running(), nullptr);
    EXPECT_STREQ(running()->className(), c.sceneClass);
    // The naming scene is not a room, so its row says nothing about roomID.
    if (c.room != 0) {
        EXPECT_EQ(KyLib::roomID, c.room);
    }
    // The loading screen's pictures went with it.
    for (const char* picture : {"loading_BG.jpg", "loading_pet.png", "loading_pro_bg.png", "loading_pro_load.png"})
        EXPECT_EQ(qe::TextureCache::getInstance().getTextureForKey(picture), nullptr) << picture;
}

// The third row also fixes the precedence: the pet is asleep there, yet the missing age wins and
// Room4 is not opened.
INSTANTIATE_TEST_SUITE_P(LoadingScene, FirstScreen,
                         ::testing::Values(FirstScreenCase{true, true, "Room4.csb", "Room4", 4},
                                           FirstScreenCase{true, false, "Room1.csb", "Room1", 1},
                                           // A name without an age is still the naming scene.
                                           FirstScreenCase{false, true, "AddNameVC.csb", "AddNameVC", 0}),
                         [](const ::testing::TestParamInfo<FirstScreenCase>& param) {
                             // The scene class becomes the test's name suffix. GoogleTest needs
                             // these to be unique and made of letters, digits and underscores, so
                             // a second row leading to the same scene would need another naming
                             // scheme.
                             return std::string(param.param.sceneClass);
                         });

TEST_F(LoadingSceneTest, TheNamingAtlasIsPreloadedUntilTheAgeIsEntered) {
    // The atlas is expected unless both flags are set: a name alone, as in the second row, still
    // needs the naming scene.
    const struct {
        bool named, aged, preloaded;
    } cases[] = {{false, false, true}, {true, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        // Each pass is a launch of its own. Without emptying the frame cache, the atlas loaded by
        // the first two passes would still be reported as loaded in the third, where it must be
        // absent.
        qe::Director::reset();
        qe::SpriteFrameCache::getInstance().removeSpriteFrames();
        store(keys::kisAddName, c.named);
        store(keys::kisAddAge, c.aged);
        launch();
        EXPECT_EQ(qe::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded("AddNameVC.plist"), c.preloaded)
            << "named " << c.named << " aged " << c.aged;
        // Same order as in TearDown, so that the next pass starts without the old backend or
        // application.
        backend_.reset();
        app_.reset();
    }
}

TEST_F(LoadingSceneTest, TheLoadingMusicLoopsUnlessMuted) {
    launch();
    // Without this flag the test would pass when no music was recorded at all, as the checks
    // inside the loop would not run.
    bool played = false;
    for (const qe::AudioRecord& r : backend_->audio()->records())
        if (r.kind == qe::AudioRecord::Kind::PlayMusic) {
            // Only the last directory and the file name are compared, because the rest of the path
            // depends on where the assets were built.
            EXPECT_EQ(fs::path(r.file).filename(), "sound_bg_loading.mp3");
            EXPECT_EQ(fs::path(r.file).parent_path().filename(), "sound_BG");
            EXPECT_TRUE(r.loop);
            played = true;
        }
    EXPECT_TRUE(played);
    // The music goes on into the first screen.
    loadToTheEnd();
    finishTransition();
    EXPECT_TRUE(qe::AudioEngine::getInstance().isBackgroundMusicPlaying());
}

TEST_F(LoadingSceneTest, MutedNoLoadingMusicStarts) {
    store(keys::kIsFirstSetting, true);  // a later launch, so the first-run defaults keep the mute
    store(keys::kSoundMute, true);
    launch();
    // Checks the record as well as the engine's present state, so music that was started and
    // stopped again would also fail.
    for (const qe::AudioRecord& r : backend_->audio()->records())
        EXPECT_NE(r.kind, qe::AudioRecord::Kind::PlayMusic) << r.file;
    EXPECT_FALSE(qe::AudioEngine::getInstance().isBackgroundMusicPlaying());
}

TEST_F(LoadingSceneTest, HighResolutionScreensAlsoLoadTheNinjaAtlasInFifths) {
    qe::LogCapture log;  // the mini-game atlas may not be built yet; then it is skipped
    launch(2.0f);
    ASSERT_NE(loading(), nullptr);
    // An ASSERT, because back() on the next line is undefined for an empty list. Five atlases make
    // each step 100 / 5 = 20 %.
    ASSERT_EQ(loading()->getAtlasList().size(), 5u);
    EXPECT_EQ(loading()->getAtlasList().back(), "ninja.plist");
    std::vector<std::string> texts = loadToTheEnd();
    EXPECT_EQ(texts, (std::vector<std::string>{"Loading...   ", "Loading 20 %", "Loading 40 %", "Loading 60 %",
                                               "Loading 80 %", "Loading 100 %"}));
    ASSERT_TRUE(loaded_);
    EXPECT_FALSE(loaded_->getFirstScreenRequested().empty());
}

// A copy of the built assets (by links) in which the kitchen atlas's picture is missing.
void linkAssetsWithout(const fs::path& from, const fs::path& to, const fs::path& left) {
    // Only directories on the way to the left-out file are created for real, all others are linked
    // whole. With Plist_Image/Pet2_R2.png left out, the relative path from csb starts with "..",
    // so csb becomes one link; from Plist_Image it is just "Pet2_R2.png", so that directory is
    // created and walked.
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory() && fs::relative(left, entry.path()).native().rfind("..", 0) != 0) {
            fs::create_directory(target);
            linkAssetsWithout(entry.path(), target, left);
        } else if (entry.path() != left) {
            // A link with a relative target is resolved from the link's own directory, so the
            // source root has to be an absolute path. The left-out file matches neither branch and
            // simply gets no entry.
            fs::create_symlink(entry.path(), target);
        }
    }
}

TEST_F(LoadingSceneTest, AnAtlasWhosePictureDoesNotLoadIsSkippedAndTheFirstScreenStillOpens) {
    qe::test::TempDir assets;
    const fs::path root = QUILLO_ASSET_ROOT;
    linkAssetsWithout(root, assets.path(), root / "Plist_Image" / "Pet2_R2.png");
    // Must come before launch(), which already reads the layouts and atlases from this root.
    useResourceRoot(assets.path());
    store(keys::kisAddName, true);
    store(keys::kisAddAge, true);

    qe::LogCapture log;
    launch();
    std::vector<std::string> texts = loadToTheEnd();
    // The skipped atlas still counts as a step, so the progress is the same as in a complete load.
    EXPECT_EQ(texts, (std::vector<std::string>{"Loading...   ", "Loading 25 %", "Loading 50 %", "Loading 75 %",
                                               "Loading 100 %"}));
    EXPECT_TRUE(log.contains("\"Pet2_R2.plist\" skipped")) << log.text();
    finishTransition();
    ASSERT_NE(running(), nullptr);
    EXPECT_STREQ(running()->className(), "Room1");
}

TEST_F(LoadingSceneTest, AFirstScreenThatCannotBeBuiltLeavesTheLoadingSceneInFront) {
    qe::test::TempDir assets;
    const fs::path root = QUILLO_ASSET_ROOT;
    linkAssetsWithout(root, assets.path(), root / "csb" / "Room1.csb");
    useResourceRoot(assets.path());
    store(keys::kisAddName, true);
    store(keys::kisAddAge, true);

    qe::LogCapture log;
    launch();
    loadToTheEnd();
    // The request alone ends loadToTheEnd, even though the screen cannot be built. These extra
    // frames show that nothing replaces the loading scene afterwards.
    for (int i = 0; i < 80; ++i) frame();
    ASSERT_NE(loading(), nullptr);
    // Compares the object itself, so a newly created loading scene would not pass.
    EXPECT_EQ(loading(), loaded_.get());
    EXPECT_EQ(loading()->getFirstScreenRequested(), "Room1.csb");
    EXPECT_TRUE(log.contains("\"Room1.csb\" could not be built")) << log.text();
}

TEST(LoadingSceneText, ProgressTextHasTwoDigits) {
    // Values below ten are padded, so 5 becomes "05", while 100 keeps its three digits.
    const struct {
        int percent;
        const char* text;
    } cases[] = {{0, "Loading 00 %"},  {5, "Loading 05 %"},  {9, "Loading 09 %"},
                 {10, "Loading 10 %"}, {33, "Loading 33 %"}, {100, "Loading 100 %"}};
    for (const auto& c : cases) EXPECT_EQ(LoadingScene::progressText(c.percent), c.text) << c.percent;
}

// --- the atlas loader on its own ------------------------------------------------------------------

class RecordingDelegate : public ZoAtlasLoaderDelegate {
public:
    // The event is stored before the hook runs, so it is on record even when the hook destroys the
    // loader.
    void onAtlasLoaded(int index) override {
        events.push_back("loaded " + std::to_string(index));
        if (onLoaded) onLoaded(index);
    }
    void onAllAtlasesLoaded() override { events.push_back("all"); }

    std::vector<std::string> events;
    // Optional hook to act from inside the loader's callback; left empty, the delegate only
    // records.
    std::function<void(int)> onLoaded;
};

class ZoAtlasLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Director::reset();
        qe::FileUtils& files = qe::FileUtils::getInstance();
        files.setResourceRoot(QUILLO_ASSET_ROOT);
        // The tests name atlases without a directory, so the search path has to lead to them.
        files.setSearchPaths({"Plist_Image"});
        // Emptying both caches makes the loader do real work and keeps frames from an earlier test
        // from satisfying the lookups.
        qe::TextureCache::getInstance().removeAllTextures();
        qe::SpriteFrameCache::getInstance().removeSpriteFrames();
    }
    void TearDown() override {
        qe::TextureCache::getInstance().cancelAsyncLoads();
        qe::Director::reset();
        qe::FileUtils::getInstance().setSearchPaths({});
    }
    // Delivers every completion the loader asks for, one at a time, as frames would.
    static int deliverAll() {
        // Waits before each delivery because a delivered completion can make the loader ask for
        // its next picture. The loop ends when nothing is left to deliver, and the limit of 50
        // stops a loader that would keep asking. The count shows how many completions really
        // arrived.
        int delivered = 0;
        for (int i = 0; i < 50; ++i) {
            qe::TextureCache::getInstance().waitForDecodes();
            if (!qe::TextureCache::getInstance().deliverOneCompletion()) break;
            ++delivered;
        }
        return delivered;
    }
};

TEST_F(ZoAtlasLoaderTest, PictureNameFollowsTheAtlasName) {
    EXPECT_EQ(ZoAtlasLoader::pictureFor("Pet2_R2.plist"), "Pet2_R2.png");
    EXPECT_EQ(ZoAtlasLoader::pictureFor("ninja.plist"), "ninja.png");
    // A name without an extension gets one added.
    EXPECT_EQ(ZoAtlasLoader::pictureFor("odd"), "odd.png");
}

TEST_F(ZoAtlasLoaderTest, LoadsInListOrderOneAtATime) {
    RecordingDelegate delegate;
    ZoAtlasLoader loader({"Pet2_R2.plist", "Pet2_R4.plist"});
    loader.setDelegate(&delegate);
    EXPECT_EQ(loader.getDelegate(), &delegate);
    // Only one picture is asked for at a time: the next after the previous one's callback.
    delegate.onLoaded = [&](int) { EXPECT_EQ(qe::TextureCache::getInstance().pendingCount(), 0u); };
    loader.start();
    EXPECT_EQ(qe::TextureCache::getInstance().pendingCount(), 1u);
    EXPECT_EQ(deliverAll(), 2);
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"loaded 0", "loaded 1", "all"}));
    // After the last atlas the index equals the length of the list.
    EXPECT_EQ(loader.index(), 2);
    EXPECT_NE(qe::SpriteFrameCache::getInstance().getSpriteFrameByName("Pet2_R2_Dia.png"), nullptr);
    EXPECT_NE(qe::SpriteFrameCache::getInstance().getSpriteFrameByName("Pet2_R4_BG.png"), nullptr);
}

TEST_F(ZoAtlasLoaderTest, AMissingPictureIsSkippedAndCounted) {
    RecordingDelegate delegate;
    ZoAtlasLoader loader({"NoSuchAtlas.plist", "Pet2_R4.plist"});
    loader.setDelegate(&delegate);
    qe::LogCapture log;
    loader.start();
    deliverAll();
    // The delegate cannot tell a skipped atlas from a loaded one: index 0 is reported all the
    // same, and only the log names it.
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"loaded 0", "loaded 1", "all"}));
    EXPECT_TRUE(log.contains("\"NoSuchAtlas.plist\" skipped")) << log.text();
}

TEST_F(ZoAtlasLoaderTest, AnEmptyListIsDoneAtOnce) {
    RecordingDelegate delegate;
    ZoAtlasLoader loader({});
    loader.setDelegate(&delegate);
    loader.start();
    // No completion is delivered in this test, so the report has to come from within start()
    // itself.
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"all"}));
}

TEST_F(ZoAtlasLoaderTest, ALoaderDestroyedInsideItsCallbackOrBeforeItsPictureArrivesStops) {
    RecordingDelegate delegate;
    auto loader = std::make_unique<ZoAtlasLoader>(std::vector<std::string>{"Pet2_R2.plist", "Pet2_R4.plist"});
    loader->setDelegate(&delegate);
    // The loader is destroyed while its own callback is running, so it must not touch its members
    // once the delegate returns. The missing "loaded 1" and "all" show that it stopped there.
    delegate.onLoaded = [&](int) { loader.reset(); };
    loader->start();
    deliverAll();
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"loaded 0"}));

    RecordingDelegate second;
    auto early = std::make_unique<ZoAtlasLoader>(std::vector<std::string>{"Pet2_R3_1.plist"});
    early->setDelegate(&second);
    early->start();
    // Destroyed while its picture is still on the way, so the completion must not reach the loader
    // or its delegate.
    early.reset();
    EXPECT_EQ(deliverAll(), 1);  // the completion still arrives, and does nothing
    EXPECT_TRUE(second.events.empty());
}

}  // namespace
