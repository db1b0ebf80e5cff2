#pragma once

// The end-of-game contract checked by the soak after every step: when a mini-game's result dialog
// appears, the wallet has grown by exactly the coins it shows, the game's best score is the larger
// of the best before and the score, and the daily mission has advanced by one step only when the
// game was the mission in progress and the score reached its goal. The state compared against is
// the one after the last step before the result appeared; a new life starts afresh.

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "minigames/GameOverVC.h"

namespace quillo::soak {

class GameContractCheck {
public:
    // Looks at the running scene and the stored state after a step; the first violation, or nothing.
    std::optional<std::string> afterStep();
    // A new life: nothing seen before counts.
    void reset();
    // Results checked so far, all games together and of game `index` (1 to 6).
    int resultsChecked() const { return checked_; }
    int resultsChecked(int index) const { return index >= 1 && index <= 6 ? checkedOf_[index] : 0; }

private:
    struct Before {
        int coins = 0;
        int best[7] = {};
        int dailyState = 0;
        int dailyGames[4] = {};
    };
    Before snapshot() const;

    std::optional<Before> before_;
    qe::RefPtr<GameOverVC> lastResult_;
    int checked_ = 0;
    int checkedOf_[7] = {};
};

}  // namespace quillo::soak
