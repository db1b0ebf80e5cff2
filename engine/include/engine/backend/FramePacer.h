#pragma once

// How a real-time frame loop turns the time that went by into game frames: each frame is one fixed
// interval of game time, as many as the time owed asks for, but at most kMaxCatchUpFrames in one
// pass. A stall (a slow disk, a debugger, a window being dragged) therefore costs the game a few
// frames of catching up and the rest of the time is dropped: the game slows down for that moment
// rather than stepping its physics or its timers once by a long time, or racing through hundreds
// of frames afterwards.
//
// A pass may also wait for more than one frame's worth (a screen that refreshes at 60 Hz under a
// game that runs at 120): `passInterval` is then the least time a pass runs frames for.

#include <algorithm>

namespace qe {

class FramePacer {
public:
    static constexpr int kMaxCatchUpFrames = 4;

    // `interval`: the game's frame, seconds (> 0). `passInterval`: the least real time between two
    // passes that run frames; at most kMaxCatchUpFrames - 1 intervals are honoured, so that a pass
    // never has to drop time in the normal course.
    explicit FramePacer(double interval, double passInterval = 0.0) { setIntervals(interval, passInterval); }

    void setIntervals(double interval, double passInterval) {
        interval_ = interval > 0.0 ? interval : 1.0 / 60.0;
        pass_ = std::clamp(passInterval, interval_, interval_ * (kMaxCatchUpFrames - 1));
    }
    double interval() const { return interval_; }
    double passInterval() const { return pass_; }

    // `elapsed` seconds of real time went by since the last call: the number of frames to run now
    // (0 to kMaxCatchUpFrames), each of interval() seconds. Time beyond the catch-up is dropped.
    int advance(double elapsed) {
        if (!(elapsed > 0.0)) elapsed = 0.0;  // a clock that went back counts as no time
        owed_ += std::min(elapsed, interval_ * kMaxCatchUpFrames);
        if (owed_ < pass_) return 0;
        int frames = 0;
        while (owed_ >= interval_ && frames < kMaxCatchUpFrames) {
            owed_ -= interval_;
            ++frames;
        }
        if (owed_ >= interval_) owed_ = 0.0;
        return frames;
    }
    // Seconds until the next pass runs frames (0 when it is due).
    double untilNextPass() const { return std::max(0.0, pass_ - owed_); }
    // No frames ran for a while (the background, a dialog): nothing is owed for it.
    void forget() { owed_ = 0.0; }

private:
    double interval_ = 1.0 / 60.0;
    double pass_ = 1.0 / 60.0;
    double owed_ = 0.0;
};

}  // namespace qe
