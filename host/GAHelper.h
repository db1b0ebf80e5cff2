#pragma once

// Analytics: screen names and game starts, reported to the host's "trackEvent" as three texts.

#include <string_view>

class GAHelper {
public:
    static GAHelper* getInstance();

    // Usually the screen name first, then two details (often empty).
    static void report(std::string_view category, std::string_view action, std::string_view label);

private:
    GAHelper() = default;
};
