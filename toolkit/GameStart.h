#pragma once

// Starting a mini-game from a screen of another folder (the daily missions' shortcut into the
// mission's game), without naming the mini-games: app/ installs the starter when it registers the
// screens, and the screen asks for the game by its index (1 Flappy chicken, 2 Shooter, 3 Stick
// Hero, 4 Ninja Jump, 5 Swing chicken, 6 Jump Up).

#include <functional>

namespace toolkit {

// Starts game `game` over the running scene; false when it does not start (and the starter has
// logged its one line).
using GameStarter = std::function<bool(int game)>;

void setGameStarter(GameStarter starter);
// False, with one log line, when no starter is installed.
bool startGame(int game);

}  // namespace toolkit
