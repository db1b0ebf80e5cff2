#pragma once

// The result dialog every mini-game shows at its end ("GameOver.csb"), added to the game's layer by
// minigames::endGame at z-order 2000. It reads the hand-over values of KyLib (id_GameMini,
// score_GameMini, coin_GameMini) when it enters: shows the score, the coins and the best (or the
// new-record badge), pays the coins and keeps the best (setValue, once per dialog). Its buttons:
//
//   "onRefresh"      the replay: the game again, in place or as a new scene (MiniGames.h);
//   "onClose"        back to the room the game was started from, through one of five transitions;
//   "onLeaderboard"  the game's leaderboard.
//
// Replay and close both leave the game, so whichever is pressed first wins and the other is then
// ignored (one log line): a replay and a close in the same frame would otherwise both change the
// scene. Leaving by close releases the game's atlases and the dialog's own; a replay keeps them.

#include <string_view>

#include "dialogs/DialogVC.h"

namespace qe::ui {
class Text;
class Button;
}  // namespace qe::ui

class GameOverVC : public DialogVC {
public:
    static constexpr std::string_view kLayoutFile = "GameOver.csb";

    static GameOverVC* create();
    const char* className() const override { return "GameOverVC"; }

    // Fills the labels from the hand-over values and records the result (coins, best score). Runs
    // when the dialog enters; a second call on the same dialog shows the same figures and pays
    // nothing more.
    void setValue();

    void onRefresh(qe::Ref* sender);
    void onClose(qe::Ref* sender);
    void onLeaderboard(qe::Ref* sender);

    // How the dialog was left, if it was.
    enum class Leaving { No, Replay, Close };
    Leaving leaving() const { return leaving_; }
    // The figures it shows.
    int shownScore() const { return score_; }
    int shownCoins() const { return coins_; }
    int shownBest() const { return best_; }
    bool showsNewBest() const { return newBest_; }

    GameOverVC();

protected:
    void lookUpNodes() override;
    void onDialogEnter() override;
    void onExit() override;
    qe::ui::Widget::ClickCallback handlerFor(std::string_view name) override;

private:
    // Takes the leaving for `how`; false (one log line) when the dialog is already being left.
    bool takeLeaving(Leaving how);

    qe::ui::Text* coinLabel_ = nullptr;
    qe::ui::Text* scoreLabel_ = nullptr;
    qe::ui::Text* bestLabel_ = nullptr;
    qe::Node* bestCaption_ = nullptr;
    qe::Node* newBestBadge_ = nullptr;
    qe::Node* replayButton_ = nullptr;

    Leaving leaving_ = Leaving::No;
    bool recorded_ = false;
    int index_ = 0;
    int score_ = 0;
    int coins_ = 0;
    int best_ = 0;
    bool newBest_ = false;
};
