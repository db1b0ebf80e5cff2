#pragma once

// The water in front of Ninja Jump's columns: a solid strip in the theme's colour and three rows
// of wave tiles (front, middle, back) that bob up and down out of step. While the hero flies the
// water scrolls left with the columns; tiles that leave the screen on the left go round to the
// right end of their row, so each row keeps its 8 tiles.

#include <array>

#include "engine/scene/Node.h"

namespace ninja {

class Water : public qe::Node {
public:
    static constexpr int kTilesPerRow = 8;
    static constexpr float kTileWidth = 170.0f;
    static constexpr float kTileHeight = 250.0f;

    static Water* create();
    bool init() override;
    const char* className() const override { return "Water"; }

    // Starts scrolling left at v units a second.
    void moveBy(double v);
    // Stops the scrolling (the rows keep bobbing).
    void stop();
    void update(float dt) override;

    int getTheme() const { return theme_; }
    const std::array<qe::Node*, 3>& getRows() const { return rows_; }

private:
    int theme_ = 1;
    std::array<qe::Node*, 3> rows_{};  // front, middle, back; children of this node
};

}  // namespace ninja
