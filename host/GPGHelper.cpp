/*
 * Filters leaderboard calls before they reach the bridge in force: an empty id or a player who is
 * not signed in ends the call here. Two lookups over kLeaderboardIds translate between ids and
 * game indexes, which start at 1.
 */
#include "host/GPGHelper.h"

#include <string>

#include "engine/app/MessageBox.h"
#include "engine/core/Log.h"
#include "host/HostBridge.h"
#include "host/HostCallbacks.h"

GPGHelper* GPGHelper::getInstance() {
    static GPGHelper* instance = new GPGHelper();
    return instance;
}

// Records the calling thread as the engine's, so it must be called from that thread.
void GPGHelper::doSignIn() { HostCallbacks::attachToEngineThread(); }

bool GPGHelper::isSignIn() { return HostBridge::current().isSignedIn(); }

void GPGHelper::showLeaderboard(std::string_view leaderboardId) {
    if (leaderboardId.empty()) {
        qe::logWarning("leaderboard: no leaderboard id; nothing shown");
        return;
    }
    HostBridge& host = HostBridge::current();
    if (!host.isSignedIn()) {
        // A system message box, as a native game shows one: the host has no method for it.
        qe::showMessageBox("Quillo", "User not signed in.");
        return;
    }
    host.showLeaderboard(leaderboardId);
}

void GPGHelper::reportScore(std::string_view leaderboardId, int score) {
    if (leaderboardId.empty()) {
        qe::logWarning("leaderboard: no leaderboard id; score %d not reported", score);
        return;
    }
    HostBridge& host = HostBridge::current();
    if (!host.isSignedIn()) return;
    host.reportScore(leaderboardId, score);
}

// Index 1 reads element 0 and index 6 element 5; 0 or 7 gives an empty view, which showLeaderboard
// and reportScore turn away.
std::string_view GPGHelper::getLeaderboardId(int gameIndex) {
    if (gameIndex < 1 || gameIndex > kGameCount) {
        qe::logWarning("leaderboard: no mini-game %d", gameIndex);
        return {};
    }
    return kLeaderboardIds[static_cast<std::size_t>(gameIndex - 1)];
}

int GPGHelper::getGameIndexOfLeaderboard(std::string_view leaderboardId) {
    for (std::size_t i = 0; i < kLeaderboardIds.size(); ++i)
        if (kLeaderboardIds[i] == leaderboardId) return static_cast<int>(i) + 1;
    return 0;
}
