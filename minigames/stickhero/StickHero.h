#pragma once

// The ninja of Stick Hero ("StickHero.csb"): a widget whose anchor is its bottom-right corner, so
// its position is where its right foot stands, drawn at scale 0.7. Each pose stops what the ninja
// was doing and plays one animation of its layout file's timeline.

#include <functional>
#include <string_view>

#include "engine/layout/HandlerOwner.h"
#include "engine/ui/Layout.h"

class StickHero : public qe::ui::Layout, public qe::HandlerOwner {
public:
    static constexpr std::string_view kLayoutFile = "StickHero.csb";
    static constexpr float kScale = 0.7f;

    enum State : int {
        kStanding = 0,
        kGrowing = 1,
        kRunning = 2,
        kKicking = 3,
        kFalling = 4,
        kUpsideDown = 5,
    };

    static StickHero* create();
    const char* className() const override { return "StickHero"; }
    void didLoadFromCSB() override;

    void stay();                            // 0, "anim_stay" looped
    void prepare();                         // 1, "anim_prepare" looped
    void run();                             // 2, "anim_run" looped at 1.5 times its speed
    void kick();                            // 3, "anim_kick" once
    void fall(std::function<void()> then);  // 4: standing pose, drops to y = -150 in 0.35 s
    // Upside down under the stick (state 5, 10 lower) or back on top of it (state 2, 10 higher).
    void flip();
    int getState() const { return state_; }

    StickHero() = default;

private:
    void play(std::string_view animation, bool loop, float speed = 1.0f);

    int state_ = kStanding;
};
