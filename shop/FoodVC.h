#pragma once

// The food shop ("FoodVC.csb"), the food page of the store: two rows of foods that page
// sideways (odd numbers above, even below), each with its price tag, or a lock with the level it
// waits for. Tapping a food buys one: the coins go, the food's count rises, and a copy of its
// picture jumps into the shopping cart ("food_xe"), where the pile grows while the page is open.

#include <string>
#include <string_view>
#include <vector>

#include "dialogs/AlertDelegate.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/ui/Layout.h"

namespace qe::ui {
class PageView;
}

class FoodVC : public qe::ui::Layout, public qe::HandlerOwner, public AlertDelegate {
public:
    static constexpr std::string_view kLayoutFile = "FoodVC.csb";
    static constexpr int kCartZOrder = 100;
    // A drag must move this far (points) to turn a row's page.
    static constexpr float kRowScrollThreshold = 70;
    // The first purchases of a visit land on the cart's anchor; later ones pile up above it.
    static constexpr int kPurchasesOnCartAnchor = 3;

    static FoodVC* create();
    const char* className() const override { return "FoodVC"; }

    void didLoadFromCSB() override;
    void onEnter() override;
    void onExit() override;

    // The upper row (odd foods) and the lower row (even foods).
    void createFood1();
    void createFood2();
    // Sells one of food `food` (1 to 21) when the store is not sliding a page and the coins
    // suffice; otherwise shows "You don't have enough coins", or does nothing.
    void buyAC(int food);

    int purchases() const { return purchases_; }
    qe::ui::PageView* upperRow() const { return upperRow_; }
    qe::ui::PageView* lowerRow() const { return lowerRow_; }
    qe::Node* cart() const { return cart_; }

    FoodVC();

private:
    qe::ui::PageView* createRow(float y, int pages, int (*foodAt)(int page, int column));
    void addItem(qe::ui::Layout* page, int column, int food);

    std::vector<int> prices_;
    std::vector<int> unlockLevels_;
    int purchases_ = 0;
    qe::Node* cart_ = nullptr;
    qe::ui::PageView* upperRow_ = nullptr;
    qe::ui::PageView* lowerRow_ = nullptr;
};
