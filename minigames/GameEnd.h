#pragma once

// The end-of-game contract, written once for the six games. A game calls endGame once, when its
// game is over; everything that follows is the same for every game:
//
//   1. the background music stops;
//   2. the hand-over values are published: KyLib::id_GameMini = the index, score_GameMini = the
//      score, coin_GameMini = the coins by the game's coin rule (MiniGames.h);
//   3. the score goes to the game's leaderboard (GPGHelper::reportScore);
//   4. "GameOver.csb" (GameOverVC) is added to the game's layer at z-order 2000, at opacity 0, and
//      fades in over 0.5 s; on entering it pays the coins and keeps the best score (recordResult);
//   5. the daily mission advances when the game is the mission in progress
//      (KyLib::checkAndSaveDaily).
//
// Steps 4 and 5 run in one store transaction: the coins, the best score and the mission step of
// one result reach the disk together.
//
//     // in the game, when it is over:
//     minigames::endGame({.index = minigames::kStickHero, .score = score_, .counter = shurikens}, this);

#include "minigames/MiniGames.h"

namespace qe {
class Node;
}

namespace minigames {

struct GameResult {
    int index = 0;
    int score = 0;
    int counter = 0;  // what a CoinRule::Counter game pays; ignored by the others
};

inline constexpr int kGameOverZOrder = 2000;
inline constexpr float kGameOverFadeSeconds = 0.5f;

// The contract above. A second call for a layer that already shows a result is ignored (one log
// line). When the result dialog cannot be built the result is still recorded and the game's scene
// is left, so that nothing is lost and the player is not stuck.
void endGame(const GameResult& result, qe::Node* layer);

// What recording a result found and did.
struct Recorded {
    int best = 0;          // the best score before this result
    bool newBest = false;  // the score beat it (strictly) and is now the best
};
// Pays `coins` into the wallet and keeps `score` as the best of game `index` when it beats the
// stored best (strictly). The result dialog calls it when it enters.
Recorded recordResult(int index, int score, int coins);

// The key of a game's best score: "kHighScore%d".
std::string bestScoreKey(int index);

}  // namespace minigames
