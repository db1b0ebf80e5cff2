// The need bars as a player sees them: each room built from its layout with the built art, drawn
// offscreen by the SDL software renderer at 640 x 1136, its own need set to a level. The room tab
// must look clearly different between levels a player has to tell apart, a low need must turn the
// tab red, and the percentage labels must carry a rim of the opposite brightness round their text.
//
// QUILLO_TEST_SHOTS=DIR keeps the pictures looked at.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/SceneCatalogue.h"
#include "desktop/support/OffscreenFixture.h"
#include "engine/anim/GAFAsset.h"
#include "engine/asset/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/layout/CSLoader.h"
#include "engine/layout/ReaderRegistry.h"
#include "engine/scene/Label.h"
#include "engine/ui/Text.h"
#include "host/RecordingHost.h"
#include "pet/PetPerCent.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "support/GameTestSupport.h"

namespace {

using Need = PetPerCent::Need;
using qe::Color4B;
using qe::Rect;

constexpr float kFrame = 1.0f / 120.0f;
constexpr const char* kRoomAtlases[] = {"Pet2_Button.plist", "Pet2_R2.plist", "Pet2_R3_1.plist", "Pet2_R4.plist"};
// The need each room's tab shows: mood, fullness, toilet, rest.
constexpr Need kRoomNeed[] = {Need::Buon, Need::No, Need::Vesinh, Need::Sleep};

// What a player would call a different colour, not a rounding step.
bool differs(Color4B a, Color4B b) { return !qe::test::near(a, b, 24); }
bool plainRed(Color4B c) { return c.r > 170 && c.g < 70 && c.b < 70; }
int brightness(Color4B c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }

struct Picture {
    Rect box;                     // the tab's box on screen, design points
    std::vector<Color4B> pixels;  // row by row from the bottom
};

class NeedBarPictureTest : public qe::test::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        ASSERT_TRUE(store_.ok());
        gametest::resetDirectorToDesignScreen(kFrame);
        GameKeys::writeFirstRunDefaults();
        KyLib::resetRunTimeFlags();
        qe::AudioEngine::getInstance().reset();
        gametest::useBuiltAssets();
        for (const char* atlas : kRoomAtlases)
            ASSERT_TRUE(qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas)) << atlas;
        SceneCatalogue::registerReaders();
    }
    void TearDown() override {
        gametest::releaseScreens();
        OffscreenTest::TearDown();
    }

    // Room `number` entered with its need at `level` (the others comfortable) and run for a
    // second, so that the bar and the icon's tint have settled.
    qe::Scene* showRoom(int number, double level) {
        for (Need n : {Need::Sleep, Need::Ban, Need::Buon, Need::Vesinh, Need::No}) gametest::setNeed(n, 80.0);
        gametest::setNeed(kRoomNeed[number - 1], level);
        // Below 20 the bathroom would send the pet to the toilet, whose counter fills the tab; with
        // the bath open the tab keeps the stored level.
        DataManager::getInstance()->setBoolWithKey(keys::isGoTam, number == 3);
        qe::Scene* room = SceneCatalogue::createScene("Room" + std::to_string(number) + ".csb");
        if (!room) return nullptr;
        qe::Director::getInstance().runWithScene(room);
        for (int i = 0; i < 120; ++i) {
            clock_->advance(kFrame);
            qe::Director::getInstance().drawFrame(kFrame, nullptr);
        }
        return qe::Director::getInstance().getRunningScene();
    }

    Picture tab(int number, double level) {
        Picture out;
        qe::Scene* room = showRoom(number, level);
        EXPECT_NE(room, nullptr);
        if (!room) return out;
        qe::Node* button = room->findChildRecursive("bt_room" + std::to_string(number));
        EXPECT_NE(button, nullptr);
        if (!button) return out;
        out.box = button->getParent()->getNodeToWorldTransform().applyToRect(button->getBoundingBox());
        render();
        for (int y = static_cast<int>(out.box.minY()); y < static_cast<int>(out.box.maxY()); ++y)
            for (int x = static_cast<int>(out.box.minX()); x < static_cast<int>(out.box.maxX()); ++x)
                out.pixels.push_back(at(static_cast<float>(x), static_cast<float>(y)));
        return out;
    }

    static double changedShare(const Picture& a, const Picture& b) {
        if (a.pixels.empty() || a.pixels.size() != b.pixels.size()) return 0.0;
        std::size_t changed = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i) changed += differs(a.pixels[i], b.pixels[i]) ? 1 : 0;
        return static_cast<double>(changed) / static_cast<double>(a.pixels.size());
    }
    static double share(const Picture& p, bool (*test)(Color4B)) {
        if (p.pixels.empty()) return 0.0;
        std::size_t hits = 0;
        for (Color4B c : p.pixels) hits += test(c) ? 1 : 0;
        return static_cast<double>(hits) / static_cast<double>(p.pixels.size());
    }

    // In this order: the store's dates and the clock are in UTC, and the zone is put back last.
    gametest::ScopedTimeZone zone_{"UTC"};
    gametest::FreshStore store_;
    gametest::ScopedVirtualClock clock_{1780000000};
    gametest::ScopedHost host_{std::make_shared<RecordingHost>()};
    gametest::ScopedResourcePaths paths_;
};

