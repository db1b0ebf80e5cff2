/*
 * Keeps one starter for the whole program in a function-local static, built on first use; setting
 * another replaces it, and startGame forwards to it.
 */
#include "toolkit/GameStart.h"

#include "engine/core/Log.h"

namespace toolkit {
namespace {

GameStarter& starter() {
    static GameStarter installed;
    return installed;
}

}  // namespace

void setGameStarter(GameStarter s) { starter() = std::move(s); }

bool startGame(int game) {
    if (!starter()) {
        qe::logWarning("toolkit: game %d asked for, but no mini-games are installed", game);
        return false;
    }
    return starter()(game);
}

}  // namespace toolkit
