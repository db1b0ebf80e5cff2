#pragma once

// The application object: the launch sequence, the daily reset, and what happens when the game
// goes to the background and comes back. It keeps no state of its own; everything it decides is
// read from the settings store or from KyLib's run-time flags.

#include "engine/app/Application.h"

class AppDelegate : public qe::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Launch steps, public so that tests can run them on their own.
    static void registerCSBReaders();
    // Clears the bath marker, and on the first launch of an installation writes the first-run
    // defaults (with the welcome gift) and draws the missions and events. Returns true when it was
    // the first launch.
    static bool setFirstSetting();
    // Draws new missions and events when the day of the month differs from the last reset's.
    static void setValueEveryDay();
    static void setDailyValue();
    static void setEventValue();
    static void preloadResources();

    // The design resolution every screen is laid out for.
    static constexpr float kDesignWidth = 640.0f;
    static constexpr float kDesignHeight = 1136.0f;
    static constexpr double kFrameInterval = 1.0 / 120.0;
};
