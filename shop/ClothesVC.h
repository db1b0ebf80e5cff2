#pragma once

// The wardrobe ("ClothesVC.csb"), the clothes page of the store: three categories (dresses,
// shoes, glasses; five garments each) browsed one garment at a time on a tray, shown on the
// preview pig, bought for coins after a question, and put on or taken off. A bought garment
// raises the growth multiplier "kSpeed" for good; the worn numbers ("kThan", "kChan", "kDau") are
// what the pet wears in the rooms.
//
// Opened from the level-up dialog (KyLib::numCall_Clothes_ID 5), it opens the category and the
// garment of KyLib::numLevelCallID: tens the category, units the garment.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/AlertDelegate.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/ui/Layout.h"

class ClothesVC_Pet;
namespace qe::ui {
class Button;
class Text;
}  // namespace qe::ui

class ClothesVC : public qe::ui::Layout, public qe::HandlerOwner, public AlertDelegate {
public:
    static constexpr std::string_view kLayoutFile = "ClothesVC.csb";
    static constexpr int kOnTag = 200;  // "btOn"; "btOff" has another tag
    static constexpr int kNoCoinsAlertTag = 302;
    static constexpr int kPurchaseAlertTag = 301;

    static ClothesVC* create();
    const char* className() const override { return "ClothesVC"; }

    void didLoadFromCSB() override;
    qe::ui::Widget::ClickCallback onLocateClickCallback(const std::string& callbackName) override;
    void onEnter() override;
    void onExit() override;

    void initData();
    void setStringLabel();
    void showClothes(int n);
    void enableButton();
    void showChooseClothesVC();
    void hideChooseClothesVC();
    int getIndexOfClothes() const;
    std::string getKeyBought() const;     // the bought key of the garment in front
    std::string getKeyNumChoose() const;  // the worn key of the current category
    void nextWithTime(int times);

    void onAo(qe::Ref* sender);
    void onGiay(qe::Ref* sender);
    void onKinh(qe::Ref* sender);
    void onBack(qe::Ref* sender);
    void onNext(qe::Ref* sender);
    void onBuy(qe::Ref* sender);
    void onOffClothes(qe::Ref* sender);

    void onAlertOK(qe::Ref* alert) override;
    void onAlertCancel(qe::Ref* alert) override;

    int category() const { return category_; }
    const std::vector<int>& carousel(int category) const { return carousels_[static_cast<std::size_t>(category - 1)]; }
    bool isTrayOpen(int category) const { return trayOpen_[static_cast<std::size_t>(category - 1)]; }
    ClothesVC_Pet* preview() const { return quillo_; }

    ClothesVC();

private:
    void toggleCategory(int category);
    qe::ui::Button* categoryButton(int category) const;
    void showWorn(int category);
    qe::Node* node(std::string_view name) const;

    int category_ = 1;
    std::array<std::vector<int>, 3> carousels_;
    std::array<bool, 3> trayOpen_{};
    // The garments of the category browsed (initData).
    std::vector<std::string> names_;
    std::vector<int> prices_;
    std::vector<int> unlockLevels_;
    std::vector<float> bonuses_;

    qe::ui::Text* nameLb_ = nullptr;
    qe::ui::Text* coinLb_ = nullptr;
    ClothesVC_Pet* quillo_ = nullptr;
    qe::ui::Button* btAo_ = nullptr;
    qe::ui::Button* btGiay_ = nullptr;
    qe::ui::Button* btKinh_ = nullptr;
    qe::Node* btOn_ = nullptr;
    qe::Node* btOff_ = nullptr;
    qe::Node* lock_ = nullptr;
    qe::ui::Text* lbLock_ = nullptr;
    qe::Node* bonus_ = nullptr;
    qe::ui::Text* lbBonus_ = nullptr;
};
