#pragma once

// The desktop backend: a resizable portrait window with an SDL renderer, the mouse (or one finger
// of a touch screen) as the touch, Escape and the Android back key as the back key, SDL text input
// for the attached text field (typing without a tap goes to the field that stands by for it, as a
// computer's keyboard is always there), and SDL_mixer sound (silence when there is no sound device).
//
// Frames run at the director's animation interval in game time: each pass of the loop runs as
// many fixed-interval frames as real time asks for (at most a few, so a stall does not make the
// game race afterwards) and draws the last of them, then presents with vertical sync where the
// driver has it; without it a pass comes once per refresh of the screen, and the loop sleeps in
// between. Only the part of the picture that changed since the frame shown is drawn again (into a
// canvas that keeps the rest), and a frame that changes nothing draws nothing.
//
// How the picture reaches the window: where the window's OpenGL runs on a graphics card, its
// renderer draws into a canvas texture that is copied to the window at each present. Where the
// OpenGL itself draws with the processor (Mesa's llvmpipe), a present would cost the processor a
// whole window every time: the same renderer draws into the canvas on a hidden window, and only
// the changed rectangles are read back and shown through the window system's picture of the
// window. Without OpenGL, SDL's software renderer draws into a picture in memory (the pixels of the
// simulator's screenshots), shown the same way.
//
// Minimising the window sends the application to the background (its frames stop); restoring it
// brings it back. Closing the window sends it to the background first, as a phone does when the
// player leaves, so that the needs are saved and the reminders scheduled.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/MessageBox.h"
#include "engine/backend/InputQueue.h"
#include "engine/backend/sdl/ScreenshotFolder.h"

namespace qe::sdl {

class FrameRecorder;
class SdlRenderer;

struct SdlConfig {
    std::string title = "Quillo";
    // The window's size in screen points; 0 x 0 picks a portrait size that fits the screen.
    int width = 0;
    int height = 0;
    bool vsync = true;
    // How the picture is drawn (see above): Auto picks by the window's OpenGL; Processor always
    // draws with SDL's software renderer in memory; Accelerated always presents through the
    // window's renderer.
    enum class Drawing { Auto, Processor, Accelerated };
    Drawing drawing = Drawing::Auto;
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

    // Writes what the window shows after the next drawn frame as the next numbered picture of the
    // screenshot folder (ScreenshotFolder.h), with one log line saying where it went. F12 asks for
    // it too.
    void requestScreenshot() { shotRequested_ = true; }
    void setScreenshotFolder(std::filesystem::path folder) { shots_ = ScreenshotFolder(std::move(folder)); }
    const ScreenshotFolder& screenshotFolder() const { return shots_; }
    // Runs once every pass of the loop, also while the game is in the background (the desktop
    // host delivers due notifications there).
    void setIdleHook(std::function<void()> hook) { idle_ = std::move(hook); }

    // System message boxes (showMessageBox) wait for the end of the frame that asked for them and
    // are then shown as desktop dialogs over the window, one after another; one that cannot be
    // shown is logged. The frames wait while a dialog is open.
    void showPendingMessageBoxes();
    // A question with Yes and No drawn over the game in the window, answered with the mouse, Return
    // or Y (Yes), Escape or N (No); the game's frames wait meanwhile. Closing the window answers No
    // and asks to quit. Nothing, with the reason in `error`, when there is no window.
    std::optional<bool> askYesNo(const std::string& title, const std::string& text, std::string& error);

    SDL_Window* window() const { return window_; }
    SdlRenderer* renderer() const { return renderer_.get(); }
    std::uint64_t frameCount() const { return frames_; }
    // Frames that drew into the window: a frame that changes nothing on screen draws nothing.
    std::uint64_t drawnCount() const { return drawn_; }
    // The window's drawing surface in pixels (more than its size in points on a high-density screen).
    Size pixelSize() const;
    // How the picture reaches the window (see the top).
    enum class Showing { Present, ReadBack, Memory };
    Showing showing() const { return showing_; }
    // Pixels copied to the window by the last present: the changed part of the picture, or all of
    // it when the window's renderer presents.
    std::int64_t shownPixels() const { return shownPixels_; }
    // The picture as last shown (window pixels, ARGB8888), where the window is shown a rectangle at
    // a time; else null.
    SDL_Surface* shownPicture() const { return memory_; }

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
    void takeScreenshot();
    // Draws the part of the window where the frame just taken down differs from the one shown.
    void drawChanges(BackendClient& app);
    // Whether the window system keeps a picture of the window that can be shown in part.
    bool openWindowSurface();
    // The hidden window and its OpenGL renderer, for Showing::ReadBack.
    bool openReadBack();
    // The pictures of the window's size in pixels (made anew after a resize); false, logged, when
    // they cannot be made.
    bool fitCanvas(int width, int height);
    // Shows what was drawn: `parts` (pixels) of the picture, or all of it when empty.
    void present(const std::vector<SDL_Rect>& parts);
    // The question's panel and buttons, in design points.
    struct QuestionLayout {
        Rect panel, yes, no;
    };
    QuestionLayout questionLayout() const;
    void drawQuestion(const QuestionLayout& layout, const std::string& title, const std::string& text);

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
    std::uint64_t drawn_ = 0;
    // What the frame just run draws, and what the window shows; the canvas keeps that picture.
    std::unique_ptr<FrameRecorder> recorder_;
    std::unique_ptr<FrameRecorder> shown_;
    SDL_Texture* canvas_ = nullptr;
    int canvasWidth_ = 0, canvasHeight_ = 0;
    bool redraw_ = true;
    Showing showing_ = Showing::Present;
    SDL_Window* hidden_ = nullptr;       // ReadBack: the window its renderer belongs to
    SDL_Surface* memory_ = nullptr;      // ReadBack and Memory: the picture as last drawn
    SDL_Renderer* memorySdl_ = nullptr;  // Memory: SDL's software renderer over memory_
    std::int64_t shownPixels_ = 0;
    double refreshInterval_ = 1.0 / 60.0;  // the screen's, for passes without vertical sync

    // The one touch: the mouse's left button, or the first finger down.
    enum class Pointer { None, Mouse, Finger };
    Pointer pointer_ = Pointer::None;
    SDL_FingerID finger_ = 0;
    Vec2 lastPoint_;

    MessageBoxPresenter previousPresenter_;
    bool presenterInstalled_ = false;
    std::vector<MessageBoxText> pendingBoxes_;

    bool shotRequested_ = false;
    SDL_Keycode swallowRelease_ = SDLK_UNKNOWN;  // the key that answered a question, until it is let go
    ScreenshotFolder shots_{"screenshots"};
    std::function<void()> idle_;
};

}  // namespace qe::sdl
