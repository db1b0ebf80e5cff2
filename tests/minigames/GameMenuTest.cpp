// The mini-game menu on the living room: entering, the backdrop's close, and the buttons of games
// that are not built yet.

#include <gtest/gtest.h>

#include "MiniGamesFixture.h"
#include "engine/core/Log.h"
#include "toolkit/Screens.h"

namespace {

using namespace minigametest;

class GameMenuTest : public MiniGamesTest {
protected:
    void SetUp() override {
        MiniGamesTest::SetUp();
        events_.listen({"R1.start_TalkingAgain"});
    }
    // Opens the menu as the living room's goGame does.
    GameMiniVC* openMenu() {
        auto* menu = dynamic_cast<GameMiniVC*>(SceneCatalogue::createNode(GameMiniVC::kLayoutFile));
        EXPECT_NE(menu, nullptr);
        if (menu) room_->addChild(menu, 42);
        frame();
        return menu;
    }
    // A tap on the backdrop, away from the panel.
    void tapBackdrop() {
        tap({12, 1120});
        frame();
    }

    dialogtest::EventLog events_;
};

TEST_F(GameMenuTest, EnteringReportsTheScreenAndShowsSixGames) {
    GameMiniVC* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(reports(), (std::vector<std::vector<std::string>>{{"GameMini VC", "", ""}}));
    for (const char* handler : {"goFlappy", "goShooter", "goStickHero", "goNinjaJump", "goSwing", "goJumpUp"})
        EXPECT_NE(buttonFor(menu, handler), nullptr) << handler;
    EXPECT_FALSE(menu->isPanelCloseEnabled());
}

TEST_F(GameMenuTest, BackdropClosesOnlyAfterShowAndPostsTalkingAgainUnlessMuted) {
    for (bool muted : {false, true}) {
        data().setBoolWithKey(keys::kSoundMute, muted);
        events_.posted.clear();
        qe::RefPtr<GameMiniVC> menu(openMenu());
        tapBackdrop();
        EXPECT_EQ(menu->getParent(), room_) << "\"show\" has not ended yet";
        run(0.3f);
        ASSERT_TRUE(menu->isPanelCloseEnabled());
        effectsPlayed();
        tapBackdrop();
        tapBackdrop();
        EXPECT_TRUE(effectsPlayed().empty()) << "the backdrop makes no sound";
        run(0.4f);
        EXPECT_EQ(menu->getParent(), nullptr);
        EXPECT_EQ(events_.posted,
                  muted ? std::vector<std::string>{} : std::vector<std::string>{"R1.start_TalkingAgain"});
    }
}

TEST_F(GameMenuTest, AGameNotBuiltLogsOneLineAndChangesNothing) {
    GameMiniVC* menu = openMenu();
    run(0.3f);
    effectsPlayed();
    const int clothesBefore = KyLib::numCall_Clothes_ID;
    // Every game is built now: Jump Up stands for one that is not while its scene is unregistered.
    toolkit::clearRegisteredScenes();
    struct Restore {
        ~Restore() { SceneCatalogue::registerScenes(); }
    } restore;
    qe::LogCapture log;
    press(menu, "goJumpUp");
    EXPECT_EQ(log.lineCount(), 1) << log.text();
    EXPECT_TRUE(log.contains("Jump Up is not in this build yet"));
    EXPECT_FALSE(menu->isGameStarted());
    EXPECT_EQ(KyLib::numCall_Clothes_ID, clothesBefore);
    EXPECT_TRUE(effectsPlayed().empty());
    settle();
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    EXPECT_EQ(menu->getParent(), room_);
}

}  // namespace
