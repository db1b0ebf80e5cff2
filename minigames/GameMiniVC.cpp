#include "minigames/GameMiniVC.h"

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "minigames/MiniGames.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "toolkit/Screens.h"

namespace {

constexpr DialogVC::Definition kDefinition{
    .layoutFile = GameMiniVC::kLayoutFile,
    .screenName = "GameMini VC",
};

}  // namespace

GameMiniVC::GameMiniVC() : DialogVC(kDefinition) {}

GameMiniVC* GameMiniVC::create() { return catalogue::create<GameMiniVC>(); }

qe::ui::Widget::ClickCallback GameMiniVC::handlerFor(std::string_view name) {
    static constexpr std::array<HandlerEntry<GameMiniVC>, 7> kHandlers{{
        {"goFlappy", &GameMiniVC::goFlappy},
        {"goShooter", &GameMiniVC::goShooter},
        {"goStickHero", &GameMiniVC::goStickHero},
        {"goNinjaJump", &GameMiniVC::goNinjaJump},
        {"goSwing", &GameMiniVC::goSwing},
        {"goJumpUp", &GameMiniVC::goJumpUp},
        {"onClickPanel", &GameMiniVC::onClickPanel},
    }};
    return bind(this, kHandlers, name);
}

void GameMiniVC::onDialogEnter() {
    // "show" replaced whatever timeline ran before (a "hide" cut short by a game start included),
    // so the menu is open again and its close waits for the end of this "show".
    gameStarted_ = false;
    panelCloseEnabled_ = false;
    playSequence(definition().showSequence, [this] { panelCloseEnabled_ = true; });
}

void GameMiniVC::goFlappy(qe::Ref*) { startGame(minigames::kFlappy); }
void GameMiniVC::goShooter(qe::Ref*) { startGame(minigames::kShooter); }
void GameMiniVC::goStickHero(qe::Ref*) { startGame(minigames::kStickHero); }
void GameMiniVC::goNinjaJump(qe::Ref*) { startGame(minigames::kNinjaJump); }
void GameMiniVC::goSwing(qe::Ref*) { startGame(minigames::kSwing); }
void GameMiniVC::goJumpUp(qe::Ref*) { startGame(minigames::kJumpUp); }

void GameMiniVC::startGame(int index) {
    // Once the menu is closing, it is the backdrop's press that won.
    if (gameStarted_ || isBusy()) return;
    const minigames::GameInfo* game = minigames::gameInfo(index);
    if (!game || !minigames::isBuilt(*game)) {
        minigames::startGame(index, minigames::Opener::Menu);  // logs the one line
        return;
    }
    gameStarted_ = true;
    if (!minigames::startGame(index, minigames::Opener::Menu)) gameStarted_ = false;
}

void GameMiniVC::onClickPanel(qe::Ref*) {
    if (!panelCloseEnabled_ || gameStarted_) return;
    panelCloseEnabled_ = false;
    close(
        [] {
            if (!DataManager::getInstance()->getBoolWithKey(keys::kSoundMute))
                qe::Director::getInstance().getEventDispatcher().dispatchCustomEvent("R1.start_TalkingAgain");
        },
        Sound::None);
}
