#pragma once

// The store ("StoreVC.csb"): a scene of its own that replaces the room the player came from. It
// shows the coins, two tabs (food and clothes) and one page at a time, the food shop (FoodVC) or
// the wardrobe (ClothesVC); a tab press slides the new page in from the left as the old one
// slides out to the left, over half a second. Closing builds a new copy of the room it came
// from (KyLib::roomID); the store is never pushed, so no room stays behind it on the stack.
//
// While a page slides, StoreVC::isMoveDone is false: tab presses are ignored and the pages sell
// nothing.

#include <string>
#include <string_view>

#include "engine/layout/HandlerOwner.h"
#include "engine/scene/Scene.h"

namespace qe::ui {
class Button;
class Text;
}  // namespace qe::ui

class StoreVC : public qe::Scene, public qe::HandlerOwner {
public:
    static constexpr std::string_view kLayoutFile = "StoreVC.csb";
    static constexpr std::string_view kFoodLayout = "FoodVC.csb";
    static constexpr std::string_view kClothesLayout = "ClothesVC.csb";
    static constexpr std::string_view kFoodAtlas = "Store_FoodVC.plist";
    static constexpr std::string_view kClothesAtlas = "Store_ClothesVC.plist";
    static constexpr std::string_view kMusic = "sound_bg_shop.mp3";
    // Tags of the page shown: the first page and a food page opened by its tab; a clothes page
    // opened by its tab.
    static constexpr int kFirstOrFoodTag = 12;
    static constexpr int kClothesTag = 11;
    static constexpr int kPageZOrder = 2;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kFlipSeconds = 0.25f;
    static constexpr float kCloseSeconds = 0.4f;
    // Above this many coins the coin label takes the smaller font.
    static constexpr int kBigBalance = 10000000;
    static constexpr float kBigBalanceFontSize = 25;
    // KyLib::numCall_Clothes_ID: opened from the level-up dialog; in the store.
    static constexpr int kFromLevelUp = 5;
    static constexpr int kInStore = 10;

    // True when no page transition is running.
    static bool isMoveDone;

    static StoreVC* create();
    const char* className() const override { return "StoreVC"; }

    void didLoadFromCSB() override;
    qe::ui::Widget::ClickCallback onLocateClickCallback(const std::string& callbackName) override;
    void onEnter() override;

    // The coin label shows the wallet again (the pages call it after a sale).
    void setLabelCoin();
    // Chooses and adds the first page, by the room the store was opened from.
    void addFoodVC();

    void onFood(qe::Ref* sender);
    void onQuanao(qe::Ref* sender);
    void close(qe::Ref* sender);

    // The tag of the page shown.
    int currentTag() const { return currentTag_; }
    // The page shown (the newest page with the current tag), or null.
    qe::Node* currentPage() const;

    StoreVC();

private:
    enum class Page { Food, Clothes };
    void changePage(Page page);
    qe::ui::Button* tabOf(Page page) const;

    qe::ui::Button* btFood_ = nullptr;
    qe::ui::Button* btQuanao_ = nullptr;
    qe::ui::Text* coinLb_ = nullptr;
    int currentTag_ = kFirstOrFoodTag;
    bool closing_ = false;
    bool entered_ = false;
};

namespace shop {
// The store a page of it lives in, or null (a page shown on its own, as in some tests).
StoreVC* storeOf(const qe::Node* page);
}  // namespace shop
