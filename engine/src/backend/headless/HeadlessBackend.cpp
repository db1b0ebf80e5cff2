#include "engine/backend/headless/HeadlessBackend.h"

#include <cmath>
#include <utility>

#include "engine/app/Application.h"
#include "engine/asset/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace qe {
namespace {

// Time carried over between runs is compared with the frame interval with this much slack, so that
// the float rounding of a sum of waits never loses a frame (a nanosecond is far below any frame).
constexpr double kFrameSlack = 1e-9;
constexpr double kFallbackInterval = 1.0 / 60.0;

}  // namespace

HeadlessBackend::HeadlessBackend(const HeadlessConfig& config)
    : clock_(std::make_shared<VirtualClock>(config.startTime)), frameSize_(config.frameSize) {
    previousClock_ = Clock::install(clock_);
    AudioEngine::getInstance().setBackend(std::make_unique<RecordingAudioBackend>());
    client().frameSizeChanged(frameSize_);
    previousPresenter_ = setMessageBoxPresenter([this](const MessageBoxText& box) {
        logInfo("message box: [%s] %s", box.title.c_str(), box.text.c_str());
        messageBoxes_.push_back(box);
    });
}

HeadlessBackend::~HeadlessBackend() {
    setMessageBoxPresenter(std::move(previousPresenter_));
    // Only if nobody installed another clock on top of ours meanwhile.
    if (&Clock::shared() == clock_.get()) Clock::install(previousClock_);
}

bool HeadlessBackend::launch(Application& application) {
    application_ = &application;
    client_ = &application;
    application.frameSizeChanged(frameSize_);
    return application.applicationDidFinishLaunching();
}

double HeadlessBackend::interval() const {
    const double seconds = client().frameInterval();
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            logWarning("headless: animation interval %g is not a duration; using 1/60 s", seconds);
        }
        return kFallbackInterval;
    }
    return seconds;
}

void HeadlessBackend::runFrame() {
    double dt = interval();
    // The frame's update covers the interval that has just passed, so the clock is moved first.
    clock_->advance(dt);
    input_.deliver(client());
    // A headless run must replay the same way every time, so a picture asked for asynchronously is
    // treated as decoded by the next frame however long the worker really takes. Completions are
    // still handed over one per frame, in request order.
    TextureCache::getInstance().waitForDecodes();
    client().runFrame(static_cast<float>(dt), renderer_);
    ++frames_;
}

std::uint64_t HeadlessBackend::runFor(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) {
        logWarning("headless: cannot run for %g seconds", seconds);
        return 0;
    }
    pending_ += seconds;
    std::uint64_t ran = 0;
    // The interval is read again every frame: the game may change it.
    for (double dt = interval(); pending_ + kFrameSlack >= dt; dt = interval()) {
        pending_ -= dt;
        if (background_ || !client().wantsFrames()) {
            clock_->advance(dt);
            continue;
        }
        runFrame();
        ++ran;
    }
    if (pending_ < 0.0) pending_ = 0.0;
    return ran;
}

void HeadlessBackend::jump(double seconds) {
    if (!std::isfinite(seconds)) {
        logWarning("headless: cannot move the clock by %g seconds", seconds);
        return;
    }
    clock_->advance(seconds);
}

void HeadlessBackend::enterBackground() {
    if (background_) {
        logWarning("headless: already in the background");
        return;
    }
    background_ = true;
    if (application_) application_->applicationDidEnterBackground();
}

void HeadlessBackend::enterForeground() {
    if (!background_) {
        logWarning("headless: already in the foreground");
        return;
    }
    background_ = false;
    if (application_) application_->applicationWillEnterForeground();
}

std::vector<MessageBoxText> HeadlessBackend::takeMessageBoxes() { return std::exchange(messageBoxes_, {}); }

RecordingAudioBackend* HeadlessBackend::audio() const { return AudioEngine::getInstance().recorder(); }

}  // namespace qe
