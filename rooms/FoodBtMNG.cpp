/*
 * Assembles a food plate in two steps, create for allocation and ownership and build for the
 * stacked children, where the plate picture is the one picture it cannot do without because its
 * size fixes the button's size and the place of the food and count.
 */
#include "rooms/FoodBtMNG.h"

#include <cstdio>
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

std::string FoodBtMNG::foodPicture(int kind) {
    char name[32];
    std::snprintf(name, sizeof name, "Pet2_R2_Food%d.png", kind);
    return name;
}

// A button that fails is deleted before autorelease, so the caller gets null or a button it must
// add to a parent to keep.
FoodBtMNG* FoodBtMNG::create(int kind, int count) {
    auto* button = new FoodBtMNG();
    if (!button->init() || !button->build(kind, count)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool FoodBtMNG::build(int kind, int count) {
    foodID_ = kind;
    setScale9Enabled(true);
    plate_ = qe::Sprite::createWithSpriteFrameName(kPlatePicture);
    if (!plate_) return false;
    plate_->setAnchorPoint({0, 0});
    addChild(plate_, 1);
    const qe::Size plate = plate_->getContentSize();
    setContentSize({plate.width, plate.height * 0.75f});

    food_ = qe::Sprite::createWithSpriteFrameName(foodPicture(kind));
    // A missing food picture is tolerated and leaves food_ null, so users of food() must test it.
    if (food_) {
        food_->setAnchorPoint({0.5f, 0});
        food_->setPosition({plate.width * 0.52f, plate.height * 0.25f});
        addChild(food_, 2);
    }

    const qe::Size button = getContentSize();
    countLabel_ =
        qe::Label::createWithTTF("", kCountFont, kCountFontSize, {button.width * 0.5f, 0}, qe::TextHAlignment::Center);
    countLabel_->setTextColor({0, 0, 0, 255});
    countLabel_->setPosition({button.width * 0.52f, button.height * 0.2f});
    addChild(countLabel_, 3);
    setFoodNumber(count);
    return true;
}

void FoodBtMNG::setFoodNumber(int count) {
    foodNumber_ = count;
    if (countLabel_) countLabel_->setString(std::to_string(count));
}

qe::Size FoodBtMNG::plateSize() const { return plate_ ? plate_->getContentSize() : getContentSize(); }
