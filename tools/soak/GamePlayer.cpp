#include "tools/soak/GamePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "minigames/flappy/FlappyBot.h"
#include "minigames/jumpup/JumpUpBot.h"
#include "minigames/ninja/PlayScene.h"
#include "minigames/shooter/ShooterBot.h"
#include "minigames/stickhero/StickHero.h"
#include "minigames/stickhero/StickHeroGame.h"
#include "minigames/swing/SwingBot.h"
#include "tests/ninja/NinjaBot.h"

namespace quillo::soak {
namespace {

constexpr double kMonkeyTurn = 0.08;  // chance of a monkey step between the player's moves
constexpr double kAimError = 12.0;    // units, either way
// The chick games are played a frame at a time, so the monkey's turn there comes far more rarely.
constexpr double kMonkeyTurnPerFrame = 0.002;

std::string tapLine(qe::Vec2 p) {
    char line[64];
    std::snprintf(line, sizeof line, "tap %.1f %.1f", static_cast<double>(p.x), static_cast<double>(p.y));
    return line;
}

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

GamePlayer::GamePlayer(std::uint64_t seed, double takeOver) : random_(seed), takeOver_(takeOver) {}
GamePlayer::~GamePlayer() = default;

void GamePlayer::relaunched() {
    game_ = nullptr;
    playing_ = false;
    planned_.clear();
}

std::optional<std::string> GamePlayer::next(const GameView& view) {
    // Away from the screen the game takes no input; the monkey brings it back.
    if (view.background) return std::nullopt;
    qe::Scene* running = qe::Director::getInstance().getRunningScene();
    auto* game = dynamic_cast<StickHeroGame*>(running);
    auto* shooterGame = dynamic_cast<Shootermini*>(running);
    auto* ninjaGame = dynamic_cast<ninja::PlayScene*>(running);
    ChickenGameLayer* flappy = game || shooterGame || ninjaGame ? nullptr : layerInFront<ChickenGameLayer>();
    SW_ChickenGameLayer* swing = game || shooterGame || flappy ? nullptr : layerInFront<SW_ChickenGameLayer>();
    HeadJump* jumpUpGame = game || shooterGame || flappy || swing ? nullptr : layerInFront<HeadJump>();
    const void* inFront = game          ? static_cast<const void*>(game)
                          : shooterGame ? static_cast<const void*>(shooterGame)
                          : ninjaGame   ? static_cast<const void*>(ninjaGame)
                          : flappy      ? static_cast<const void*>(flappy)
                          : swing       ? static_cast<const void*>(swing)
                                        : static_cast<const void*>(jumpUpGame);
    if (!inFront) {
        relaunched();
        return std::nullopt;
    }
    if (inFront != game_) {
        game_ = inFront;
        planned_.clear();
        playing_ = random_.chance(takeOver_);
        goal_ = static_cast<int>(random_.range(3, 40));
        reported_ = false;
        ninjaBot_ = std::make_unique<ninjatest::NinjaBot>();
        fingerDown_ = false;
        games_ += playing_ ? 1 : 0;
    }
    if (!playing_) return std::nullopt;
    if (flappy) {
        const ChickenGameLayer::View v = flappy->view();
        return nextFrame(
            {"Flappy chicken", v.dead, flappy->score(), flappy::Bot().decide(v) ? tapLine({320, 400}) : ""});
    }
    if (swing) {
        const SW_ChickenGameLayer::View v = swing->view();
        return nextFrame({"Swing chicken", v.over, swing->score(), swing::Bot().decide(v) ? tapLine({320, 400}) : ""});
    }
    if (shooterGame) {
        const Shootermini::View v = shooterGame->view();
        const std::optional<qe::Vec2> aim = shooter::Bot().decide(v);
        return nextFrame({"Shooter", v.over, v.score, aim ? tapLine(*aim) : ""});
    }
    if (ninjaGame) {
        // One finger, put down when the bot presses and lifted when it lets go; each touch line
        // runs its own frame. The ninja waits for ever without a touch, so at its goal the bot
        // jumps short on purpose and the game ends.
        static const std::string kDown = "touch down 320 500", kUp = "touch up 320 500";
        const bool over = ninjaGame->isOver();
        const int score = ninjaGame->getScore();
        if (fingerDown_ && over) {
            fingerDown_ = false;
            return kUp;
        }
        if (score >= goal_) ninjaBot_->aimToMiss();
        const ninjatest::NinjaBot::Move move = ninjaBot_->decide(*ninjaGame);
        FrameGame frame{"Ninja Jump", over, score, "", false, true};
        if (fingerDown_ && move == ninjatest::NinjaBot::Move::Release) frame.tap = kUp;
        if (!fingerDown_ && move == ninjatest::NinjaBot::Move::Press) frame.tap = kDown;
        std::optional<std::string> line = nextFrame(frame);
        if (line == kDown) fingerDown_ = true;
        if (line == kUp) fingerDown_ = false;
        return line;
    }
    if (jumpUpGame) {
        const HeadJump::View v = jumpUpGame->view();
        const std::optional<bool> left = jumpup::Bot().decide(v);
        return nextFrame(
            {"Jump Up", jumpUpGame->isOver(), v.score, left ? tapLine({*left ? 160.0f : 480.0f, 500}) : ""});
    }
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

// The games played a frame at a time: each frame the game's bot taps or lets the frame run.
std::optional<std::string> GamePlayer::nextFrame(const FrameGame& game) {
    if (!planned_.empty()) {
        std::string line = planned_.front();
        planned_.pop_front();
        return line;
    }
    best_ = std::max(best_, game.score);
    if (game.over) {
        // The result dialog is the monkey's.
        if (!reported_) qe::logInfo("soak player: %s game %d over at %d points", game.name, games_, game.score);
        reported_ = true;
        return std::nullopt;
    }
    if ((game.score >= goal_ && !game.playsPastGoal) || random_.chance(kMonkeyTurnPerFrame)) return std::nullopt;
    if (game.tap.empty()) return waitFrames(1);
    if (game.frameAfterTap) planned_ = {waitFrames(1)};
    return game.tap;
}

}  // namespace quillo::soak
