#pragma once

// Local notifications, shown by the host at a local date and time.

#include <string_view>

class UtilityLocalNotification {
public:
    // `year` is the full year (2026), `month` 0 to 11, `day` 1 to 31, all local time;
    // `repeatMs` the repeat interval in milliseconds (0: shown once). A notification with the id of
    // a pending one takes its place.
    static void pushLocalNotification(std::string_view text, int year, int month, int day, int hour, int minute,
                                      int second, int repeatMs, int id);
    static void unPushLocalNotification(int id);
};
