/*
 * Builds a coloured strip and three rows of wave tiles in one of three random themes, and scrolls
 * them left between moveBy and stop. The rows bob through their own actions, while the scroll
 * moves this whole node. The update step is scheduled with the scroll and sends tiles that have
 * left the screen back to the right end.
 */
#include "minigames/ninja/Water.h"

#include <cstdio>
#include <string>

#include "engine/action/Actions.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Scale9Sprite.h"

namespace ninja {

namespace {

struct RowDef {
    const char* picture;  // after the theme's prefix
    int z;
    qe::Vec2 position;
    float bobDelay;  // seconds before the row starts bobbing
};

constexpr std::array<RowDef, 3> kRows = {{
    {"01.png", 2, {0.0f, -75.0f}, 0.0f},     // front
    {"02.png", 1, {-85.0f, -60.0f}, 0.25f},  // middle, half a tile out of step
    {"03.png", 0, {0.0f, -45.0f}, 0.5f},     // back
}};

// The strip's colour by theme 1 to 3.
constexpr std::array<qe::Color3B, 3> kThemeColours = {{{0, 204, 232}, {110, 125, 60}, {220, 207, 98}}};

// The wave's crest is the top 49 points of a tile; the body below it stretches.
const qe::Rect kTileInsets{0.0f, 49.0f, 170.0f, 6.0f};

constexpr float kBob = 25.0f;

}  // namespace

Water* Water::create() { return createWithInit<Water>(); }

bool Water::init() {
    theme_ = qe::Random::shared().nextInt(1, 3);
    char prefix[16];
    // Theme 2 and the front row give "water_02_01.png". The theme counts from 1, so the colour
    // index is one less.
    std::snprintf(prefix, sizeof prefix, "water_%02d_", theme_);

    const qe::Size visible = qe::Director::getInstance().getVisibleSize();
    const qe::Color3B& colour = kThemeColours[static_cast<std::size_t>(theme_ - 1)];
    addChild(qe::LayerColor::create({colour.r, colour.g, colour.b, 255}, visible.width, 100.0f), 1);

    for (std::size_t r = 0; r < kRows.size(); ++r) {
        const RowDef& def = kRows[r];
        qe::Node* row = qe::Node::create();
        row->setPosition(def.position);
        const std::string picture = std::string(prefix) + def.picture;
        for (int i = 0; i < kTilesPerRow; ++i) {
            qe::Scale9Sprite* tile = qe::Scale9Sprite::create(picture, kTileInsets);
            tile->setScale9Enabled(true);
            tile->setContentSize({kTileWidth, kTileHeight});
            tile->setAnchorPoint({0.0f, 0.0f});
            tile->setPosition(static_cast<float>(i) * kTileWidth, 0.0f);
            row->addChild(tile);
        }
        // Makes a new action at each call, since every row needs its own. The delayed rows start
        // theirs from a callback, because a Sequence is made of actions that end and this one does
        // not.
        auto bob = [] {
            return qe::RepeatForever::create(
                qe::Sequence::create(qe::MoveBy::create(1.0f, {0.0f, kBob}), qe::MoveBy::create(1.0f, {0.0f, -kBob})));
        };
        if (def.bobDelay > 0) {
            row->runAction(qe::Sequence::create(qe::DelayTime::create(def.bobDelay),
                                                qe::CallFuncN::create([bob](qe::Node* n) { n->runAction(bob()); })));
        } else {
            row->runAction(bob());
        }
        addChild(row, def.z);
        rows_[r] = row;
    }
    return true;
}

void Water::moveBy(double v) {
    // The motion is on this node, so stop can clear all of the node's actions without touching the
    // bobbing of the rows.
    runAction(qe::RepeatForever::create(qe::MoveBy::create(1.0f, {static_cast<float>(-v), 0.0f})));
    scheduleUpdate();
}

void Water::stop() {
    stopAllActions();
    unscheduleUpdate();
}

void Water::update(float) {
    // A tile goes round once it is fully off the left side. The jump is 8 * 170 = 1360: a tile at
    // world x -171 moves to 1189, directly after the last one at 1019.
    for (qe::Node* row : rows_)
        for (qe::Node* tile : row->getChildren())
            if (row->convertToWorldSpace(tile->getPosition()).x < -kTileWidth)
                tile->setPositionX(tile->getPositionX() + kTilesPerRow * kTileWidth);
}

}  // namespace ninja
