/*
 * Builds the scenery once in init(), then keeps it endless by moving or replacing whatever has
 * passed the left edge. Two motions add up: move() scrolls the far node, and the cloud node inside
 * it drifts from init() on. update(), which recycles mountains, houses and bushes, is scheduled by
 * move() and unscheduled by stop(), while the cloud check has a schedule of its own. The deques
 * stay in left-to-right order, so the code tests the front and measures from the back.
 */
#include "minigames/ninja/Background.h"

#include <array>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace ninja {

namespace {

struct Theme {
    qe::Color3B gradientStart, gradientEnd, ground, edge;
};

// The row index is also the number in the sky and mountain picture names, and row 0 is the one
// that gets houses and bushes, so the rows cannot be reordered alone.
constexpr std::array<Theme, 3> kThemes = {{
    {{130, 230, 245}, {195, 240, 250}, {251, 235, 176}, {224, 207, 145}},  // seaside
    {{242, 247, 211}, {188, 229, 198}, {153, 120, 90}, {192, 152, 118}},   // meadow
    {{230, 244, 251}, {161, 215, 227}, {89, 89, 89}, {149, 159, 161}},     // rocks
}};

constexpr float kCloudDrift = -15.0f;  // units a second, on their own
constexpr double kParallax = 5.0;      // the far node moves at the track's speed over this

qe::Random& rng() { return qe::Random::shared(); }
float uniform(double lo, double hi) { return static_cast<float>(lo + (hi - lo) * rng().nextDouble()); }
bool coin() { return rng().nextInt(0, 1) == 0; }

// A picture from the loaded atlases, else a file of that name.
qe::Sprite* picture(const char* name) {
    qe::Sprite* sprite = qe::Sprite::create();
    sprite->setPicture(name);
    return sprite;
}

// Whether a child's bounding box, in world space, ends left of the screen.
bool offLeft(const qe::Node* node) {
    // The box is in the parent's coordinates, so the parent converts it, and the node must have
    // one. The width is added unconverted, which holds while no ancestor is scaled.
    const qe::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace(box.origin).x + box.size.width < 0;
}

}  // namespace

Background* Background::create() { return createWithInit<Background>(); }

bool Background::init() {
    if (!Layout::init()) return false;
    theme_ = rng().nextInt(0, 2);
    const Theme& theme = kThemes[static_cast<std::size_t>(theme_)];
    const qe::Size visible = qe::Director::getInstance().getVisibleSize();
    setContentSize(visible);
    // The sky: the theme's gradient from the bottom (start) to the top (end). It is drawn from a
    // picture of that gradient ("nj_sky_%d.png", made from the same colours) where there is one: a
    // software renderer copies a picture several times faster than it shades a gradient pixel by
    // pixel. Without the picture the panel shades the gradient itself.
    setBackGroundColor(theme.gradientStart, theme.gradientEnd);
    setBackGroundColorVector({0.0f, 1.0f});
    char sky[32];
    std::snprintf(sky, sizeof sky, "nj_sky_%d.png", theme_);
    setBackGroundImage(sky);
    setBackGroundColorType(getBackGroundImageName().empty() ? BackGroundColorType::Gradient
                                                            : BackGroundColorType::None);
    qe::Sprite* sun = picture("sun.png");
    sun->setAnchorPoint({1.0f, 1.0f});
    sun->setPosition(visible.width - 100, visible.height - 100);
    addChild(sun);
    addChild(
        qe::LayerColor::create({theme.ground.r, theme.ground.g, theme.ground.b, 255}, visible.width, kGroundHeight));
    qe::LayerColor* edge = qe::LayerColor::create({theme.edge.r, theme.edge.g, theme.edge.b, 255}, visible.width, 5.0f);
    edge->setPosition(0, kGroundHeight);
    addChild(edge);

    far_ = qe::Node::create();
    far_->setPosition(0, kGroundHeight + 5);
    addChild(far_);

    char mountain[32];
    std::snprintf(mountain, sizeof mountain, "mountain_%02d.png", theme_);
    for (int i = 0; i < kMountains; ++i) {
        qe::Sprite* m = picture(mountain);
        m->setName("mountain");
        m->setAnchorPoint({0.5f, 0.0f});
        const float w = m->getContentSize().width;
        m->setPosition((static_cast<float>(i) + 0.5f) * w, 0);
        // Mirroring every second picture lets neighbours meet at the same edge. kMountains has to
        // stay even, or two alike would stand side by side once the first is moved behind the
        // last.
        m->setFlippedX(i % 2 == 1);
        far_->addChild(m);
    }

    housesNode_ = qe::Node::create();
    housesNode_->setPosition(0, 20);
    far_->addChild(housesNode_);
    if (theme_ == 0) {
        float x = static_cast<float>(rng().nextInt(50, 100));
        for (int i = 0; i < kHouses; ++i) {
            addHouse(x);
            x += static_cast<float>(rng().nextInt(450, 1000));
        }
    }

    bushesNode_ = qe::Node::create();
    bushesNode_->setPosition(0, -1);
    far_->addChild(bushesNode_);
    if (theme_ == 0) {
        float x = static_cast<float>(rng().nextInt(50, 200));
        for (int i = 0; i < kBushes; ++i) {
            addBush(x);
            x += static_cast<float>(rng().nextInt(400, 700));
        }
    }

    cloudsNode_ = qe::Node::create();
    // The far node is at 235, so with a cloud's own y of 0 to 400 the clouds lie between 425 and
    // 25 units below the top of the screen.
    cloudsNode_->setPosition(0, visible.height - 660);
    far_->addChild(cloudsNode_);
    addCloud(nullptr);
    for (int i = 1; i < kClouds; ++i) addCloud(clouds_.back());
    // The action belongs to the cloud node, so clearing the far node's actions in stop() does not
    // end it.
    cloudsNode_->runAction(qe::RepeatForever::create(qe::MoveBy::create(1.0f, {kCloudDrift, 0.0f})));
    schedule([this](float dt) { updateClouds(dt); }, "updateClouds");
    return true;
}

