#pragma once

// The economy's invariant between two steps of a soak: the coins change only by what the game
// charges or pays, and no count of owned goods goes below 0.
//
// Charges: a food's price (5, 8, 12, 25), a garment's price (200 to 2000), the wake-up pill (25).
// Payments: an event reward (50, 500), a daily mission (20, 50, 100), a level's bonus (50 to 2000),
// the coins of the mini-game that ended last (any amount: they follow the score). A step may hold
// two of them (a meal that raises the level: a bonus; a claim and a game end in one long wait).

#include <optional>
#include <string>

#include "tools/soak/Invariants.h"

namespace quillo::soak {

// Also: no food count below 0, and a level gained only in a step that ate, one at a time.
// `lastGameCoins`: what the last finished mini-game paid (KyLib::coin_GameMini), allowed as a
// payment.
std::optional<std::string> checkEconomy(const Entries& before, const Entries& after, int lastGameCoins);

}  // namespace quillo::soak
