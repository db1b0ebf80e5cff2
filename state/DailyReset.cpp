/*
 * Rewrites the stored mission and event values for a new day through DataManager's keyed setters.
 * Those flush after each write unless a transaction is open, so a caller that wants a reset to
 * reach the disk in one piece opens one around it.
 */
#include "state/DailyReset.h"

#include <vector>

#include "engine/core/Random.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"

void DailyReset::setDailyValue() {
    DataManager* data = DataManager::getInstance();
    data->setIntergerWithKey(keys::kDailyState, 1);
    data->setIntergerWithKey(keys::kDailyNumClaim, 1);
    // Draw without putting back, keeping the order of the rest, so the three games differ.
    std::vector<int> games = {1, 2, 3, 4, 5, 6};
    qe::Random& random = qe::Random::shared();
    for (int slot = 1; slot <= 3; ++slot) {
        // The upper bound shrinks with the list: 5, 4, then 3. Drawing index 2 twice gives game 3,
        // then game 4.
        int index = random.nextInt(0, static_cast<int>(games.size()) - 1);
        data->setIntergerWithKey(keys::numbered(keys::kDailyNum, slot), games[static_cast<std::size_t>(index)]);
        games.erase(games.begin() + index);
    }
}

void DailyReset::setEventValue() {
    DataManager* data = DataManager::getInstance();
    data->setIntergerWithKey(keys::kEventShare, qe::Random::shared().nextInt(1, 3));
    for (int cell : {1, 3, 4}) data->setBoolWithKey(keys::numbered(keys::kEventCell, cell), false);
    for (int cell : {1, 4}) data->setBoolWithKey(keys::numbered(keys::kEventDone, cell), false);
    data->setBoolWithKey(keys::numbered(keys::kEventDone, 3), true);
}
