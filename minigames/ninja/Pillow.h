#pragma once

// A column of Ninja Jump. Its position is its bottom-right corner (anchor (1, 0)); it is always 55
// wide and its top is at y + height. Its picture hangs down from the top-left corner, long enough
// to reach under the water wherever the column stands.
//
// A column may swing up and down (ridiculous): its top then travels between the lower and the
// upper bound at `speed` units a second. The bounds and the speed are drawn when the column is made;
// setMaxUpper draws them again below the reach of the jump that leads to it.

#include "engine/ui/Layout.h"

namespace ninja {

class Pillow : public qe::ui::Layout {
public:
    static constexpr float kWidth = 55.0f;

    // Chooses the picture "pillow_%02d.png" of every column of one game (0 to 2).
    static int pillow_theme_id;

    static Pillow* createWithSize(const qe::Size& size);
    bool initWithSize(const qe::Size& size);
    const char* className() const override { return "Pillow"; }

    // Upper bound m below 500, else drawn from [500, m]; the lower bound then drawn from 250 up to
    // the upper bound held within [250, 350].
    void setMaxUpper(double m);
    // Starts the swing, when the bounds are at least 80 apart and the top does not start above the
    // upper bound: up to the upper bound, then between the bounds for ever.
    void ridiculous();

    int getID() const { return id_; }
    void setID(int id) { id_ = id; }
    // 0 not yet classified, 1 the hero was seen above the top, 2 at the left side while falling.
    int getCollisionDirection() const { return collisionDirection_; }
    void setCollisionDirection(int direction) { collisionDirection_ = direction; }

    double getSpeed() const { return speed_; }
    double getUpperBound() const { return upper_; }
    double getLowerBound() const { return lower_; }
    // Whether ridiculous started the swing.
    bool isSwinging() const { return swinging_; }
    // The height of the top: y + height.
    float getTop() const { return getPositionY() + getContentSize().height; }

private:
    int id_ = 0;
    int collisionDirection_ = 0;
    double speed_ = 0;
    double upper_ = 0;
    double lower_ = 0;
    bool swinging_ = false;
};

}  // namespace ninja
