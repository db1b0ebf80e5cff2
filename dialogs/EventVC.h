#pragma once

// The events dialog ("EventVC.csb"), opened from any room: four coin rewards, each a cell with a
// claim button.
//
//   cell 1 "Watch Video"     50  ready after each fully watched rewarded video ("btVideo" asks for one)
//   cell 2 "Welcome Newbie" 500  ready once, on the very first launch
//   cell 3 "Login Reward"    50  ready after each daily reset
//   cell 4 "Share ..."       50  ready after a share through the channel of the day ("btShare")
//
// A claim marks the event claimed and pays in one saved change, refreshes the room's coin label
// and sparkles. The host's answers arrive as "event.updatebt" (refresh the buttons) and
// "event.setAlert" (no video to show: an alert after 0.25 s, one at a time).

#include <array>
#include <string_view>

#include "dialogs/AlertDelegate.h"
#include "dialogs/DialogVC.h"

namespace qe::ui {
class Button;
class Text;
}  // namespace qe::ui

class EventVC : public DialogVC, public AlertDelegate {
public:
    static constexpr std::string_view kLayoutFile = "EventVC.csb";
    static constexpr int kZOrder = 42;
    static constexpr int kCells = 4;
    static constexpr int kClaimTagBase = 700;  // + cell
    static constexpr int kTitleTagBase = 710;  // + cell, cells 1 to 3
    static constexpr float kNoVideoAlertDelay = 0.25f;
    static constexpr float kSparkleSeconds = 3;
    static constexpr int kSparkleFiles = 7;  // "Daily_Hit1.plist" to "Daily_Hit7.plist"
    static constexpr std::array<int, kCells> kRewards = {50, 500, 50, 50};
    static constexpr std::array<std::string_view, 3> kTitles = {"Watch Video", "Welcome Newbie", "Login Reward"};
    // "name4" by the channel of the day ("kEventShare" 1 to 3).
    static constexpr std::array<std::string_view, 3> kShareTitles = {"Share Facebook", "Share Twitter", "Share Mail"};

    static EventVC* create();
    const char* className() const override { return "EventVC"; }

    void setData();
    void updateButton();
    void showAlertWhenNoVideo(float dt);

    void goClose(qe::Ref* sender);
    void onClaim(qe::Ref* sender);
    void goShare(qe::Ref* sender);
    void goVideoQC(qe::Ref* sender);

    void onAlertCancel(qe::Ref* alert) override;

    qe::ui::Button* claimButton(int cell) const;
    bool isNoVideoAlertUp() const { return noVideoAlert_; }

    EventVC();

protected:
    void lookUpNodes() override;
    void onDialogEnter() override;
    void onExit() override;
    qe::ui::Widget::ClickCallback handlerFor(std::string_view name) override;

private:
    void addSparkle(qe::Node* parent, qe::Vec2 at);

    bool initialised_ = false;
    bool noVideoAlert_ = false;
    std::array<int, kCells> rewards_{};
    std::array<std::string_view, 3> titles_{};
    qe::Node* bg_ = nullptr;
    qe::Node* panel_ = nullptr;
    std::array<qe::Node*, kCells> cells_{};
    qe::Node* btVideo_ = nullptr;
    qe::Node* btShare_ = nullptr;
    qe::ui::Text* name4_ = nullptr;
};
