#include "tools/soak/GamePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "minigames/flappy/FlappyBot.h"
#include "minigames/stickhero/StickHero.h"
#include "minigames/stickhero/StickHeroGame.h"
#include "minigames/swing/SwingBot.h"

namespace quillo::soak {
namespace {

constexpr double kTakeOver = 0.6;     // share of the games the player plays
constexpr double kMonkeyTurn = 0.08;  // chance of a monkey step between the player's moves
constexpr double kAimError = 12.0;    // units, either way
// The chick games are played a frame at a time, so the monkey's turn there comes far more rarely.
constexpr double kMonkeyTurnPerFrame = 0.002;

std::string waitFrames(int frames) {
    char line[40];
    std::snprintf(line, sizeof line, "wait %.10f", frames / 120.0);
    return line;
}

// The layer of type T that a plain scene in front holds, or null.
template <typename T>
T* layerInFront() {
    qe::Scene* scene = qe::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    for (qe::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

}  // namespace

void GamePlayer::relaunched() {
    game_ = nullptr;
    playing_ = false;
    planned_.clear();
}

std::optional<std::string> GamePlayer::next() {
    auto* game = dynamic_cast<StickHeroGame*>(qe::Director::getInstance().getRunningScene());
    ChickenGameLayer* flappy = game ? nullptr : layerInFront<ChickenGameLayer>();
    SW_ChickenGameLayer* swing = game || flappy ? nullptr : layerInFront<SW_ChickenGameLayer>();
    const void* inFront = game     ? static_cast<const void*>(game)
                          : flappy ? static_cast<const void*>(flappy)
                                   : static_cast<const void*>(swing);
    if (!inFront) {
        relaunched();
        return std::nullopt;
    }
    if (inFront != game_) {
        game_ = inFront;
        planned_.clear();
        playing_ = random_.chance(kTakeOver);
        reported_ = false;
        games_ += playing_ ? 1 : 0;
    }
    if (!playing_) return std::nullopt;
    if (flappy || swing) return nextChickFrame(flappy, swing);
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

// Flappy chicken and Swing chicken: each frame the game's bot taps or lets the frame run.
std::optional<std::string> GamePlayer::nextChickFrame(ChickenGameLayer* flappy, SW_ChickenGameLayer* swing) {
    if (!planned_.empty()) {
        std::string line = planned_.front();
        planned_.pop_front();
        return line;
    }
    const bool over = flappy ? flappy->view().dead : swing->view().over;
    const int score = flappy ? flappy->score() : swing->score();
    best_ = std::max(best_, score);
    if (over) {
        if (!reported_)
            qe::logInfo("soak player: %s game %d over at %d points", flappy ? "Flappy chicken" : "Swing chicken",
                        games_, score);
        reported_ = true;
        return std::nullopt;
    }
    if (random_.chance(kMonkeyTurnPerFrame)) return std::nullopt;
    const bool tap = flappy ? flappy::Bot().decide(flappy->view()) : swing::Bot().decide(swing->view());
    if (!tap) return waitFrames(1);
    planned_ = {waitFrames(1)};
    return "tap 320 400";
}

}  // namespace quillo::soak
