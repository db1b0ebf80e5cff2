#pragma once

// The backend for tests and the simulator: no window, no sound device, no real time.
//
// Frames run only when asked. Each frame moves the virtual wall clock by the director's animation
// interval, delivers the input queued since the previous frame, and then hands the application one
// frame of that interval, so that a run is reproducible frame for frame. While the application is in
// the background, or the application's frame loop is stopped, time still passes but no frame runs. The
// audio engine gets a recording device, so every sound started or stopped can be read back, and
// system message boxes (engine/app/MessageBox.h) are recorded, so they can be read back too.

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/MessageBox.h"
#include "engine/backend/InputQueue.h"

namespace qe {

class Clock;
class RecordingAudioBackend;
class Renderer;
class VirtualClock;

struct HeadlessConfig {
    std::time_t startTime = 0;  // the wall clock at the start, seconds since the epoch
    Size frameSize{640, 1136};  // the pretend screen, pixels
};

class HeadlessBackend final : public QueuedInputBackend {
public:
    // Installs the virtual clock and the recording audio device, and hands over the frame size.
    explicit HeadlessBackend(const HeadlessConfig& config);
    // Puts back the clock that was in force before.
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    bool launch(Application& application) override;
    void runFrame() override;

    // Runs the frames that fit in `seconds` of game time at the director's interval and returns
    // how many ran. What does not fill a whole frame is carried over to the next call, so many short
    // runs add up to the same frames as one long one. Frames that fall while the application is in
    // the background or the animation is stopped move the clock only.
    std::uint64_t runFor(double seconds);
    // Moves the wall clock without running any frame: the game is closed or in the background.
    void jump(double seconds);

    // Input waiting for the next frame.
    std::size_t pendingInput() const { return input_.size(); }

    void enterBackground() override;
    void enterForeground() override;
    bool isInBackground() const override { return background_; }

    VirtualClock& clock() { return *clock_; }
    // The recording device installed at construction (null if someone replaced it since).
    RecordingAudioBackend* audio() const;
    // Frames run by this backend.
    std::uint64_t frameCount() const { return frames_; }
    // The message boxes shown since the last call, in order (each also logged).
    std::vector<MessageBoxText> takeMessageBoxes();
    // Something to draw into (an offscreen renderer for screenshots); null draws nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }

private:
    double interval() const;

    std::shared_ptr<VirtualClock> clock_;
    std::shared_ptr<Clock> previousClock_;
    MessageBoxPresenter previousPresenter_;
    std::vector<MessageBoxText> messageBoxes_;
    Application* application_ = nullptr;
    Size frameSize_;
    Renderer* renderer_ = nullptr;
    double pending_ = 0.0;  // game time not yet run as frames, seconds
    std::uint64_t frames_ = 0;
    bool background_ = false;
};

}  // namespace qe
