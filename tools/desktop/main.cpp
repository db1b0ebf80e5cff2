// quillo: the desktop game. A portrait window in which the player names the pet and looks after
// it, on the SDL backend of the engine. See DesktopOptions.h for the command line.
//
// Exit status: 0 when the window was closed (or the game asked to quit), 1 when no window could be
// opened or the game refused to start, 2 for bad options.

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>

#include "engine/app/ApplicationFactory.h"
#include "engine/asset/AssetRoot.h"
#include "engine/asset/FileUtils.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "engine/store/DataDirectoryLock.h"
#include "engine/store/SettingsStore.h"
#include "host/HostBridge.h"
#include "tools/desktop/DesktopGameHost.h"
#include "tools/desktop/DesktopNotifier.h"
#include "tools/desktop/DesktopOptions.h"

namespace fs = std::filesystem;
using namespace quillo::desktop;

namespace {

constexpr int kExitNoWindow = 1;
constexpr int kExitUsage = 2;
// Another game runs on the data directory, or its saved game cannot be read.
constexpr int kExitDataDirectory = 3;

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<DesktopOptions> parsed = parseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::cerr << "quillo: " << error << "\n" << desktopUsage();
        return kExitUsage;
    }
    const DesktopOptions options = *parsed;
    if (options.help) {
        std::cout << desktopUsage();
        return 0;
    }
    {
        // A data directory that cannot be written would lose the saved game: refuse it up front.
        std::error_code ec;
        fs::create_directories(options.dataDir, ec);
        if (!fs::is_directory(options.dataDir, ec) || ::access(options.dataDir.c_str(), W_OK | X_OK) != 0) {
            std::cerr << "quillo: cannot write into the data directory " << options.dataDir.string() << "\n";
            return kExitUsage;
        }
    }

    // One game on a directory at a time, from before the store is opened to the end.
    qe::DataDirectoryLock lock(options.dataDir);
    if (!lock.held()) {
        std::cerr << "quillo: " << lock.error() << "\n";
        return kExitDataDirectory;
    }
    qe::SettingsStore::openShared(options.dataDir);
    if (!qe::SettingsStore::shared().readable()) {
        std::cerr << "quillo: the saved game in " << options.dataDir.string() << " cannot be read ("
                  << qe::SettingsStore::shared().unreadableReason() << "); nothing was changed\n";
        qe::SettingsStore::closeShared();
        return kExitDataDirectory;
    }
    qe::FileUtils& files = qe::FileUtils::getInstance();
    files.setWritablePath(options.dataDir);
    // $QUILLO_ASSETS, else the assets built beside the program.
    files.setResourceRoot(qe::defaultAssetRoot());
    // A person plays: every run differs.
    std::random_device entropy;
    qe::Random::shared().seed((std::uint64_t{entropy()} << 32) ^ entropy());

    // Where the OpenGL is Mesa's software one, it starts a drawing thread for every core and wakes
    // them all for each part of the picture drawn; the game's parts are small (at idle a few
    // thousand pixels a frame), so two threads draw them at less cost. A value the player set stays.
    setenv("LP_NUM_THREADS", "2", 0);

    int status = 0;
    {
        qe::sdl::SdlConfig config;
        config.width = options.width;
        config.height = options.height;
        config.vsync = options.vsync;
        using Drawing = qe::sdl::SdlConfig::Drawing;
        switch (options.renderer) {
            case DesktopOptions::Renderer::Auto:
                config.drawing = Drawing::Auto;
                break;
            case DesktopOptions::Renderer::Software:
                config.drawing = Drawing::Processor;
                break;
            case DesktopOptions::Renderer::Window:
                config.drawing = Drawing::Accelerated;
                break;
        }
        qe::sdl::SdlBackend backend(config);
        if (!backend.open()) return kExitNoWindow;
        backend.setScreenshotFolder(options.screenshots);

        DesktopNotifier notifier;
        auto host = std::make_shared<DesktopGameHost>(
            [](std::string_view text) { return SDL_SetClipboardText(std::string(text).c_str()) == 0; },
            [&notifier](std::string_view title, std::string_view text) { return notifier.show(title, text); });
        host->setQuitHandler([&backend] { backend.requestQuit(); });
        host->setAsk([&backend](std::string_view title, std::string_view text) {
            std::string why;
            std::optional<bool> answer = backend.askYesNo(std::string(title), std::string(text), why);
            if (!answer) qe::logWarning("desktop: no dialog for \"%s\" (%s)", std::string(text).c_str(), why.c_str());
            return answer;
        });
        HostBridge::install(host);

        // The back key's question is asked between frames; reminders are looked at once a second of
        // wall time, also while the game is minimised.
        std::time_t lastCheck = 0;
        backend.setIdleHook([&host, &lastCheck] {
            const std::time_t now = qe::Clock::shared().now();
            host->answerBackKey(now);
            if (now == lastCheck) return;
            lastCheck = now;
            host->deliverDue(now);
        });

        std::unique_ptr<qe::Application> application = createQuilloApplication();
        if (!backend.launch(*application)) {
            qe::logError("quillo: the game did not start");
            status = kExitNoWindow;
        } else {
            status = backend.run();
        }
        // Scenes, then the game, then the host go while the window and the mixer still exist.
        qe::Director::reset();
        application.reset();
        HostBridge::install(nullptr);
    }
    qe::SettingsStore::closeShared();
    return status;
}
