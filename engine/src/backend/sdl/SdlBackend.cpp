#include "engine/backend/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

#include "FrameRecorder.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/FramePacer.h"
#include "engine/backend/sdl/SdlAudioBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/TextRasterizer.h"

namespace qe::sdl {
namespace {

constexpr float kDesignWidth = 640.0f;
constexpr float kDesignHeight = 1136.0f;
// Share of the screen's usable height the window takes by default (room for a title bar).
constexpr float kScreenShare = 0.9f;
constexpr double kFallbackInterval = 1.0 / 60.0;
// How long the loop sleeps per pass while no frames run (in the background).
constexpr int kIdleWaitMs = 100;

KeyCode keyCodeFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

// Whether `renderer` draws with the processor after all: SDL's software renderer, or an OpenGL
// whose driver rasterises in software. `what` names it.
bool drawsWithProcessor(SDL_Renderer* renderer, std::string& what) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string_view name = info.name;
    what = info.name;
    if (name == "software") return true;
    if (name.substr(0, 6) != "opengl") return false;
    // The renderer's context is current: its driver says what it is.
    using GetString = const unsigned char* (*)(unsigned);
    void* address = SDL_GL_GetProcAddress("glGetString");
    if (!address) return false;
    GetString getString = nullptr;
    std::memcpy(&getString, &address, sizeof getString);
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* text = getString(kGlRenderer);
    if (!text) return false;
    what = reinterpret_cast<const char*>(text);
    for (const char* mark : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (what.find(mark) != std::string::npos) return true;
    return false;
}

}  // namespace

SdlBackend::SdlBackend(SdlConfig config)
    : config_(std::move(config)),
      recorder_(std::make_unique<FrameRecorder>()),
      shown_(std::make_unique<FrameRecorder>()) {}

SdlBackend::~SdlBackend() {
    if (presenterInstalled_) setMessageBoxPresenter(std::move(previousPresenter_));
    // The mixer goes before SDL itself; the engine gets a fresh recorder in its place.
    if (startedVideo_) AudioEngine::getInstance().setBackend(nullptr);
    renderer_.reset();
    if (memorySdl_) SDL_DestroyRenderer(memorySdl_);
    if (memory_) SDL_FreeSurface(memory_);
    if (canvas_) SDL_DestroyTexture(canvas_);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (hidden_) SDL_DestroyWindow(hidden_);
    if (window_) SDL_DestroyWindow(window_);
    if (startedVideo_) SDL_Quit();
}

bool SdlBackend::open() {
    // One touch source at a time: a touch screen does not also move the mouse, and the mouse does
    // not make touches of its own (the backend turns it into the touch itself).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, config_.title.c_str());
    const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (started) startedVideo_ = true;
    // Without a window system SDL falls back to drawing into memory, where nobody sees the game; that
    // is only wanted when asked for by name (the tests' dummy and offscreen drivers).
    const char* driver = started ? SDL_GetCurrentVideoDriver() : nullptr;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool invisible = driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
    if (!started || (invisible && !(asked && *asked))) {
        logError(
            "no display found (DISPLAY or WAYLAND_DISPLAY unset or unreachable); for headless play use quillo-sim");
        logDebug("desktop: SDL's video: %s", started ? driver : SDL_GetError());
        return false;
    }

    int width = config_.width, height = config_.height;
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        height = static_cast<int>(kDesignHeight);
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
            height = std::min(height, static_cast<int>(static_cast<float>(usable.h) * kScreenShare));
        width = static_cast<int>(std::lround(static_cast<float>(height) * kDesignWidth / kDesignHeight));
    }
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        logError("desktop: no window (%s)", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 160, 284);

    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        refreshInterval_ = 1.0 / mode.refresh_rate;

