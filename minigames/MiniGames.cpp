/*
 * Keeps the table of the games and drives their life from it: start, coins, replay, leaving and
 * atlas release. startGame pushes the game over the running scene, replayGame restarts it in place
 * or swaps its scene for a new one, and leaveGame pops it so that the scene below returns. What
 * differs between games is read from their kGames row, so the functions hold no case for a
 * particular game. The atlases loaded by startGame stay in the shared sprite-frame cache until
 * releaseAtlases is called with the same index.
 */
#include "minigames/MiniGames.h"

#include <string>

#include "engine/asset/FileUtils.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transitions.h"
#include "host/GAHelper.h"
#include "state/KyLib.h"
#include "toolkit/ButtonSound.h"
#include "toolkit/Screens.h"

namespace minigames {
namespace {

constexpr float kPushSeconds = 0.3f;
constexpr float kReplaySeconds = 0.5f;
// KyLib::numCall_Clothes_ID while a mini-game (not a room) is in front.
constexpr int kNotInRoom = 10;

// The rows of kGames hold only spans over these arrays, so the arrays need static storage to live
// as long as the table.
constexpr std::array<std::string_view, 1> kFlappyAtlases = {"flappy.plist"};
constexpr std::array<std::string_view, 1> kSwingAtlases = {"swing.plist"};
constexpr std::array<std::string_view, 1> kShooterAtlases = {"shootermini.plist"};
constexpr std::array<std::string_view, 2> kStickHeroAtlases = {"pig_ninja.plist", "Stickyasset.plist"};
constexpr std::array<std::string_view, 3> kNinjaJumpAtlases = {"pigJump1.plist", "pigJump2.plist", "asset.plist"};

// By game index - 1. The games built in code (1, 5, 6) are registered scenes; app/ registers their
// makers (after each game's own preparation) when they land.
const std::array<GameInfo, kGameCount> kGames{{
    {.index = kFlappy,
     .name = "Flappy chicken",
     .handler = "goFlappy",
     .atlases = kFlappyAtlases,
     .sceneName = "ChickenGameLayer",
     .push = PushTransition::FlipX,
     .replay = ReplayKind::InPlace,
     .coins = CoinRule::Score},
    {.index = kShooter,
     .name = "Shooter",
     .handler = "goShooter",
     .atlases = kShooterAtlases,
     .layoutFile = "Shootermini.csb",
     .report = {"Play Scene", "Home", ""},
     .push = PushTransition::MoveInL,
     .replay = ReplayKind::NewLayout,
     .coins = CoinRule::Score},
    {.index = kStickHero,
     .name = "Stick Hero",
     .handler = "goStickHero",
     .atlases = kStickHeroAtlases,
     .layoutFile = "StickHeroGame.csb",
     .report = {"Room1", "Ninja Stick Hero", ""},
     .push = PushTransition::ProgressHorizontal,
     .replay = ReplayKind::NewLayout,
     .coins = CoinRule::Counter},
    {.index = kNinjaJump,
     .name = "Ninja Jump",
     .handler = "goNinjaJump",
     .atlases = kNinjaJumpAtlases,
     .layoutFile = "PlayScene.csb",
     .report = {"Room1", "Ninja Jump", ""},
     .push = PushTransition::MoveInR,
     .replay = ReplayKind::NewLayout,
     .coins = CoinRule::Score},
    {.index = kSwing,
     .name = "Swing chicken",
     .handler = "goSwing",
     .atlases = kSwingAtlases,
     .sceneName = "SW_ChickenGameLayer",
     .push = PushTransition::FlipY,
     .replay = ReplayKind::InPlace,
     .coins = CoinRule::Score},
    {.index = kJumpUp,
     .name = "Jump Up",
     .handler = "goJumpUp",
     .sceneName = "HeadJump",
     .push = PushTransition::FlipY,
     .replay = ReplayKind::NewScene,
     .coins = CoinRule::HalfScore},
}};

qe::Scene* buildScene(const GameInfo& game) {
    // A layout file takes precedence over a registered name. isBuilt tests in the same order, and
    // the two must agree, or a game could pass the check on one source and be built from the
    // other.
    if (!game.layoutFile.empty()) return toolkit::createScene(game.layoutFile);
    return toolkit::createRegisteredScene(game.sceneName);
}

qe::TransitionScene* pushTransition(PushTransition kind, qe::Scene* scene) {
    switch (kind) {
        case PushTransition::FlipX:
            return qe::TransitionFlipX::create(kPushSeconds, scene);
        case PushTransition::MoveInL:
            return qe::TransitionMoveInL::create(kPushSeconds, scene);
        case PushTransition::ProgressHorizontal:
            return qe::TransitionProgressHorizontal::create(kPushSeconds, scene);
        case PushTransition::MoveInR:
            return qe::TransitionMoveInR::create(kPushSeconds, scene);
        case PushTransition::FlipY:
            // FlipY leaves the switch for the return below it, which also gives the function a
            // result for a value outside the enum.
            break;
    }
    return qe::TransitionFlipY::create(kPushSeconds, scene);
}

}  // namespace

const GameInfo* gameInfo(int index) {
    if (index < 1 || index > kGameCount) return nullptr;
    // The row is found by position and its index field is not read, so the rows must stay in
    // GameIndex order: 1 gives entry 0, 6 gives entry 5. The check above turns 0 and 7 into null
    // before the subtraction.
    return &kGames[static_cast<std::size_t>(index - 1)];
}

const GameInfo* gameForHandler(std::string_view handler) {
    for (const GameInfo& game : kGames)
        if (game.handler == handler) return &game;
    return nullptr;
}

bool isBuilt(const GameInfo& game) {
    if (game.layoutFile.empty()) return !game.sceneName.empty() && toolkit::isSceneRegistered(game.sceneName);
    // A game not built yet is not a missing file: the caller logs its own one line.
    qe::FileUtils& files = qe::FileUtils::getInstance();
    // The setting is shared by all users of FileUtils, so its former value is put back rather than
    // assumed to have been on.
    const bool notify = files.isPopupNotify();
    files.setPopupNotify(false);
    const bool exists = files.isFileExist(game.layoutFile);
    files.setPopupNotify(notify);
    return exists;
}

// Only the figure named by the game's rule counts and the other is ignored. With score 7 and
// counter 3, Score pays 7, Counter pays 3 and HalfScore pays 7 / 2 = 3. An unknown index pays 0.
int coinsEarned(int index, int score, int counter) {
    const GameInfo* game = gameInfo(index);
    if (!game) return 0;
    switch (game->coins) {
        case CoinRule::Score:
            return score;
        case CoinRule::Counter:
            return counter;
        case CoinRule::HalfScore:
            return score / 2;
    }
    return 0;
}

bool startGame(int index, Opener opener) {
    const GameInfo* game = gameInfo(index);
    if (!game) {
        qe::logInfo("mini-games: there is no game %d; nothing starts", index);
        return false;
    }
    // Both refusals come before the first side effect, so a refused start plays no sound, sends no
    // report and loads no atlas.
    if (!isBuilt(*game)) {
        qe::logInfo("mini-games: %.*s is not in this build yet; nothing starts", static_cast<int>(game->name.size()),
                    game->name.data());
        return false;
    }
    qe::SpriteFrameCache& frames = qe::SpriteFrameCache::getInstance();
    if (opener == Opener::Menu) KyLib::numCall_Clothes_ID = kNotInRoom;
    frames.addSpriteFramesWithFile(kGameOverAtlas);
    if (opener == Opener::Menu && !game->report[0].empty())
        GAHelper::report(game->report[0], game->report[1], game->report[2]);
    toolkit::playButtonSound();
    // Loaded before the scene is built, so that nodes created during the build can already find
    // their frames in the cache.
    for (std::string_view atlas : game->atlases) frames.addSpriteFramesWithFile(atlas);
    qe::Scene* scene = buildScene(*game);
    if (!scene) {
        qe::logWarning("mini-games: %.*s could not be built; nothing starts", static_cast<int>(game->name.size()),
                       game->name.data());
        return false;
    }
    // Pushed, not replaced: the running scene stays on the stack beneath the game, and leaveGame
    // relies on finding it there.
    qe::Director::getInstance().pushScene(pushTransition(game->push, scene));
    return true;
}

bool replayGame(int index, qe::Node* dialogParent) {
    const GameInfo* game = gameInfo(index);
    if (!game) {
        qe::logInfo("result dialog: replay of game %d: there is no such game", index);
        return false;
    }
    if (game->replay == ReplayKind::InPlace) {
        // The cast goes from the node to an interface its layer may also derive from, so it must
        // be dynamic. It gives null for a null parent as well as for a layer that is not
        // Replayable, and both end in the warning below.
        auto* layer = dynamic_cast<Replayable*>(dialogParent);
        if (!layer) {
            qe::logWarning("result dialog: %.*s replays in place, but its layer cannot",
                           static_cast<int>(game->name.size()), game->name.data());
            return false;
        }
        layer->refreshGame();
        return true;
    }
    qe::Scene* scene = buildScene(*game);
    if (!scene) {
        qe::logWarning("result dialog: %.*s could not be built again; the result stays",
                       static_cast<int>(game->name.size()), game->name.data());
        return false;
    }
    qe::TransitionScene* transition =
        game->replay == ReplayKind::NewLayout
            ? static_cast<qe::TransitionScene*>(qe::TransitionFade::create(kReplaySeconds, scene, qe::Color3B::WHITE))
            : qe::TransitionFlipY::create(kReplaySeconds, scene);
    // Replacing keeps the stack depth unchanged, so however many replays are played, one pop still
    // returns to the scene the game was pushed over.
    qe::Director::getInstance().replaceScene(transition);
    return true;
}

qe::TransitionScene* leavingTransition(int choice, qe::Scene* below) {
    switch (choice) {
        case 0:
            return qe::TransitionShrinkGrow::create(0.3f, below);
        case 1:
            return qe::TransitionFlipX::create(0.3f, below);
        case 2:
            return qe::TransitionProgressOutIn::create(0.3f, below);
        case 3:
            return qe::TransitionProgressVertical::create(0.4f, below);
        // Takes 4 and also any number outside the range, so a transition is made for every choice.
        default:
            return qe::TransitionMoveInB::create(0.3f, below);
    }
}

void leaveGame() {
    // Drawn before the pop and captured by value; the callback only turns the number into a
    // transition once the director hands it the scene below.
    const int choice = qe::Random::shared().nextInt(0, 4);
    qe::Director::getInstance().popScene([choice](qe::Scene* below) { return leavingTransition(choice, below); });
}

void releaseAtlases(int index) {
    qe::SpriteFrameCache& frames = qe::SpriteFrameCache::getInstance();
    // An unknown index skips the game's own atlases, but the result dialog's atlas is still
    // removed.
    if (const GameInfo* game = gameInfo(index))
        for (std::string_view atlas : game->atlases) frames.removeSpriteFramesFromFile(atlas);
    frames.removeSpriteFramesFromFile(kGameOverAtlas);
}

}  // namespace minigames
