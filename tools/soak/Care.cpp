#include "tools/soak/Care.h"

#include <array>
#include <optional>
#include <sstream>

#include "state/GameKeys.h"
#include "state/ValueText.h"

namespace quillo::soak {
namespace {

constexpr int kPillFood = 21;
constexpr int kPillPrice = 25;

class Plain {
public:
    explicit Plain(const Entries& entries) {
        for (const auto& [key, stored] : entries)
            if (std::optional<std::string> text = plainValue(key, stored)) values_[key] = *text;
    }
    // A flag reads as the game reads it: false when missing.
    bool flag(const std::string& key) const {
        auto it = values_.find(key);
        return it != values_.end() && ValueText::toBool(it->second);
    }
    std::optional<double> number(const std::string& key) const {
        auto it = values_.find(key);
        if (it == values_.end() || it->second.empty()) return std::nullopt;
        return ValueText::toDouble(it->second);
    }

    // A stored date ("years-since-1900 month day hour minute second") as numbers that compare in
    // time order; nothing when missing or unreadable.
    std::optional<std::array<long, 6>> date(const std::string& key) const {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        std::array<long, 6> parts{};
        std::istringstream in(it->second);
        for (long& part : parts)
            if (!(in >> part)) return std::nullopt;
        return parts;
    }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace

void countCare(const Entries& before, const Entries& after, CareCounts& counts) {
    const Plain was(before), is(after);
    const bool wasAsleep = was.flag(keys::kPetIsSleep), isAsleep = is.flag(keys::kPetIsSleep);
    if (wasAsleep != isAsleep) ++counts[isAsleep ? "toBed" : "woken"];
    if (!was.flag(keys::isGoTam) && is.flag(keys::isGoTam)) ++counts["bathOpened"];

    // A need also rises when the clock is set back before its date (it is brought up to date
    // backwards): that is no care.
    struct Need {
        const char* key;
        const char* date;
        const char* care;
    };
    constexpr Need kNeeds[] = {{keys::kPerBan, keys::kDateBan, "cleaner"},
                               {keys::kPerVesinh, keys::kDateVesinh, "toilet"},
                               {keys::kPerNo, keys::kDateNo, "fuller"},
                               {keys::kPerBuon, keys::kDateBuon, "happier"},
                               {keys::kPerSleep, keys::kDateSleep, "rested"}};
    for (const Need& need : kNeeds) {
        const auto a = was.number(need.key), b = is.number(need.key);
        const auto from = was.date(need.date), to = is.date(need.date);
        const bool clockBack = from && to && *to < *from;
        if (a && b && *b > *a && !clockBack) ++counts[need.care];
    }

    // The wake-up pill: a pill used, or its price paid while no food was bought, and full rest.
    const std::string pillKey = keys::numbered(keys::kFood, kPillFood);
    const auto pillsBefore = was.number(pillKey), pillsAfter = is.number(pillKey);
    const auto coinsBefore = was.number(keys::kSoXu), coinsAfter = is.number(keys::kSoXu);
    bool foodBought = false;
    for (int i = 1; i <= kPillFood; ++i) {
        const std::string key = keys::numbered(keys::kFood, i);
        const auto a = was.number(key), b = is.number(key);
        foodBought = foodBought || (b && *b > a.value_or(0));
    }
    const bool pillUsed = pillsBefore && pillsAfter && *pillsAfter == *pillsBefore - 1;
    const bool pillPaid = coinsBefore && coinsAfter && *coinsAfter == *coinsBefore - kPillPrice && !foodBought;
    if ((pillUsed || pillPaid) && is.number(keys::kPerSleep) == std::optional<double>(100)) ++counts["pill"];
}

}  // namespace quillo::soak