    using Drawing = SdlConfig::Drawing;
    const Uint32 flags = config_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    std::string processor;
    bool software = config_.drawing == Drawing::Processor;
    if (!software) {
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | flags);
        // Presenting through it would cost the processor a whole window every time.
        if (sdl_ && config_.drawing == Drawing::Auto && drawsWithProcessor(sdl_, processor)) {
            SDL_DestroyRenderer(sdl_);
            sdl_ = nullptr;
            if (processor == "software" || !openWindowSurface() || !openReadBack()) software = true;
        }
    }
    if (software && openWindowSurface()) {
        showing_ = Showing::Memory;
    } else if (!sdl_) {
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | flags);
        if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | flags);
        if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, 0);
        if (!sdl_) {
            logError("desktop: no renderer for the window (%s)", SDL_GetError());
            return false;
        }
    }
    SDL_RendererInfo info{};
    if (sdl_) {
        SDL_GetRendererInfo(sdl_, &info);
        vsync_ = showing_ == Showing::Present && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        renderer_ = std::make_unique<SdlRenderer>(sdl_);
    }
    const Size pixels = pixelSize();
    if (showing_ != Showing::Present && !fitCanvas(static_cast<int>(pixels.width), static_cast<int>(pixels.height)))
        return false;
    updateFrameSize();
    std::string drawing = showing_ == Showing::Memory ? "software renderer in memory"
                                                      : std::string("renderer ") + (info.name ? info.name : "?");
    if (showing_ != Showing::Present) drawing += ", changed parts shown";
    if (!processor.empty()) drawing += " (its OpenGL is " + processor + ")";
    logInfo("desktop: window %d x %d points, %d x %d pixels, %s%s", width, height, static_cast<int>(pixels.width),
            static_cast<int>(pixels.height), drawing.c_str(), vsync_ ? ", vertical sync" : "");

    // SDL starts with text input on; the game asks for the keyboard through its text fields.
    SDL_StopTextInput();

    auto audio = std::make_unique<SdlAudioBackend>();
    audio->open();
    AudioEngine::getInstance().setBackend(std::move(audio));

    previousPresenter_ = setMessageBoxPresenter([this](const MessageBoxText& box) { pendingBoxes_.push_back(box); });
    presenterInstalled_ = true;
    return true;
}

void SdlBackend::showPendingMessageBoxes() {
    std::vector<MessageBoxText> boxes;
    boxes.swap(pendingBoxes_);
    for (const MessageBoxText& box : boxes) {
        logInfo("message box: [%s] %s", box.title.c_str(), box.text.c_str());
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, box.title.c_str(), box.text.c_str(), window_) != 0)
            logWarning("desktop: the message box could not be shown (%s)", SDL_GetError());
    }
}

std::optional<bool> SdlBackend::askYesNo(const std::string& title, const std::string& text, std::string& error) {
    // Asked in the window itself: the desktop's own dialogs (SDL's X11 one forks the process,
    // which can hang a program with threads) are not safe here. The game stands still meanwhile.
    if (!window_ || !renderer_) {
        error = "no window";
        return std::nullopt;
    }
    logInfo("desktop: %s (Yes: Return or Y, No: Escape or N)", text.c_str());
    if (pointer_ != Pointer::None) {
        touchCancel(0, lastPoint_);
        pointer_ = Pointer::None;
    }
    const bool typing = SDL_IsTextInputActive() == SDL_TRUE;
    SDL_StopTextInput();
    std::optional<bool> answer;
    while (!answer) {
        const QuestionLayout layout = questionLayout();
        drawQuestion(layout, title, text);
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, kIdleWaitMs)) continue;
        switch (event.type) {
            case SDL_QUIT:
                // Closing the window asks nothing: the game leaves (and saves) as it always does.
                quit_ = true;
                answer = false;
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_F12) requestScreenshot();  // of the question itself
                if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER ||
                    event.key.keysym.sym == SDLK_y)
                    answer = true;
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK ||
                    event.key.keysym.sym == SDLK_n)
                    answer = false;
                // The game hears the back key on its release: the release of the key that answered
                // is the question's, not a new back key.
                if (answer) swallowRelease_ = event.key.keysym.sym;
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    const Vec2 p = fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                    if (layout.yes.containsPoint(p)) answer = true;
                    if (layout.no.containsPoint(p)) answer = false;
                }
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateFrameSize();
                break;
            default:
                break;
        }
    }
    if (typing) SDL_StartTextInput();
    redraw_ = true;  // the canvas still holds the game, but the window shows the question
    return answer;
}

