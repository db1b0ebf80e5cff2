#include "tools/soak/GamePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "minigames/stickhero/StickHero.h"
#include "minigames/stickhero/StickHeroGame.h"

namespace quillo::soak {
namespace {

constexpr double kTakeOver = 0.6;     // share of the games the player plays
constexpr double kMonkeyTurn = 0.08;  // chance of a monkey step between the player's moves
constexpr double kAimError = 12.0;    // units, either way

std::string waitFrames(int frames) {
    char line[40];
    std::snprintf(line, sizeof line, "wait %.10f", frames / 120.0);
    return line;
}

}  // namespace

void GamePlayer::relaunched() {
    game_ = nullptr;
    playing_ = false;
    planned_.clear();
}

std::optional<std::string> GamePlayer::next() {
    auto* game = dynamic_cast<StickHeroGame*>(qe::Director::getInstance().getRunningScene());
    if (!game) {
        relaunched();
        return std::nullopt;
    }
    if (game != game_) {
        game_ = game;
        planned_.clear();
        playing_ = random_.chance(kTakeOver);
        reported_ = false;
        games_ += playing_ ? 1 : 0;
    }
    if (!playing_) return std::nullopt;
    const StickHeroGame::View v = game->view();
    best_ = std::max(best_, v.score);
    if (v.over) {
        // The result dialog is the monkey's.
        if (!reported_) qe::logInfo("soak player: Stick Hero game %d over at %d points", games_, v.score);
        reported_ = true;
        return std::nullopt;
    }
    if (!planned_.empty()) {
        std::string line = planned_.front();
        planned_.pop_front();
        return line;
    }
    if (random_.chance(kMonkeyTurn)) return std::nullopt;
    if (v.state == StickHero::kStanding && !v.scrolling) {
        const double lo = v.targetX + StickHeroGame::kLandingInset, hi = v.targetX + v.targetWidth;
        const double aim = (lo + hi) / 2 - (v.ninjaX + 18.0) + (random_.unit() * 2 - 1) * kAimError;
        const int growths = std::max(1, static_cast<int>(std::lround(aim / StickHeroGame::kStickGrowth)));
        // The frame of the touch is the first of the hold; the stick grows on every second one.
        planned_ = {waitFrames(2 * growths - 1), "touch up 320 400"};
        return "touch down 320 400";
    }
    return "wait 0.1";
}

}  // namespace quillo::soak
