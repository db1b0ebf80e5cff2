/*
 * Checks a finished mini-game against the stored state from just before its result dialog came up.
 * After a step, afterStep searches the running scene for the dialog; while there is none it keeps
 * refreshing the snapshot in before_, so a new dialog is compared with the last step that showed
 * none. The dialog is remembered in lastResult_, so one that stays up is checked once. reset must
 * come before the first step of a new life, or the old life's snapshot would be used.
 */
#include "tools/soak/GameContract.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "minigames/GameEnd.h"
#include "minigames/GameOverVC.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/PayManager.h"

namespace quillo::soak {
namespace {

GameOverVC* resultIn(const qe::Node* node) {
    if (!node) return nullptr;
    if (auto* dialog = dynamic_cast<GameOverVC*>(const_cast<qe::Node*>(node))) return dialog;
    for (const qe::Node* child : node->getChildren())
        if (GameOverVC* found = resultIn(child)) return found;
    return nullptr;
}

GameOverVC* shownResult() {
    qe::Scene* scene = qe::Director::getInstance().getRunningScene();
    // During a transition the running scene is the transition itself, so both of its scenes are
    // searched, the incoming one first because a new dialog would be there.
    if (auto* transition = dynamic_cast<qe::TransitionScene*>(scene)) {
        if (GameOverVC* found = resultIn(transition->getInScene())) return found;
        return resultIn(transition->getOutScene());
    }
    return resultIn(scene);
}

}  // namespace

void GameContractCheck::reset() {
    before_.reset();
    lastResult_ = nullptr;
}

GameContractCheck::Before GameContractCheck::snapshot() const {
    DataManager& data = *DataManager::getInstance();
    Before b;
    b.coins = PayManager::getInstance()->getXu();
    // Slot 0 stays unused, so that a game's number from 1 to 6 is its index.
    for (int i = 1; i <= 6; ++i) b.best[i] = data.getIntergerWithKey(minigames::bestScoreKey(i));
    b.dailyState = data.getIntergerWithKey(keys::kDailyState);
    for (int i = 1; i <= 3; ++i) b.dailyGames[i] = data.getIntergerWithKey(keys::numbered(keys::kDailyNum, i));
    return b;
}

std::optional<std::string> GameContractCheck::afterStep() {
    GameOverVC* result = shownResult();
    if (!result || result == lastResult_.get()) {
        // The result of a game already checked may stay on the screen for many steps.
        if (!result) before_ = snapshot();
        return std::nullopt;
    }
    lastResult_ = result;
    if (!before_) return std::nullopt;  // appeared in the first step of a life
    const Before before = *before_;
    // A snapshot serves one result; the next must come from a step without a dialog.
    before_.reset();
    ++checked_;
    const Before after = snapshot();
    const int index = KyLib::id_GameMini;
    const int score = KyLib::score_GameMini;
    auto fail = [&](const std::string& what) {
        return "game " + std::to_string(index) + " with score " + std::to_string(score) + ": " + what;
    };
    // This must come before the arrays are indexed; a result failing here still counts in
    // checked_.
    if (index < 1 || index > 6) return fail("the result names no game");
    ++checkedOf_[index];
    if (after.coins - before.coins != result->shownCoins() || result->shownCoins() != KyLib::coin_GameMini)
        return fail("the wallet changed by " + std::to_string(after.coins - before.coins) + " but the result shows " +
                    std::to_string(result->shownCoins()) + " coins");
    if (after.best[index] != std::max(before.best[index], score))
        return fail("the best score is " + std::to_string(after.best[index]) + ", was " +
                    std::to_string(before.best[index]));
    static constexpr int kGoal[4] = {0, 5, 10, 20};
    const int state = before.dailyState;
    // The range test on state comes first and guards both array reads. With state 2 and the right
    // game, a score of 10 expects 3, and a score of 9 leaves 2.
    const bool qualifies = state >= 1 && state <= 3 && before.dailyGames[state] == index && score >= kGoal[state];
    const int expected = qualifies ? state + 1 : state;
    if (after.dailyState != expected)
        return fail("the daily mission went from " + std::to_string(state) + " to " + std::to_string(after.dailyState) +
                    " (expected " + std::to_string(expected) + ")");
    return std::nullopt;
}

}  // namespace quillo::soak
