/*
 * Closes a finished game: publishes the result, reports the score, shows the dialog and advances
 * the daily mission. endGame drives it all; recordResult is reached through the dialog, or
 * directly when no dialog could be built. Both routes run inside the same open transaction.
 */
#include "minigames/GameEnd.h"

#include <string>

#include "engine/action/ColorActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "host/GPGHelper.h"
#include "minigames/GameOverVC.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/PayManager.h"
#include "toolkit/Screens.h"

namespace minigames {
namespace {

// The state selects which numbered kDailyNum entry holds the mission's game: state 2 reads entry
// 2. A result of another game changes nothing.
void advanceDailyMission(int index, int score) {
    DataManager* data = DataManager::getInstance();
    const int state = data->getIntergerWithKey(keys::kDailyState);
    const int game = data->getIntergerWithKey(keys::numbered(keys::kDailyNum, state));
    if (game == index) KyLib::checkAndSaveDaily(score);
}

// The dialog among the layer's children is itself the mark that the game has ended; no separate
// flag is kept.
bool showsResult(const qe::Node* layer) {
    for (const qe::Node* child : layer->getChildren())
        if (dynamic_cast<const GameOverVC*>(child)) return true;
    return false;
}

}  // namespace

std::string bestScoreKey(int index) { return keys::numbered(keys::kHighScore, index); }

Recorded recordResult(int index, int score, int coins) {
    DataManager* data = DataManager::getInstance();
    Recorded recorded;
    // Read before the write below, so the caller gets the previous best. With 12 stored, a score
    // of 12 changes nothing, while 13 is stored and returns best 12 with newBest true.
    recorded.best = data->getIntergerWithKey(bestScoreKey(index));
    if (coins != 0) PayManager::getInstance()->congXu(coins);
    if (score > recorded.best) {
        data->setIntergerWithKey(bestScoreKey(index), score);
        recorded.newBest = true;
    }
    return recorded;
}

void endGame(const GameResult& result, qe::Node* layer) {
    if (!layer) {
        qe::logError("mini-games: game %d ended without a layer for its result", result.index);
        return;
    }
    if (showsResult(layer)) {
        qe::logWarning("mini-games: game %d ended a second time; the first result stands", result.index);
        return;
    }
    // 1. and 2.
    qe::AudioEngine::getInstance().stopBackgroundMusic();
    // These must be set before the dialog is added, since entering already pays the coins.
    KyLib::id_GameMini = result.index;
    KyLib::score_GameMini = result.score;
    KyLib::coin_GameMini = coinsEarned(result.index, result.score, result.counter);
    // 3.
    GPGHelper::reportScore(GPGHelper::getLeaderboardId(result.index), result.score);

    // The coins, the best score and the mission step of one result reach the disk together.
    DataManager::Transaction writes = DataManager::getInstance()->beginTransaction();
    // 4. The dialog records the result as it enters, which is at once on a running layer.
    qe::Node* dialog = toolkit::createNode(kGameOverFile);
    if (dialog) {
        // Made transparent before it is added, so it cannot show at full opacity before the fade
        // starts.
        dialog->setOpacity(0);
        layer->addChild(dialog, kGameOverZOrder);
        dialog->runAction(qe::FadeIn::create(kGameOverFadeSeconds));
    } else {
        qe::logWarning("mini-games: the result of game %d is kept without its dialog; back to the room", result.index);
        recordResult(result.index, result.score, KyLib::coin_GameMini);
    }
    // 5.
    advanceDailyMission(result.index, result.score);
    // After the mission step, so that it is included, and before the game is left.
    writes.commit();
    if (!dialog) {
        releaseAtlases(result.index);
        leaveGame();
    }
}

}  // namespace minigames
