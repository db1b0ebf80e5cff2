#pragma once

// One of the kitchen's food plates: a button showing the plate, the food on it and how many of that
// food the player owns. The button is as wide as the plate and three quarters as high, so a tap on
// the plate's rim below the food does not count.

#include "engine/ui/Button.h"

namespace qe {
class Label;
class Sprite;
}  // namespace qe

class FoodBtMNG : public qe::ui::Button {
public:
    static constexpr char kPlatePicture[] = "Pet2_R2_Dia.png";
    static constexpr char kCountFont[] = "UTM Cookies.ttf";
    static constexpr float kCountFontSize = 40;

    // The picture of food `kind` on a plate ("Pet2_R2_Food%d.png").
    static std::string foodPicture(int kind);

    static FoodBtMNG* create(int kind, int count);
    const char* className() const override { return "FoodBtMNG"; }

    int getFoodID() const { return foodID_; }
    void setFoodID(int kind) { foodID_ = kind; }
    int getFoodNumber() const { return foodNumber_; }
    void setFoodNumber(int count);

    qe::Sprite* plate() const { return plate_; }
    qe::Sprite* food() const { return food_; }
    qe::Label* countLabel() const { return countLabel_; }
    // The plate picture's size (the button is shorter).
    qe::Size plateSize() const;

private:
    bool build(int kind, int count);

    int foodID_ = 0;
    int foodNumber_ = 0;
    qe::Sprite* plate_ = nullptr;
    qe::Sprite* food_ = nullptr;
    qe::Label* countLabel_ = nullptr;
};
