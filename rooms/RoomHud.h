#pragma once

// A room's heads-up display: the four need bars on the room buttons with their percentage labels
// and icons, the level badge with its growth ring and level label, the coin label on the store
// button, the daily and event stars, and the sound toggle's picture.
//
// The nodes come from the room's layout file (lookUpNodes, once per layout load); the bars and the
// ring are made in code on the first entering (addProgreesView) and kept while the room lives. The
// label fade's timer ("anLabelPer") runs on the room's node, so leaving the room stops it with the
// room's other timers.
//
// Room i's label, bar and icon show need i: 1 mood, 2 fullness, 3 toilet, 4 rest.

#include <array>
#include <string_view>

#include "engine/core/Types.h"

namespace qe {
class Node;
class ProgressTimer;
namespace ui {
class Button;
class ImageView;
class Text;
}  // namespace ui
}  // namespace qe

class RoomHud {
public:
    static constexpr int kRoomCount = 4;

    struct Options {
        std::string_view layoutFile = {};  // named in the log line of a missing node
        qe::Color3B labelColour = qe::Color3B::WHITE;
        // A new need value moves its bar in 0.1 s; without, it is set at once (the bathroom, whose
        // toilet counts its own bar up).
        bool animatedBars = true;
    };

    // Drawing order (local z-order in the room).
    static constexpr int kZIcons = 19;
    static constexpr int kZBars = 20;  // bars and ring, between the icons and the buttons
    static constexpr int kZHud = 21;   // room buttons, labels, the level badge, the store button
    static constexpr qe::Color3B kBarColour{128, 206, 60};
    static constexpr qe::Color3B kLowNeedTint{255, 0, 0};
    static constexpr float kBarScale = 0.8f;
    static constexpr float kBarSeconds = 0.1f;
    static constexpr float kRingSeconds = 0.3f;
    static constexpr float kIconTintSeconds = 0.5f;
    static constexpr float kTickleTintSeconds = 1.0f;
    static constexpr float kLowNeedBelow = 20.0f;   // a bar below this turns its icon red
    static constexpr float kLabelsShownFor = 2.0f;  // seconds before the labels fade
    static constexpr float kLabelFadeSeconds = 1.0f;
    static constexpr int kStarTag = 4102;
    static constexpr const char* kLabelFadeKey = "anLabelPer";

    // `owner` is the room: the parent of the bars and the ring and the node the fade timer runs
    // on; it must outlive the display.
    RoomHud(qe::Node& owner, const Options& options);
    RoomHud(const RoomHud&) = delete;
    RoomHud& operator=(const RoomHud&) = delete;

    // Font sizes of the coin label, and of the level label (0: the layout's size, below level 10).
    static float coinFontSize(int coins);
    static float levelFontSize(int level);

    void lookUpNodes();
    // Entering: the labels take the room's colour, then addProgreesView and setZoderForStudio.
    void prepareOnEnter();

    // The screen's width changed: the background is stretched again and the bars and the ring follow
    // their buttons and badge to where the layout has put them. Nothing else.
    void followLayout();

    // The operations of the room frame, under its names.
    void addProgreesView();
    void setZoderForStudio();
    // Labels and bars from PetPerCent's cached values (just brought up to date), then the icons'
    // tints: red below 20, white otherwise.
    void setValueToLabelPerCent();
    void hienLabelPer();
    void anLabelPer();
    // The labels fade 2 s from now; a pending fade is put off, not kept.
    void scheduleLabelFade();
    void setLevelForPet();
    void setCoinLB();
    void updateDailyEvent();
    // The daily star stops and hides at once (its dialog is opening).
    void hideDailyStar();
    void setSoundPicture(bool muted);

    // A tickle frame below full mood: label 1 and bar 1 show `mood`, the label shows for 2 s more;
    // the first time in a tickle that the bar passes 20, icon 1 turns white in 1 s.
    void showTickleMood(float mood);
    // A new tickle: icon 1 may turn white again.
    void resetTickleTint() { tickleTinted_ = false; }

    // Room i's bar, label and icon (i from 1 to 4); null outside that range or before they exist.
    qe::ProgressTimer* bar(int room) const;
    qe::ui::Text* label(int room) const;
    qe::ui::ImageView* icon(int room) const;
    qe::ui::Button* roomButton(int room) const;
    qe::ProgressTimer* ring() const { return ring_; }
    qe::ui::Text* coinLabel() const { return coinLB_; }
    qe::ui::Text* levelLabel() const { return labelLevel_; }
    qe::ui::Button* soundButton() const { return btSound_; }
    qe::Node* dailyStar() const { return dailyStar_; }
    qe::Node* eventStar() const { return eventStar_; }

private:
    void showLabel(qe::ui::Text* label);
    void showStar(qe::Node* star, bool shown);

    qe::Node& owner_;
    Options options_;

    // Layout nodes (owned by the room's tree).
    std::array<qe::ui::Text*, kRoomCount> labels_{};
    std::array<qe::ui::Button*, kRoomCount> roomButtons_{};
    std::array<qe::ui::ImageView*, kRoomCount> icons_{};
    qe::ui::Button* btStore_ = nullptr;
    qe::ui::Text* coinLB_ = nullptr;
    qe::Node* levelBadge_ = nullptr;
    qe::ui::Text* labelLevel_ = nullptr;
    qe::ui::Button* btSound_ = nullptr;
    qe::Node* dailyStar_ = nullptr;
    qe::ui::Button* btEvent_ = nullptr;
    qe::Node* eventStar_ = nullptr;
    qe::Node* background_ = nullptr;

    // Made in code (children of the room).
    std::array<qe::ProgressTimer*, kRoomCount> bars_{};
    qe::ProgressTimer* ring_ = nullptr;
    bool tickleTinted_ = false;
};