SdlBackend::QuestionLayout SdlBackend::questionLayout() const {
    const FrameMapping mapping = client().frameMapping();
    const float w = mapping.win.width, h = mapping.win.height;
    QuestionLayout layout;
    const float panelW = std::min(520.0f, w * 0.9f), panelH = 300.0f;
    layout.panel = Rect(w / 2 - panelW / 2, h / 2 - panelH / 2, panelW, panelH);
    const float buttonW = panelW * 0.38f, buttonH = 90.0f, gap = panelW * 0.08f;
    const float y = layout.panel.minY() + 30.0f;
    layout.no = Rect(w / 2 - gap / 2 - buttonW, y, buttonW, buttonH);
    layout.yes = Rect(w / 2 + gap / 2, y, buttonW, buttonH);
    return layout;
}

void SdlBackend::drawQuestion(const QuestionLayout& layout, const std::string& title, const std::string& text) {
    const FrameMapping mapping = client().frameMapping();
    const Size pixels = pixelSize();
    if (showing_ != Showing::Present && !fitCanvas(static_cast<int>(pixels.width), static_cast<int>(pixels.height)))
        return;
    if (showing_ == Showing::ReadBack) SDL_SetRenderTarget(sdl_, canvas_);
    const AffineTransform world;
    renderer_->beginFrame(Viewport::from(mapping));
    client().drawScreen(*renderer_);
    renderer_->drawColorQuad(
        ColorQuad::solid(Rect(0, 0, mapping.win.width, mapping.win.height), world, {0, 0, 0, 140}));
    renderer_->drawColorQuad(ColorQuad::solid(layout.panel, world, {255, 248, 236, 255}));
    renderer_->drawColorQuad(ColorQuad::solid(layout.no, world, {214, 96, 96, 255}));
    renderer_->drawColorQuad(ColorQuad::solid(layout.yes, world, {110, 180, 70, 255}));
    const auto line = [&](const std::string& words, float centreX, float top, float size, Color4B colour) {
        TextRenderInfo info;
        info.text = words;
        info.fontSize = size;
        info.color = colour;
        info.hAlign = TextHAlignment::Center;
        info.lineHeight = size * 1.2f;
        info.lines.push_back({words, centreX, top, 0.0f});
        TextRasterizer::shared().draw(*renderer_, info, world);
    };
    const float cx = layout.panel.midX();
    line(title, cx, layout.panel.maxY() - 24.0f, 34.0f, {150, 90, 110, 255});
    line(text, cx, layout.panel.maxY() - 84.0f, 48.0f, {70, 50, 60, 255});
    line("No", layout.no.midX(), layout.no.maxY() - 18.0f, 44.0f, {255, 255, 255, 255});
    line("Yes", layout.yes.midX(), layout.yes.maxY() - 18.0f, 44.0f, {255, 255, 255, 255});
    renderer_->endFrame();
    if (shotRequested_) {
        shotRequested_ = false;
        takeScreenshot();
    }
    present({});
}

