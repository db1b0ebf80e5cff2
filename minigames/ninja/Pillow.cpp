/*
 * Builds one column with a random speed and random swing bounds, and can set it swinging. A new
 * column takes its picture from the shared theme id, so that id must be set before the first
 * column is made. setMaxUpper may then redraw the bounds; ridiculous reads bounds and speed once,
 * so it has to come after it.
 */
#include "minigames/ninja/Pillow.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"

namespace ninja {

int Pillow::pillow_theme_id = 0;

namespace {

double uniform(double lo, double hi) { return lo + (hi - lo) * qe::Random::shared().nextDouble(); }

}  // namespace

Pillow* Pillow::createWithSize(const qe::Size& size) {
    auto* pillow = new Pillow();
    if (!pillow->initWithSize(size)) {
        delete pillow;
        return nullptr;
    }
    pillow->autorelease();
    return pillow;
}

bool Pillow::initWithSize(const qe::Size& size) {
    if (!init()) return false;
    collisionDirection_ = 0;
    speed_ = uniform(50, 200);
    upper_ = uniform(450, 700);
    lower_ = uniform(250, upper_ - 100);
    setContentSize(size);

    char picture[32];
    std::snprintf(picture, sizeof picture, "pillow_%02d.png", pillow_theme_id);
    qe::Sprite* image = qe::Sprite::create();
    image->setPicture(picture);
    image->setName("picture");
    image->setAnchorPoint({0.0f, 1.0f});
    image->setPosition(0.0f, size.height);
    addChild(image);

    setAnchorPoint({1.0f, 0.0f});
    return true;
}

void Pillow::setMaxUpper(double m) {
    // With m = 300 the upper bound is 300 and the lower one falls in 250 to 300, too close for
    // ridiculous to swing; with m = 600 the gap is at least 150.
    upper_ = m < 500 ? m : uniform(500, m);
    const double c = std::clamp(upper_, 250.0, 350.0);
    lower_ = uniform(250, c);
}

void Pillow::ridiculous() {
    if (upper_ - lower_ < 80) return;
    const double height = getContentSize().height;
    const double e = upper_ - height - getPositionY();
    // A top that starts above the upper bound would jump down to it; such a column stays still.
    if (e < 0) return;
    swinging_ = true;
    const float x = getPositionX();
    const auto halfSwing = static_cast<float>((upper_ - lower_) / speed_);
    const auto low = static_cast<float>(lower_ - height);
    const auto high = static_cast<float>(upper_ - height);
    auto* rise = qe::MoveBy::create(static_cast<float>(e / speed_), {0.0f, static_cast<float>(e)});
    // The swing uses absolute targets, so it cannot drift. From y = 0, upper 600, lower 300, speed
    // 100 and height 400 give a 2 second rise to y = 200, then 3 seconds each way between -100 and
    // 200.
    auto* swing = qe::CallFunc::create([this, x, halfSwing, low, high] {
        runAction(qe::RepeatForever::create(
            qe::Sequence::create(qe::MoveTo::create(halfSwing, {x, low}), qe::MoveTo::create(halfSwing, {x, high}))));
    });
    runAction(qe::Sequence::create(rise, swing));
}

}  // namespace ninja
