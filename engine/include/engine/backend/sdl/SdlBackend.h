#pragma once

// The desktop backend: a resizable portrait window with an SDL renderer, the mouse (or one finger
// of a touch screen) as the touch, Escape and the Android back key as the back key, SDL text input
// for the attached text field (typing without a tap goes to the field that stands by for it, as a
// computer's keyboard is always there), and SDL_mixer sound (silence when there is no sound device).
//
// Frames run at the director's animation interval in game time: each pass of the loop runs as
// many fixed-interval frames as real time asks for (at most a few, so a stall does not make the
// game race afterwards) and draws the last of them, then presents with vertical sync where the
// driver has it. Between frames the loop sleeps.
//
// Minimising the window sends the application to the background (its frames stop); restoring it
// brings it back. Closing the window sends it to the background first, as a phone does when the
// player leaves, so that the needs are saved and the reminders scheduled.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/InputQueue.h"

namespace qe::sdl {

class SdlRenderer;

struct SdlConfig {
    std::string title = "Quillo";
    // The window's size in screen points; 0 x 0 picks a portrait size that fits the screen.
    int width = 0;
    int height = 0;
    bool vsync = true;
};

class SdlBackend final : public QueuedInputBackend {
public:
    explicit SdlBackend(SdlConfig config = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Starts SDL's video, opens the window and its renderer, sets the director's frame size and
    // installs the SDL sound device. False (with a log line) when no window can be made.
    bool open();

    bool launch(Application& application) override;
    // Delivers the queued input, runs one frame at the director's interval, draws and presents.
    void runFrame() override;
    // The frame loop, until the window is closed or requestQuit is called. Returns 0.
    int run();
    void requestQuit() { quit_ = true; }
    bool isQuitRequested() const { return quit_; }
    // Reads SDL's pending events into the input queue (run() does it every pass).
    void pollEvents();

    void enterBackground() override;
    void enterForeground() override;
    bool isInBackground() const override { return background_; }

    // Writes what the window shows after the next drawn frame to a PNG file (F12 asks for it too,
    // into the file given by setScreenshotPath).
    void requestScreenshot(std::string path) { shotPath_ = std::move(path); }
    void setScreenshotPath(std::string path) { defaultShotPath_ = std::move(path); }
    // Runs once every pass of the loop, also while the game is in the background (the desktop
    // host delivers due notifications there).
    void setIdleHook(std::function<void()> hook) { idle_ = std::move(hook); }

    SDL_Window* window() const { return window_; }
    SdlRenderer* renderer() const { return renderer_.get(); }
    std::uint64_t frameCount() const { return frames_; }
    // The window's drawing surface in pixels (more than its size in points on a high-density screen).
    Size pixelSize() const;

private:
    void handle(const SDL_Event& event);
    void handleKey(const SDL_KeyboardEvent& key, bool down);
    // Window points (or a finger's fraction of the window) to design points.
    Vec2 fromWindow(float x, float y) const;
    void updateFrameSize();
    void syncTextInput();
    double interval() const;
    // One frame of `dt`; drawn and presented when `draw`.
    void step(double dt, bool draw);
    void takeScreenshot(const std::string& path);

    SdlConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool startedVideo_ = false;
    bool vsync_ = false;

    Application* application_ = nullptr;
    bool background_ = false;
    bool minimised_ = false;
    bool quit_ = false;
    std::uint64_t frames_ = 0;

    // The one touch: the mouse's left button, or the first finger down.
    enum class Pointer { None, Mouse, Finger };
    Pointer pointer_ = Pointer::None;
    SDL_FingerID finger_ = 0;
    Vec2 lastPoint_;

    std::string shotPath_;
    std::string defaultShotPath_ = "quillo-screenshot.png";
    std::function<void()> idle_;
};

}  // namespace qe::sdl