Size SdlBackend::pixelSize() const {
    int w = 0, h = 0;
    if (showing_ == Showing::Present && sdl_ && SDL_GetRendererOutputSize(sdl_, &w, &h) == 0)
        return {static_cast<float>(w), static_cast<float>(h)};
    if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlBackend::openWindowSurface() {
    // The window system's own picture of the window: SDL would otherwise show a window's surface
    // through an OpenGL texture where it can, a whole window per update.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window_)) return true;
    logInfo("desktop: the window has no picture to show a part of (%s)", SDL_GetError());
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return false;
}

bool SdlBackend::openReadBack() {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    hidden_ = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, std::max(w, 1), std::max(h, 1),
                               SDL_WINDOW_HIDDEN);
    sdl_ = hidden_ ? SDL_CreateRenderer(hidden_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (sdl_ && SDL_RenderTargetSupported(sdl_)) {
        showing_ = Showing::ReadBack;
        return true;
    }
    logInfo("desktop: no hidden window to draw with OpenGL in (%s)", SDL_GetError());
    if (sdl_) SDL_DestroyRenderer(sdl_);
    sdl_ = nullptr;
    if (hidden_) SDL_DestroyWindow(hidden_);
    hidden_ = nullptr;
    return false;
}

bool SdlBackend::fitCanvas(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (memory_ && memory_->w == width && memory_->h == height && (memorySdl_ || canvas_)) return true;
    if (memorySdl_) {
        // Made anew at the new size; the pictures are uploaded again as they are drawn.
        renderer_.reset();
        SDL_DestroyRenderer(memorySdl_);
        memorySdl_ = nullptr;
    }
    if (memory_) SDL_FreeSurface(memory_);
    memory_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    redraw_ = true;
    if (!memory_) {
        logError("desktop: no picture of %d x %d pixels (%s)", width, height, SDL_GetError());
        return false;
    }
    SDL_SetSurfaceBlendMode(memory_, SDL_BLENDMODE_NONE);
    if (showing_ == Showing::ReadBack) {
        // The renderer's own window follows, so that its output is the canvas's size.
        SDL_SetWindowSize(hidden_, width, height);
        if (canvas_) SDL_DestroyTexture(canvas_);
        canvas_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        canvasWidth_ = width;
        canvasHeight_ = height;
        if (!canvas_) {
            logError("desktop: no canvas of %d x %d pixels (%s)", width, height, SDL_GetError());
            return false;
        }
        return true;
    }
    memorySdl_ = SDL_CreateSoftwareRenderer(memory_);
    if (!memorySdl_) {
        logError("desktop: no software renderer for %d x %d pixels (%s)", width, height, SDL_GetError());
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(memorySdl_);
    renderer_->setSoftwareSurface(memory_);
    return true;
}

void SdlBackend::present(const std::vector<SDL_Rect>& parts) {
    if (showing_ == Showing::Present) {
        SDL_RenderPresent(sdl_);
        const Size pixels = pixelSize();
        shownPixels_ = static_cast<std::int64_t>(pixels.width) * static_cast<std::int64_t>(pixels.height);
        return;
    }
    const std::vector<SDL_Rect> whole{SDL_Rect{0, 0, memory_->w, memory_->h}};
    const std::vector<SDL_Rect>& shown = parts.empty() ? whole : parts;
    if (showing_ == Showing::Memory) {
        SDL_RenderFlush(memorySdl_);
    } else {
        for (const SDL_Rect& part : shown) {
            SDL_Rect inside{};
            if (!SDL_IntersectRect(&part, &whole[0], &inside)) continue;
            auto* first = static_cast<std::uint8_t*>(memory_->pixels) +
                          static_cast<std::ptrdiff_t>(inside.y) * memory_->pitch + inside.x * 4;
            if (SDL_RenderReadPixels(sdl_, &inside, SDL_PIXELFORMAT_ARGB8888, first, memory_->pitch) != 0)
                logWarning("desktop: the picture could not be read back (%s)", SDL_GetError());
        }
    }
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window) {
        logWarning("desktop: the window's picture is gone (%s)", SDL_GetError());
        return;
    }
    std::vector<SDL_Rect> updated;
    std::int64_t area = 0;
    for (const SDL_Rect& part : shown) {
        SDL_Rect from = part, to = part;
        if (SDL_BlitSurface(memory_, &from, window, &to) != 0 || to.w <= 0 || to.h <= 0) continue;
        updated.push_back(to);
        area += std::int64_t{to.w} * to.h;
    }
    if (!updated.empty() &&
        SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size())) != 0)
        logWarning("desktop: the window's picture was not updated (%s)", SDL_GetError());
    shownPixels_ = area;
}

void SdlBackend::updateFrameSize() { client().frameSizeChanged(pixelSize()); }

bool SdlBackend::launch(Application& application) {
    application_ = &application;
    client_ = &application;
    if (window_) application.frameSizeChanged(pixelSize());
    return application.applicationDidFinishLaunching();
}

double SdlBackend::interval() const {
    const double seconds = client().frameInterval();
    return seconds > 0.0 && std::isfinite(seconds) ? seconds : kFallbackInterval;
}

// --- input ----------------------------------------------------------------------------------------

Vec2 SdlBackend::fromWindow(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Size pixels = pixelSize();
    const float sx = ww > 0 ? pixels.width / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? pixels.height / static_cast<float>(wh) : 1.0f;
    return client().designPointFromFrame({x * sx, y * sy});
}

void SdlBackend::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

