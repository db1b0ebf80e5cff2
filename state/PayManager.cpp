#include "state/PayManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "state/DataManager.h"
#include "state/GameKeys.h"

PayManager* PayManager::getInstance() {
    static PayManager* instance = new PayManager;
    return instance;
}

int PayManager::getXu() { return std::max(0, DataManager::getInstance()->getIntergerWithKey(keys::kSoXu)); }

void PayManager::congXu(int n) {
    // In 64 bits, so that the sum itself cannot overflow before it is held to the int range.
    std::int64_t balance = std::int64_t{getXu()} + n;
    balance = std::clamp<std::int64_t>(balance, 0, INT_MAX);
    DataManager::getInstance()->setIntergerWithKey(keys::kSoXu, static_cast<int>(balance));
}