void Background::addHouse(float x) {
    qe::Sprite* house = picture("house.png");
    house->setAnchorPoint({0.5f, 0.0f});
    house->setPosition(x, 0);
    housesNode_->addChild(house);
    houses_.push_back(house);
}

void Background::addBush(float x) {
    qe::Sprite* bush = picture("bush.png");
    bush->setAnchorPoint({0.5f, 0.0f});
    bush->setPosition(x, 0);
    bush->setFlippedX(coin());
    bushesNode_->addChild(bush);
    bushes_.push_back(bush);
}

void Background::addCloud(const qe::Sprite* previous) {
    qe::Sprite* cloud = nullptr;
    if (!previous) {
        cloud = picture("cloud_1.png");
        // Drawing x in its own statement fixes the order of the random numbers; as two arguments
        // of one call, either could be drawn first.
        const float x = uniform(0, 100);
        cloud->setPosition(x, uniform(0, 400));
    } else {
        char name[16];
        std::snprintf(name, sizeof name, "cloud_%d.png", rng().nextInt(1, 3));
        cloud = picture(name);
        const float x = previous->getPositionX() + uniform(150, 300);
        cloud->setPosition(x, uniform(0, 400));
        cloud->setScale(uniform(0.7, 1.0));
    }
    cloud->setOpacity(static_cast<std::uint8_t>(rng().nextInt(180, 255)));
    if (previous) {
        // A negative scale mirrors the cloud and keeps its size. This has to follow setScale(),
        // which would overwrite the sign.
        if (coin()) cloud->setScaleX(-cloud->getScaleX());
        if (coin()) cloud->setScaleY(-cloud->getScaleY());
    }
    cloudsNode_->addChild(cloud);
    clouds_.push_back(cloud);
}

void Background::move(double v) {
    // At v = 600 the far node moves 120 units left a second, and the clouds 135 with their drift.
    // An earlier scroll is not ended here, so call stop() before changing the speed.
    far_->runAction(qe::RepeatForever::create(qe::MoveBy::create(1.0f, {static_cast<float>(-v / kParallax), 0.0f})));
    scheduleUpdate();
}

void Background::stop() {
    far_->stopAllActions();
    unscheduleUpdate();
}

void Background::update(float) {
    // The far node also holds the house, bush and cloud nodes, hence the name test. With pictures
    // 400 wide, the mountain centred at 200 goes to 1800, one width after the last at 1400.
    for (qe::Node* child : far_->getChildren())
        if (child->getName() == "mountain" && offLeft(child))
            child->setPositionX(child->getPositionX() + kMountains * child->getContentSize().width);
    if (!houses_.empty() && offLeft(houses_.front())) {
        // The place is taken from the last house in the node's own coordinates, so the scroll so
        // far does not matter. The deque holds plain pointers, so removing the sprite and popping
        // its entry belong together.
        const float x = houses_.back()->getPositionX() + static_cast<float>(rng().nextInt(450, 1000));
        houses_.front()->removeFromParent();
        houses_.pop_front();
        addHouse(x);
    }
    if (!bushes_.empty() && offLeft(bushes_.front())) {
        const float x = bushes_.back()->getPositionX() + static_cast<float>(rng().nextInt(400, 700));
        bushes_.front()->removeFromParent();
        bushes_.pop_front();
        addBush(x);
    }
}

void Background::updateClouds(float) {
    if (clouds_.empty() || !offLeft(clouds_.front())) return;
    // The new cloud follows the last before the front one goes, so there is always a last one.
    addCloud(clouds_.back());
    clouds_.front()->removeFromParent();
    clouds_.pop_front();
}

}  // namespace ninja