void SdlBackend::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (!background_) enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (background_) enterForeground();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    updateFrameSize();
                    redraw_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    redraw_ = true;  // the window system lost what the window showed
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    if (!background_) enterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (minimised_) {
                        minimised_ = false;
                        if (background_) enterForeground();
                    }
                    updateFrameSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A touch that the window will not see end is cancelled, not left hanging.
                    if (pointer_ != Pointer::None) {
                        touchCancel(0, lastPoint_);
                        pointer_ = Pointer::None;
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (pointer_ != Pointer::None) break;
            pointer_ = Pointer::Mouse;
            lastPoint_ = fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            touchDown(0, lastPoint_);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || pointer_ != Pointer::Mouse) break;
            lastPoint_ = fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            touchMove(0, lastPoint_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (pointer_ != Pointer::Mouse) break;
            pointer_ = Pointer::None;
            lastPoint_ = fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            touchUp(0, lastPoint_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            const Vec2 p =
                fromWindow(event.tfinger.x * static_cast<float>(ww), event.tfinger.y * static_cast<float>(wh));
            if (event.type == SDL_FINGERDOWN) {
                if (pointer_ != Pointer::None) break;  // one finger: the others are ignored
                pointer_ = Pointer::Finger;
                finger_ = event.tfinger.fingerId;
                lastPoint_ = p;
                touchDown(0, p);
            } else if (pointer_ == Pointer::Finger && event.tfinger.fingerId == finger_) {
                lastPoint_ = p;
                if (event.type == SDL_FINGERMOTION) {
                    touchMove(0, p);
                } else {
                    pointer_ = Pointer::None;
                    touchUp(0, p);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
            handleKey(event.key, true);
            break;
        case SDL_KEYUP:
            handleKey(event.key, false);
            break;
        case SDL_TEXTINPUT: {
            // One character at a time, as a phone's keyboard sends them, so that the text field can
            // filter and count each.
            for (std::string_view character : utf8::characters(event.text.text)) input_.typeText(character);
            break;
        }
        default:
            break;
    }
}

void SdlBackend::handleKey(const SDL_KeyboardEvent& key, bool down) {
    if (swallowRelease_ != SDLK_UNKNOWN) {
        const bool answered = key.keysym.sym == swallowRelease_;
        if (!down || !answered) swallowRelease_ = SDLK_UNKNOWN;
        if (!down && answered) return;
    }
    if (key.keysym.sym == SDLK_F12) {
        if (down && !key.repeat) requestScreenshot();
        return;
    }
    const KeyCode code = keyCodeFor(key.keysym.sym);
    // While a text field has the keyboard, or stands by for it, delete and enter edit the text
    // (delete repeats).
    if (SDL_IsTextInputActive() && client().wantsText()) {
        if (code == KeyCode::Backspace) {
            if (down) input_.typeDelete();
            return;
        }
        if (code == KeyCode::Enter) {
            if (down && !key.repeat) input_.typeText("\n");
            return;
        }
    }
    if (code == KeyCode::None || key.repeat) return;
    if (down) {
        keyPress(code);
    } else {
        keyRelease(code);
    }
}

void SdlBackend::syncTextInput() {
    // The on-screen keyboard of a phone is SDL's text input here: on while a field is attached or
    // stands by for typing.
    const bool wanted = client().wantsText();
    if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// --- frames ---------------------------------------------------------------------------------------

void SdlBackend::step(double dt, bool draw) {
    input_.deliver(client());
    BackendClient& app = client();
    if (draw && renderer_) {
        // The frame is taken down first, then only the part of the picture that changed is drawn
        // again, into a canvas that keeps the rest (at idle a room's animations are small); a frame
        // that changes nothing is not drawn at all.
        std::swap(shown_, recorder_);
        recorder_->reset();
        app.runFrame(static_cast<float>(dt), recorder_.get());
        drawChanges(app);
    } else {
        app.runFrame(static_cast<float>(dt), nullptr);
    }
    ++frames_;
    syncTextInput();
}

void SdlBackend::drawChanges(BackendClient& app) {
    const Size pixels = pixelSize();
    const int w = static_cast<int>(pixels.width), h = static_cast<int>(pixels.height);
    if (showing_ != Showing::Present) {
        if (!fitCanvas(w, h)) return;
    } else if (!canvas_ || canvasWidth_ != w || canvasHeight_ != h) {
        if (canvas_) SDL_DestroyTexture(canvas_);
        canvas_ = SDL_RenderTargetSupported(sdl_)
                      ? SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                      : nullptr;
        canvasWidth_ = w;
        canvasHeight_ = h;
        redraw_ = true;
    }
    const FrameMapping mapping = app.frameMapping();
    const bool kept = canvas_ || memorySdl_;  // a picture that keeps what is not drawn again
    const bool whole = redraw_ || !kept || recorder_->layered() || shown_->layered();
    const std::vector<Rect> changed =
        whole ? std::vector<Rect>{} : FrameRecorder::difference(shown_->entries(), recorder_->entries());
    if (!whole && changed.empty() && !shotRequested_) return;
    if (canvas_) SDL_SetRenderTarget(sdl_, canvas_);
    std::vector<SDL_Rect> parts;
    if (whole) {
        renderer_->beginFrame(Viewport::from(mapping));
        app.drawScreen(*renderer_);
        renderer_->endFrame();
    }
    // Each changed part on its own: the scene is visited once per part, but only its pixels are
    // filled (the renderer's clip is the part in whole pixels), and only they are shown.
    for (const Rect& part : changed) {
        renderer_->beginPartialFrame(Viewport::from(mapping), part);
        SDL_Rect drawn{};
        SDL_RenderGetClipRect(renderer_->sdlRenderer(), &drawn);
        if (drawn.w > 0 && drawn.h > 0) parts.push_back(drawn);
        app.drawScreen(*renderer_);
        renderer_->endFrame();
    }
    if (whole) parts.clear();
    if (canvas_ && showing_ == Showing::Present) {
        SDL_SetRenderTarget(sdl_, nullptr);
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(sdl_, canvas_, nullptr, nullptr);
    }
    if (shotRequested_) {
        shotRequested_ = false;
        takeScreenshot();
    }
    if (!whole && parts.empty()) {
        // Only the screenshot: the window already shows this picture.
        redraw_ = false;
        return;
    }
    present(parts);
    redraw_ = false;
    ++drawn_;
}

void SdlBackend::runFrame() { step(interval(), true); }

void SdlBackend::takeScreenshot() {
    const Size pixels = pixelSize();
    const int w = static_cast<int>(pixels.width), h = static_cast<int>(pixels.height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        logWarning("desktop: no screenshot (%s)", SDL_GetError());
        return;
    }
    std::string error;
    if (SDL_RenderReadPixels(renderer_->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                             surface->pitch) != 0) {
        logWarning("desktop: no screenshot (%s)", SDL_GetError());
    } else if (std::optional<std::filesystem::path> saved = shots_.save(surface, error)) {
        logInfo("screenshot saved to %s", saved->c_str());
    } else {
        logWarning("desktop: screenshot not saved in %s (%s)", shots_.folder().c_str(), error.c_str());
    }
    SDL_FreeSurface(surface);
}

int SdlBackend::run() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // With vertical sync the present waits for the screen; without it a pass waits for the screen's
    // next refresh and runs the frames owed by then.
    FramePacer pacer(interval(), vsync_ ? 0.0 : refreshInterval_);
    while (!quit_) {
        pollEvents();
        if (idle_) idle_();
        if (quit_) break;
        if (!pendingBoxes_.empty()) {
            showPendingMessageBoxes();
            // The time a dialog was open is not owed to the game.
            last = SDL_GetPerformanceCounter();
            pacer.forget();
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / frequency;
        last = now;
        if (background_ || !client().wantsFrames()) {
            pacer.forget();
            SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
            continue;
        }
        const double dt = interval();
        if (dt != pacer.interval()) pacer.setIntervals(dt, vsync_ ? 0.0 : refreshInterval_);
        const int frames = pacer.advance(elapsed);
        if (frames == 0) {
            // Not yet time for a pass: sleep for the rest of it (whole milliseconds, rounded down).
            const auto ms = static_cast<Uint32>(pacer.untilNextPass() * 1000.0);
            if (ms > 0) SDL_Delay(ms);
            continue;
        }
        // A quit asked for during a catch-up ends it: no frame runs after the one that asked.
        for (int i = 0; i < frames && !quit_; ++i) step(dt, i == frames - 1);
    }
    // Closing the window is leaving the game: the background sequence saves what it must.
    if (!background_ && application_) enterBackground();
    return 0;
}

// --- life cycle -----------------------------------------------------------------------------------

void SdlBackend::enterBackground() {
    if (background_) return;
    background_ = true;
    if (pointer_ != Pointer::None) {
        touchCancel(0, lastPoint_);
        pointer_ = Pointer::None;
    }
    if (application_) application_->applicationDidEnterBackground();
}

void SdlBackend::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (application_) application_->applicationWillEnterForeground();
}

}  // namespace qe::sdl
