/*
 * Builds display text for numbers and room event names, and defines the static flags shared
 * between scenes. The number formatters build on one another: coin text uses the comma grouping,
 * which uses the three-digit padding. Only the daily mission check touches stored data, through
 * DataManager.
 */
#include "state/KyLib.h"

#include <array>
#include <cstdio>

#include "engine/scene/Director.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"

int KyLib::roomID = 1;
int KyLib::numCall_Clothes_ID = 0;
bool KyLib::isCancelRefreshRoom = false;
bool KyLib::isCancelPush = false;
int KyLib::numLevelCallID = 11;
int KyLib::id_GameMini = 0;
int KyLib::score_GameMini = 0;
int KyLib::coin_GameMini = 0;

std::string KyLib::roomEventName(RoomEvent event, int room) {
    // Any event not matched below keeps this stem, so a new enumerator needs its own line.
    const char* stem = "start_AniListen";
    if (event == RoomEvent::TalkingAgain) stem = "start_TalkingAgain";
    if (event == RoomEvent::RefreshRoom) stem = "refreshRoom";
    return "R" + std::to_string(room) + "." + stem;
}

KyLib* KyLib::getInstance() {
    static KyLib* instance = new KyLib;
    return instance;
}

// Repeats the initial values of the definitions above; change both together.
void KyLib::resetRunTimeFlags() {
    roomID = 1;
    numCall_Clothes_ID = 0;
    isCancelRefreshRoom = false;
    isCancelPush = false;
    numLevelCallID = 11;
    id_GameMini = 0;
    score_GameMini = 0;
    coin_GameMini = 0;
}

qe::Size KyLib::getSizeScreen() { return qe::Director::getInstance().getVisibleSize(); }

qe::Size KyLib::getDeviceScreen() { return qe::Director::getInstance().getFrameSize(); }

namespace {

// The display formats are printf formats; building them with snprintf also keeps GCC 12's
// -Wrestrict false alarm on string concatenation out of optimised builds.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

}  // namespace

std::string KyLib::gatSo0(int n) {
    if (n <= 9) return format("00%d", n);
    if (n <= 99) return format("0%d", n);
    return format("%d", n);
}

std::string KyLib::formatNumber(int n) {
    if (n <= 1000) return format("%d", n);
    if (n <= 1000000) return format("%d,%s", n / 1000, gatSo0(n % 1000).c_str());
    // The lower groups are padded so inner zeros survive: 2005040 gives 2, 5 and 40, hence
    // "2,005,040".
    return format("%d,%s,%s", n / 1000000, gatSo0(n % 1000000 / 1000).c_str(), gatSo0(n % 1000).c_str());
}

std::string KyLib::formatCoinForRoom(int n) {
    if (n < 10000) return formatNumber(n);
    int thousands = n / 1000;
    // The division drops the remainder, so 1000999 is still "1000K" and 1001000 becomes "1,001K".
    if (thousands <= 1000) return format("%dK", thousands);
    return format("%sK", formatNumber(thousands).c_str());
}

void KyLib::checkAndSaveDaily(int score) {
    // The score each mission needs, by the state (mission in progress) 1 to 3.
    static constexpr std::array<int, 3> kGoal = {5, 10, 20};
    DataManager* data = DataManager::getInstance();
    int state = data->getIntergerWithKey(keys::kDailyState);
    // Passing the third goal stores 4, which stops here from then on.
    if (state < 1 || state > static_cast<int>(kGoal.size())) return;
    // One step per call: a score of 25 in state 1 moves to 2, not further.
    if (score >= kGoal[static_cast<std::size_t>(state - 1)]) data->setIntergerWithKey(keys::kDailyState, state + 1);
}
