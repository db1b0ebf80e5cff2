#pragma once

// The level-up dialog ("LevelVC.csb"), opened over the kitchen when the pet reaches a level (at
// once, or after the size-up dialog). It shows the level and its coin bonus and, at the seven
// levels that unlock garments, the two garments with a shortcut into the wardrobe.
//
// The bonus is the one the feeding left due ("kLevelBonusDue"): entering shows it, pays it and
// clears it in one saved change, so a bonus is paid once whether the game was closed before the
// dialog came or not. Entered with nothing due, it shows the stored level and pays nothing.

#include <array>
#include <string_view>

#include "dialogs/DialogVC.h"

namespace qe::ui {
class Text;
class ImageView;
}  // namespace qe::ui

class LevelVC : public DialogVC {
public:
    static constexpr std::string_view kLayoutFile = "LevelVC.csb";
    static constexpr std::string_view kAtlas = "LevelVC.plist";
    static constexpr int kZOrder = 42;
    static constexpr int kCell1Tag = 11;
    static constexpr float kBigLevelFontSize = 65;
    static constexpr float kLevelEffectDelay = 0.25f;
    static constexpr float kBonusEffectDelay = 0.5f;
    static constexpr float kGrowSeconds = 0.5f;
    static constexpr float kSparkleSeconds = 2;
    static constexpr char kSound[] = "eff_levelup.mp3";

    // The garments a level unlocks: their names and wardrobe codes (category × 10 + garment).
    struct Unlock {
        int level;
        std::string_view name1;
        int code1;
        std::string_view name2;
        int code2;
    };
    static constexpr std::array<Unlock, 7> kUnlocks{{
        {2, "Rainbow dress", 11, "Blue bow shoes", 21},
        {5, "Black sunglasses", 31, "Heart glasses", 32},
        {10, "Pink sportswear", 12, "Kid's shoes", 22},
        {15, "Hawaii dress", 13, "Sailor jupiter shoes", 23},
        {20, "Cute pink dress", 14, "Mysterious blue glasses", 33},
        {25, "Cute pink shoes", 24, "Cute pink glasses", 34},
        {30, "Red christmas dress", 15, "Stylish purple shoes", 25},
    }};
    // The unlock row of `level`, or null.
    static const Unlock* unlockFor(int level);
    // The coins for reaching `level`.
    static int bonusForLevel(int level);

    static LevelVC* create();
    const char* className() const override { return "LevelVC"; }
    LevelVC();

    // The bonus of the level shown.
    int numCoinBonus() const { return bonusForLevel(level_); }
    int level() const { return level_; }
    int paid() const { return paid_; }

    void initData();
    void setData();
    void addEff_Level(float dt);
    void addEff_Bonus(float dt);
    void goUnlock(qe::Ref* sender);
    void goClose(qe::Ref* sender);

protected:
    void lookUpNodes() override;
    void onDialogEnter() override;
    void onExitTransitionDidStart() override;
    qe::ui::Widget::ClickCallback handlerFor(std::string_view name) override;

private:
    void grow(qe::Node* label, float x, float y);

    bool entered_ = false;
    int level_ = 1;
    int paid_ = 0;
    qe::Node* bg_ = nullptr;
    qe::Node* panel_ = nullptr;
    qe::ui::Text* lbLevel_ = nullptr;
    qe::ui::Text* lbBonus_ = nullptr;
    std::array<qe::ui::Text*, 2> lbCells_{};
    std::array<qe::ui::ImageView*, 2> imgCells_{};
    qe::Node* imgUnlock_ = nullptr;
    qe::Node* petFun_ = nullptr;
};
