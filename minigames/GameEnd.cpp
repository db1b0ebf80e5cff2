#include "minigames/GameEnd.h"

#include <string>

#include "app/SceneCatalogue.h"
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

namespace minigames {
namespace {

// The writes of one result (coins, best score, mission step) as one change of the saved state.
// FIXME: open the store transaction here once DataManager has it; until then the writes at least
// stay together in endGame, one after the other.
struct ResultWrites {};

void advanceDailyMission(int index, int score) {
    DataManager* data = DataManager::getInstance();
    const int state = data->getIntergerWithKey(keys::kDailyState);
    const int game = data->getIntergerWithKey(keys::numbered(keys::kDailyNum, state));
    if (game == index) KyLib::checkAndSaveDaily(score);
}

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
    KyLib::id_GameMini = result.index;
    KyLib::score_GameMini = result.score;
    KyLib::coin_GameMini = coinsEarned(result.index, result.score, result.counter);
    // 3.
    GPGHelper::reportScore(GPGHelper::getLeaderboardId(result.index), result.score);

    ResultWrites writes;
    // 4. The dialog records the result as it enters, which is at once on a running layer.
    qe::Node* dialog = SceneCatalogue::createNode(kGameOverFile);
    if (dialog) {
        dialog->setOpacity(0);
        layer->addChild(dialog, kGameOverZOrder);
        dialog->runAction(qe::FadeIn::create(kGameOverFadeSeconds));
    } else {
        qe::logWarning("mini-games: the result of game %d is kept without its dialog; back to the room", result.index);
        recordResult(result.index, result.score, KyLib::coin_GameMini);
    }
    // 5.
    advanceDailyMission(result.index, result.score);
    (void)writes;
    if (!dialog) {
        releaseAtlases(result.index);
        leaveGame();
    }
}

}  // namespace minigames
