#pragma once

// Number formatting for the labels, the screen sizes, and the run-time flags through which scenes
// and dialogs tell each other where the player is. The flags live for one process only; they are
// not saved.

#include <string>

#include "engine/core/Types.h"

class KyLib {
public:
    static KyLib* getInstance();

    // The visible screen area in design points.
    static qe::Size getSizeScreen();
    // The device's drawing surface in pixels.
    static qe::Size getDeviceScreen();

    // n padded with zeros to three digits: 7 is "007", 42 is "042", 123 is "123".
    static std::string gatSo0(int n);
    // Commas between groups of three digits, except that 1000 and 1000000 stay "1000" and
    // "1000,000" (the thresholds are "up to 1000" and "up to 1000000"): 1001 is "1,001".
    static std::string formatNumber(int n);
    // The rooms' short coin text: below 10000 as formatNumber, then thousands with "K" (15999 is
    // "15K"), and above 1000K the thousands formatted with commas ("2,500K").
    static std::string formatCoinForRoom(int n);

    // Daily missions: raises "kDailyState" by one step when `score` reaches the goal of the mission
    // in progress (5, 10, 20). The mini-games call it only for the game of that mission.
    static void checkAndSaveDaily(int score);

    // Puts every flag back to its value at launch.
    static void resetRunTimeFlags();

    // The home room the player is in or came from: 1 living room, 2 kitchen, 3 bathroom, 4 bedroom.
    static int roomID;

    // The custom events a home room listens to, each under its own room's number.
    enum class RoomEvent {
        AniListen,     // "R%d.start_AniListen": the host heard the player's voice
        TalkingAgain,  // "R%d.start_TalkingAgain": the dialog over the room has closed
        RefreshRoom,   // "R%d.refreshRoom": back from the background, the room reloads itself
    };
    // The name of `event` for room `room` ("R2.start_AniListen").
    static std::string roomEventName(RoomEvent event, int room);
    // Which kind of screen is in front: 1 a home room, 10 the store or a mini-game, 5 the store
    // opened from the level-up dialog.
    static int numCall_Clothes_ID;
    // No room refresh on the next return from the background (a dialog has handed the screen to
    // the host for sharing or a video).
    static bool isCancelRefreshRoom;
    // Low needs get the 50-point reminder delay instead of a short random one.
    static bool isCancelPush;
    // What the wardrobe shows when opened from the level-up dialog: tens digit the page (1 shirts,
    // 2 shoes, 3 glasses), units digit for its paging.
    static int numLevelCallID;
    // Game number (1 to 6), score and coins of the last finished mini-game.
    static int id_GameMini;
    static int score_GameMini;
    static int coin_GameMini;

private:
    KyLib() = default;
};