class EachRoom : public NeedBarPictureTest, public ::testing::WithParamInterface<int> {};

TEST_P(EachRoom, TabsAtLevelsAPlayerMustTellApartLookClearlyDifferent) {
    const int room = GetParam();
    std::map<int, Picture> at;
    for (int level : {10, 30, 50, 90}) at[level] = tab(room, level);
    ASSERT_FALSE(at[10].pixels.empty());
    const double low = changedShare(at[10], at[30]);
    const double high = changedShare(at[50], at[90]);
    std::printf("room %d tab, pixels that differ: 10%% vs 30%% %.1f %%, 50%% vs 90%% %.1f %%, 30%% vs 50%% %.1f %%\n",
                room, 100 * low, 100 * high, 100 * changedShare(at[30], at[50]));
    EXPECT_GE(low, 0.15) << "10 % against 30 %";
    EXPECT_GE(high, 0.15) << "50 % against 90 %";
    // The fill itself, without the red of a low need, still moves a tenth of the tab between 30
    // and 50.
    EXPECT_GE(changedShare(at[30], at[50]), 0.1) << "30 % against 50 %";
}

TEST_P(EachRoom, ALowNeedTurnsTheTabRed) {
    const int room = GetParam();
    const double red10 = share(tab(room, 10), plainRed);
    const double red19 = share(tab(room, 19), plainRed);
    const double red30 = share(tab(room, 30), plainRed);
    std::printf("room %d tab, plain red: at 10 %% %.1f %%, at 19 %% %.1f %%, at 30 %% %.1f %%\n", room, 100 * red10,
                100 * red19, 100 * red30);
    EXPECT_GE(red10, 0.35) << "a third of the tab is plain red at 10 %";
    EXPECT_GE(red19, 0.3) << "and still at 19 %";
    EXPECT_LE(red30, 0.02) << "no red at 30 %";
}

// Each percentage label is drawn with a rim: in its box there are many pixels of the text's own
// brightness and many of the opposite, whatever the room's picture behind it.
TEST_P(EachRoom, PercentageLabelsHaveARimOfTheOppositeBrightness) {
    const int room = GetParam();
    qe::Scene* scene = showRoom(room, 50);
    ASSERT_NE(scene, nullptr);
    render();
    for (int i = 1; i <= 4; ++i) {
        auto* label = dynamic_cast<qe::ui::Text*>(scene->findChildRecursive("label_R" + std::to_string(i)));
        ASSERT_NE(label, nullptr);
        SCOPED_TRACE(label->getName());
        ASSERT_TRUE(label->isVisible());
        EXPECT_GE(label->getFontSize(), 36) << "large enough to read on a phone";
        const Rect box = label->getParent()->getNodeToWorldTransform().applyToRect(label->getBoundingBox());
        const bool lightText = brightness(label->getTextColor()) > 128;
        const double textShare =
            OffscreenTest::share(box, [&](Color4B c) { return lightText ? brightness(c) > 220 : brightness(c) < 40; });
        const double rimShare =
            OffscreenTest::share(box, [&](Color4B c) { return lightText ? brightness(c) < 90 : brightness(c) > 200; });
        EXPECT_GE(textShare, 0.1) << "the text itself";
        EXPECT_GE(rimShare, 0.1) << "its rim";
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, EachRoom, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& p) { return "Room" + std::to_string(p.param); });

}  // namespace
