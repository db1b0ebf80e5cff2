#pragma once

// The mini-game tests start like the dialog tests (fresh director, store with the first-run
// defaults, virtual clock, built assets, readers, recording host) with a plain scene standing for
// the living room below, and a few helpers: a game scene pushed over it, a result shown on it,
// buttons pressed by their handler names.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "GameSession.h"
#include "dialogs/DialogsFixture.h"
#include "engine/scene/TransitionScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "minigames/GameEnd.h"
#include "minigames/GameMiniVC.h"
#include "minigames/GameOverVC.h"
#include "minigames/MiniGames.h"
#include "state/PayManager.h"

namespace minigametest {

class MiniGamesTest : public dialogtest::DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        KyLib::roomID = 1;
        room_ = startScene();
    }

    // Runs frames until no transition is running (at most `seconds`).
    void settle(float seconds = 2.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 120) && runningTransition(); ++i) frame();
        frame();
    }
    static bool runningTransition() {
        return dynamic_cast<qe::TransitionScene*>(director().getRunningScene()) != nullptr;
    }

    // A plain scene pushed over the room, standing for a game that is over.
    qe::Scene* pushGameScene() {
        qe::Scene* game = qe::Scene::create();
        director().pushScene(game);
        frame();
        return game;
    }

    // The button of `root` whose layout handler is `handler`.
    static qe::ui::Button* buttonFor(const qe::Node* root, std::string_view handler) {
        for (qe::Node* child : root->getChildren()) {
            if (auto* button = dynamic_cast<qe::ui::Button*>(child); button && button->getCallbackName() == handler)
                return button;
            if (qe::ui::Button* below = buttonFor(child, handler)) return below;
        }
        return nullptr;
    }
    // A press as a finger makes it, delivered with the next frame.
    void press(const qe::Node* root, std::string_view handler) {
        qe::ui::Button* button = buttonFor(root, handler);
        ASSERT_NE(button, nullptr) << handler;
        tapNode(button);
    }

    static void setMissions(int state, int claim, int game1, int game2, int game3) {
        data().setIntergerWithKey(keys::kDailyState, state);
        data().setIntergerWithKey(keys::kDailyNumClaim, claim);
        data().setIntergerWithKey(keys::numbered(keys::kDailyNum, 1), game1);
        data().setIntergerWithKey(keys::numbered(keys::kDailyNum, 2), game2);
        data().setIntergerWithKey(keys::numbered(keys::kDailyNum, 3), game3);
    }
    static int best(int index) { return data().getIntergerWithKey(minigames::bestScoreKey(index)); }
    static int coins() { return PayManager::getInstance()->getXu(); }

    qe::Scene* room_ = nullptr;
};

}  // namespace minigametest
