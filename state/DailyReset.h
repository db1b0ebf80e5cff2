#pragma once

// The daily reset of missions and events. The application object runs both after the first-run
// defaults and again at the first launch of each new day.

class DailyReset {
public:
    // Draws the day's three missions: "kDailyState" = 1, "kDailyNumClaim" = 1, and three different
    // games (1 to 6) into "kDailyNum1" to "kDailyNum3", from the engine's shared generator.
    static void setDailyValue();
    // Resets the daily events: "kEventShare" = the sharing channel of the day (1 Facebook,
    // 2 Twitter, 3 mail); events 1, 3 and 4 unclaimed, 1 and 4 not ready, 3 (the login reward)
    // ready. Event 2, the one-time welcome gift, is left as it is.
    static void setEventValue();
};
