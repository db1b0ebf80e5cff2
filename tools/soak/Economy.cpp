#include "tools/soak/Economy.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <vector>

#include "shop/ShopCatalogue.h"
#include "state/GameKeys.h"

namespace quillo::soak {
namespace {

// Payments of the game other than the mini-games' coins.
constexpr std::array<int, 15> kPayments = {
    50, 500,                                         // events
    20, 50,  100,                                    // daily missions
    50, 60,  70,  80, 90, 100, 200, 500, 1000, 2000  // level bonuses
};
constexpr int kWakeUpPill = 25;

std::optional<int> intOf(const Entries& entries, const std::string& key) {
    for (const auto& [k, stored] : entries) {
        if (k != key) continue;
        const std::optional<std::string> plain = plainValue(k, stored);
        if (!plain) return std::nullopt;
        int value = 0;
        auto [ptr, ec] = std::from_chars(plain->data(), plain->data() + plain->size(), value);
        if (ec != std::errc() || ptr != plain->data() + plain->size()) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

// Every single change of the balance the game may make, signed.
std::vector<long long> singleChanges(int lastGameCoins) {
    std::vector<long long> out;
    for (const shop::FoodDef& f : shop::kFoods) out.push_back(-f.price);
    for (const auto& category : shop::kGarments)
        for (const shop::GarmentDef& g : category) out.push_back(-g.price);
    out.push_back(-kWakeUpPill);
    for (int p : kPayments) out.push_back(p);
    if (lastGameCoins > 0) out.push_back(lastGameCoins);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool explained(long long delta, const std::vector<long long>& singles) {
    for (long long a : singles) {
        if (a == delta) return true;
        // Two charges or two payments in one step; a charge never hides in a larger payment.
        for (long long b : singles)
            if ((a < 0) == (b < 0) && a + b == delta) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> checkEconomy(const Entries& before, const Entries& after, int lastGameCoins) {
    for (int n = 1; n <= shop::kFoodCount; ++n) {
        const std::string key = keys::numbered(keys::kFood, n);
        if (const std::optional<int> count = intOf(after, key); count && *count < 0)
            return "\"" + key + "\" is negative (" + std::to_string(*count) + ")";
    }
    // A level comes only from growth: one at a time, in a step that ate something.
    const std::optional<int> levelWas = intOf(before, keys::kLevelPet);
    const std::optional<int> levelNow = intOf(after, keys::kLevelPet);
    if (levelWas && levelNow && *levelNow > *levelWas) {
        bool ate = false;
        for (int n = 1; n <= shop::kFoodCount && !ate; ++n) {
            const std::string key = keys::numbered(keys::kFood, n);
            const std::optional<int> had = intOf(before, key), has = intOf(after, key);
            ate = had && has && *has < *had;
        }
        if (*levelNow != *levelWas + 1 || !ate)
            return "the level rose from " + std::to_string(*levelWas) + " to " + std::to_string(*levelNow) +
                   (ate ? ", more than one level in a step" : " in a step that ate nothing");
    }
    const std::optional<int> was = intOf(before, keys::kSoXu);
    const std::optional<int> now = intOf(after, keys::kSoXu);
    if (!now || now == was) return std::nullopt;
    const long long delta = static_cast<long long>(*now) - (was ? *was : 0);
    // The wallet stops at INT_MAX instead of wrapping: a payment may arrive short there.
    if (*now == INT_MAX && delta > 0) return std::nullopt;
    if (explained(delta, singleChanges(lastGameCoins))) return std::nullopt;
    return "the coins changed by " + std::to_string(delta) + " (from " + std::to_string(was ? *was : 0) + " to " +
           std::to_string(*now) + "), which is no price, reward or bonus of the game";
}

}  // namespace quillo::soak
