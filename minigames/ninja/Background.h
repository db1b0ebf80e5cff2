#pragma once

// The scenery behind Ninja Jump: a sky gradient, the sun, the ground and its edge line, and a far
// node that holds mountains, houses, bushes and clouds. While the hero flies the far node scrolls
// at a fifth of the columns' speed (parallax); the clouds also drift on their own. Whatever leaves
// the screen on the left comes back on the right (mountains) or is replaced by a new one after the
// last (houses, bushes, clouds), so their numbers stay the same.

#include <deque>

#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"

namespace ninja {

class Background : public qe::ui::Layout {
public:
    static constexpr int kMountains = 4;
    static constexpr int kHouses = 3;
    static constexpr int kBushes = 4;
    static constexpr int kClouds = 6;
    static constexpr float kGroundHeight = 230.0f;

    static Background* create();
    bool init() override;
    const char* className() const override { return "Background"; }

    // Starts scrolling the far node left at v / 5 units a second.
    void move(double v);
    // Stops the scrolling (the clouds keep drifting).
    void stop();
    void update(float dt) override;
    void updateClouds(float dt);

    int getTheme() const { return theme_; }
    qe::Node* getFarNode() const { return far_; }
    const std::deque<qe::Sprite*>& getClouds() const { return clouds_; }
    const std::deque<qe::Sprite*>& getHouses() const { return houses_; }
    const std::deque<qe::Sprite*>& getBushes() const { return bushes_; }

private:
    void addHouse(float x);
    void addBush(float x);
    // A cloud after `previous` (null: the first, "cloud_1.png", unscaled).
    void addCloud(const qe::Sprite* previous);

    int theme_ = 0;
    qe::Node* far_ = nullptr;
    qe::Node* housesNode_ = nullptr;
    qe::Node* bushesNode_ = nullptr;
    qe::Node* cloudsNode_ = nullptr;
    // Left to right; the sprites are children of their nodes.
    std::deque<qe::Sprite*> clouds_;
    std::deque<qe::Sprite*> houses_;
    std::deque<qe::Sprite*> bushes_;
};

}  // namespace ninja
