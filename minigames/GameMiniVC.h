#pragma once

// The mini-game menu ("GameMiniVC.csb"), opened by the living room's game button and added to the
// room at z-order 42. Six buttons, one a game ("goFlappy", "goShooter", "goStickHero",
// "goNinjaJump", "goSwing", "goJumpUp"), start their game over the room (minigames::startGame);
// the first press wins until the menu enters again, which it does when the game's scene is popped
// and the room comes back. A game that is not built yet logs one line and changes nothing. The
// backdrop ("onClickPanel", no sound) closes the menu once "show" has ended; when "hide" ends it
// posts "R1.start_TalkingAgain" (unless the sound is off) and the menu goes.

#include <string_view>

#include "dialogs/DialogVC.h"

class GameMiniVC : public DialogVC {
public:
    static constexpr std::string_view kLayoutFile = "GameMiniVC.csb";

    static GameMiniVC* create();
    const char* className() const override { return "GameMiniVC"; }

    void goFlappy(qe::Ref* sender);
    void goShooter(qe::Ref* sender);
    void goStickHero(qe::Ref* sender);
    void goNinjaJump(qe::Ref* sender);
    void goSwing(qe::Ref* sender);
    void goJumpUp(qe::Ref* sender);
    void onClickPanel(qe::Ref* sender);

    bool isPanelCloseEnabled() const { return panelCloseEnabled_; }
    bool isGameStarted() const { return gameStarted_; }

    GameMiniVC();

protected:
    void onDialogEnter() override;
    qe::ui::Widget::ClickCallback handlerFor(std::string_view name) override;

private:
    void startGame(int index);

    bool panelCloseEnabled_ = false;
    bool gameStarted_ = false;
};
