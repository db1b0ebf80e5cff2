#pragma once

// Reminder notifications. Going to the background schedules one reminder per need, timed for when
// that need will have run out, and a daily "I miss you" at 15:00; coming back cancels the need
// reminders (1 to 6) and leaves the daily one (7).

#include <string_view>

class PushLocalHelper {
public:
    static PushLocalHelper* getInstance();

    void startPush();
    void cancelPush();

    // The reminders' ids.
    static constexpr int kIdAwake = 1;   // rest, pet asleep: it has slept enough
    static constexpr int kIdSleepy = 2;  // rest, pet awake
    static constexpr int kIdHungry = 3;
    static constexpr int kIdToilet = 4;
    static constexpr int kIdSad = 5;
    static constexpr int kIdDirty = 6;
    static constexpr int kIdDaily = 7;

    // The text of reminder `id` (1 to 7) in Vietnamese or English.
    static std::string_view text(int id, bool vietnamese);

private:
    PushLocalHelper() = default;
};
