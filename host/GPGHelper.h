#pragma once

// Leaderboards through the host's game services, one leaderboard per mini-game.

#include <array>
#include <string_view>

class GPGHelper {
public:
    static GPGHelper* getInstance();

    // The launch sequence's hook: the host signs in by itself. Like the other launch hooks it makes
    // sure callbacks from other threads reach the engine's thread.
    static void doSignIn();
    static bool isSignIn();
    // Not signed in: a message box "User not signed in." titled "Quillo" instead.
    static void showLeaderboard(std::string_view leaderboardId);
    // Skipped when not signed in.
    static void reportScore(std::string_view leaderboardId, int score);

    // The leaderboard of a mini-game by its game index (1 Flappy chicken, 2 Shooter, 3 Stick Hero,
    // 4 Ninja Jump, 5 Swing chicken, 6 Jump Up); empty (and one log line) for any other index.
    static std::string_view getLeaderboardId(int gameIndex);
    // The game index of a leaderboard id; 0 when it is none of the game's.
    static int getGameIndexOfLeaderboard(std::string_view leaderboardId);

    static constexpr int kGameCount = 6;
    // Leaderboard ids as registered with the game services, by game index - 1.
    static constexpr std::array<std::string_view, kGameCount> kLeaderboardIds{
        "CgkIquillo_flappy_chicken",  // 1
        "CgkIquillo_shooter",         // 2
        "CgkIquillo_stick_hero",      // 3
        "CgkIquillo_ninja_jump",      // 4
        "CgkIquillo_swing_chicken",   // 5
        "CgkIquillo_jump_up",         // 6
    };

private:
    GPGHelper() = default;
};
