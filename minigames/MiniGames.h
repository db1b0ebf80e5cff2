#pragma once

// What the six mini-games share: their table (index, handler, how each starts and replays, what
// it pays), the start used by the menu and by the daily missions, the replay and the leaving of
// the result dialog, and the release of a game's atlases.
//
// How a game plugs in (each game gives only what differs from the others):
//
//   1. Its row of kGames below: index, the menu's handler name, the atlases loaded before it
//      starts, either its layout file (a scene class registered in the scene catalogue) or a
//      registered name of a scene built in code (toolkit::registerScene), the analytics report of the menu, the push
//      transition, how the result dialog replays it, and its coin rule. A layout file that is not in the build, or a
//      scene name nothing is registered under, is a game that is not built yet: its menu button and its mission
//      shortcut log one line and do nothing else.
//   2. At its end the game calls minigames::endGame (GameEnd.h) once, with its index, its final
//      score, the figure its coin rule reads (the shuriken counter for Stick Hero) and the layer
//      the result dialog goes on. That one call is the whole end-of-game contract.
//   3. A game that replays in place (ReplayKind::InPlace) derives its layer from
//      minigames::Replayable and restarts in refreshGame(); the others are built again.
//   4. A game that must go on after the application returns from the background listens for
//      kEventGameResume (posted by the application object on every return to the foreground).

#include <array>
#include <span>
#include <string_view>

namespace qe {
class Node;
class Scene;
class TransitionScene;
}  // namespace qe

namespace minigames {

// The game index every Part uses (KyLib::id_GameMini, "kDailyNum%d", "kHighScore%d").
enum GameIndex : int {
    kFlappy = 1,
    kShooter = 2,
    kStickHero = 3,
    kNinjaJump = 4,
    kSwing = 5,
    kJumpUp = 6,
};
inline constexpr int kGameCount = 6;

// Posted by the application object when it comes back from the background.
inline constexpr std::string_view kEventGameResume = "kEventGameResume";
// The result dialog's layout file and the atlas every game start loads for it.
inline constexpr std::string_view kGameOverFile = "GameOver.csb";
inline constexpr std::string_view kGameOverAtlas = "GameOverVC.plist";

// How the coins of one game are worked out from its result.
enum class CoinRule {
    Score,      // the score
    Counter,    // the figure of the game's own counter (Stick Hero's shurikens)
    HalfScore,  // the score divided by 2, towards zero
};

enum class PushTransition { FlipX, MoveInL, ProgressHorizontal, MoveInR, FlipY };

enum class ReplayKind {
    InPlace,    // refreshGame() of the dialog's parent (a minigames::Replayable)
    NewLayout,  // a new scene from the layout file, replacing the game through white in 0.5 s
    NewScene,   // a new scene from its registered maker, replacing the game with a vertical flip of 0.5 s
};

struct GameInfo {
    int index = 0;
    std::string_view name = {};                      // for log lines
    std::string_view handler = {};                   // the menu button's handler name
    std::span<const std::string_view> atlases = {};  // loaded before the push, released on close
    std::string_view layoutFile = {};                // the game's scene, or "" for a scene built in code
    std::string_view sceneName = {};                 // the registered name of a scene built in code (toolkit)
    std::array<std::string_view, 3> report{};        // the menu's analytics report; empty first: none
    PushTransition push = PushTransition::FlipX;
    ReplayKind replay = ReplayKind::NewLayout;
    CoinRule coins = CoinRule::Score;
};

// The layer of a game that restarts in place (Flappy chicken, Swing chicken).
class Replayable {
public:
    virtual ~Replayable() = default;
    virtual void refreshGame() = 0;
};

// The game of an index, or null for an index outside 1 to 6.
const GameInfo* gameInfo(int index);
// The game whose menu handler is `handler`, or null.
const GameInfo* gameForHandler(std::string_view handler);
// Whether the game can be started: its layout file is in the build, or its scene is registered.
bool isBuilt(const GameInfo& game);

// The coins a result pays: the game's coin rule applied to its score or its counter.
int coinsEarned(int index, int score, int counter);

// Who starts a game: the menu also reports to analytics and marks that no room is in front.
enum class Opener { Menu, DailyMissions };

// Loads the result dialog's atlas, plays the button sound, loads the game's atlases, builds its scene and pushes it
// over the running scene with the game's 0.3 s transition. Returns false (one log line, nothing loaded) for an index
// outside 1 to 6 and for a game that is not built; also false when its scene could not be built, after loading the
// atlases.
bool startGame(int index, Opener opener);

// The result dialog's replay of the game `index`; `dialogParent` is the game's layer. False when
// nothing could be done (one log line).
bool replayGame(int index, qe::Node* dialogParent);

// The result dialog's close: pops the game's scene with one of the five leaving transitions,
// chosen by a uniform draw 0 to 4 of the shared generator.
void leaveGame();
// The leaving transition number `choice` (0 to 4) over `below`.
qe::TransitionScene* leavingTransition(int choice, qe::Scene* below);

// Removes the game's atlases and the result dialog's from the sprite-frame cache.
void releaseAtlases(int index);

}  // namespace minigames
