/*
 * Records a finished game's result once, shows it, and turns the button presses into a replay, a
 * return to the room or a leaderboard. When the dialog enters, setValue copies the KyLib hand-over
 * values into members, and the labels, the replay, the leaderboard and the atlas release all work
 * from those copies. leaving_ ties the buttons to onExit: it decides which press wins and whether
 * the atlases are dropped.
 */
#include "minigames/GameOverVC.h"

#include <string>

#include "engine/action/CompositeActions.h"
#include "engine/action/TransformActions.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "host/GPGHelper.h"
#include "minigames/GameEnd.h"
#include "minigames/MiniGames.h"
#include "state/KyLib.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

constexpr DialogVC::Definition kDefinition{
    .layoutFile = GameOverVC::kLayoutFile,
    .screenName = "GameOver VC",
};

constexpr float kPulseSeconds = 0.75f;
constexpr float kPulseScale = 0.8f;

// A null label is skipped, so the other figures are still filled in.
void setNumber(qe::ui::Text* label, int value) {
    if (label) label->setString(std::to_string(value));
}

}  // namespace

GameOverVC::GameOverVC() : DialogVC(kDefinition) {}

GameOverVC* GameOverVC::create() { return catalogue::create<GameOverVC>(); }

void GameOverVC::lookUpNodes() {
    const std::string_view file = kLayoutFile;
    coinLabel_ = toolkit::lookUp<qe::ui::Text>(this, "coinlb", file);
    scoreLabel_ = toolkit::lookUp<qe::ui::Text>(this, "scorelb", file);
    bestLabel_ = toolkit::lookUp<qe::ui::Text>(this, "bestScorelb", file);
    bestCaption_ = toolkit::lookUp<qe::Node>(this, "highlb", file);
    newBestBadge_ = toolkit::lookUp<qe::Node>(this, "newHigh", file);
    replayButton_ = toolkit::lookUp<qe::Node>(this, "refreshbt", file);
}

qe::ui::Widget::ClickCallback GameOverVC::handlerFor(std::string_view name) {
    static constexpr std::array<HandlerEntry<GameOverVC>, 3> kHandlers{{
        {"onRefresh", &GameOverVC::onRefresh},
        {"onClose", &GameOverVC::onClose},
        {"onLeaderboard", &GameOverVC::onLeaderboard},
    }};
    return bind(this, kHandlers, name);
}

void GameOverVC::onDialogEnter() {
    if (replayButton_) {
        // Entering again must not stack a second pulse on the first or start it from a half-shrunk
        // size. One full pulse lasts 1.5 s: 0.75 s down to 0.8, then 0.75 s back to 1.
        replayButton_->stopAllActions();
        replayButton_->setScale(1.0f);
        replayButton_->runAction(qe::RepeatForever::create(qe::Sequence::create(
            qe::ScaleTo::create(kPulseSeconds, kPulseScale), qe::ScaleTo::create(kPulseSeconds, 1.0f))));
    }
    setValue();
}

void GameOverVC::setValue() {
    if (!recorded_) {
        // The hand-over values are read once: the dialog shows the result it was made for.
        recorded_ = true;
        index_ = KyLib::id_GameMini;
        score_ = KyLib::score_GameMini;
        coins_ = KyLib::coin_GameMini;
        const minigames::Recorded recorded = minigames::recordResult(index_, score_, coins_);
        best_ = recorded.best;
        newBest_ = recorded.newBest;
    }
    setNumber(scoreLabel_, score_);
    setNumber(coinLabel_, coins_);
    // The badge excludes the best figure and its caption: with newBest_ set only the badge shows,
    // otherwise only the other two.
    if (newBestBadge_) newBestBadge_->setVisible(newBest_);
    if (bestCaption_) bestCaption_->setVisible(!newBest_);
    if (bestLabel_) {
        bestLabel_->setVisible(!newBest_);
        setNumber(bestLabel_, best_);
    }
}

// Tests and sets leaving_ in one step. The handlers call it before the button sound, so an ignored
// press is silent.
bool GameOverVC::takeLeaving(Leaving how) {
    if (leaving_ != Leaving::No) {
        qe::logInfo("result dialog: %s pressed while the game is already being left; ignored",
                    how == Leaving::Replay ? "replay" : "close");
        return false;
    }
    leaving_ = how;
    return true;
}

void GameOverVC::onRefresh(qe::Ref*) {
    // Claimed before the replay starts, so that onExit finds Replay in leaving_ if the scene
    // change runs it.
    if (!takeLeaving(Leaving::Replay)) return;
    playButtonSound();
    // A replay that cannot happen leaves the dialog usable, so that close still works.
    if (!minigames::replayGame(index_, getParent())) leaving_ = Leaving::No;
}

void GameOverVC::onClose(qe::Ref*) {
    if (!takeLeaving(Leaving::Close)) return;
    playButtonSound();
    minigames::leaveGame();
}

void GameOverVC::onLeaderboard(qe::Ref*) {
    playButtonSound();
    // An index with no game plays the sound but opens nothing. This button does not touch
    // leaving_, so replay and close stay available afterwards.
    if (!minigames::gameInfo(index_)) return;
    GPGHelper::showLeaderboard(GPGHelper::getLeaderboardId(index_));
}

void GameOverVC::onExit() {
    DialogVC::onExit();
    // A replay keeps the atlases for the game that follows; every other way out releases them.
    if (leaving_ != Leaving::Replay) minigames::releaseAtlases(index_);
}
