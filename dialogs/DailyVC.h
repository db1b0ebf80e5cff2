#pragma once

// The daily-missions dialog ("DailyVC.csb"), opened from any room and added to it at z-order 42.
// It shows the mission in progress (its game on "btIcon", the score it needs, its reward), three
// markers (tags 601 to 603) lit for the missions done and not yet paid, and the claim button while
// a claim waits. "btIcon" starts the mission's game over the room, as the mini-game menu does; a
// claim pays 20, 50 or 100 coins with its claim step in one store transaction and refreshes the
// room's coin label. Closing posts "R%d.start_TalkingAgain" for the room it was opened in.
//
// The day's missions are drawn by DailyReset::setDailyValue; the games advance them through the
// end-of-game contract (KyLib::checkAndSaveDaily).

#include <array>
#include <string_view>

#include "dialogs/DialogVC.h"

namespace qe::ui {
class Button;
class Text;
class Widget;
}  // namespace qe::ui

class DailyVC : public DialogVC {
public:
    static constexpr std::string_view kLayoutFile = "DailyVC.csb";
    static constexpr int kZOrder = 42;
    static constexpr int kMarkerTagBase = 600;  // + the mission, 1 to 3

    struct Mission {
        int goal;    // the score needed, at least
        int reward;  // coins
    };
    static constexpr std::array<Mission, 3> kMissions{{{5, 20}, {10, 50}, {20, 100}}};

    static DailyVC* create();
    const char* className() const override { return "DailyVC"; }

    // Shows the stored state of the day's missions.
    void setData();
    // Starts game `game` (1 to 6) over the room, once until the dialog enters again.
    void goGame(int game);

    void onDaily(qe::Ref* sender);
    void onClaim(qe::Ref* sender);
    void goClose(qe::Ref* sender);

    bool isGameStarted() const { return gameStarted_; }

    DailyVC();

protected:
    void lookUpNodes() override;
    void onDialogEnter() override;
    qe::ui::Widget::ClickCallback handlerFor(std::string_view name) override;

private:
    qe::Node* bg_ = nullptr;
    qe::Node* panel_ = nullptr;
    qe::ui::Button* iconButton_ = nullptr;
    qe::ui::Button* claimButton_ = nullptr;
    qe::ui::Text* goalLabel_ = nullptr;
    qe::ui::Text* rewardLabel_ = nullptr;
    std::array<qe::ui::Widget*, 3> markers_{};
    bool gameStarted_ = false;
};
