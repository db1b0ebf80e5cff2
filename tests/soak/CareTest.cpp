// The soak's tally of care: which kind of care a step gave the pet, read from the stored state
// before and after it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "state/DataManager.h"
#include "tools/soak/Care.h"

using namespace quillo::soak;

namespace {

using Plain = std::map<std::string, std::string>;

// An awake pet, every need at half, a pill and 100 coins.
Plain awake() {
    // Needs at 50 can move either way in a case. No need has a date here, so the cases about the
    // clock add their own.
    return {{"kPetIsSleep", "false"}, {"isGoTam", "false"}, {"kPerSleep", "50"}, {"kPerBan", "50"}, {"kPerBuon", "50"},
            {"kPerVesinh", "50"},     {"kPerNo", "50"},     {"kSoXu", "100"},    {"kFood21", "2"},  {"kFood3", "0"}};
}

// countCare is given entries in their stored form, so each value is encoded under its own key
// first.
Entries encoded(const Plain& plain) {
    Entries out;
    for (const auto& [key, text] : plain) out.emplace_back(key, DataManager::encodeValue(key, text));
    return out;
}

// The first argument is a copy, so the caller's state stays as it was. A change overwrites a key
// that is there and adds one that is not.
Plain changed(Plain plain, const Plain& changes) {
    for (const auto& [key, text] : changes) plain[key] = text;
    return plain;
}

// The expected counts are compared as a whole, so a kind of care counted without being listed
// fails the case too.
struct CareCase {
    const char* what;
    Plain before;
    Plain after;
    CareCounts expected;
};

// A pill shows either as kFood21 falling from 2 to 1 or as 25 coins spent (100 to 75) while sleep
// rises. The same 25 coins with kFood3 going up bought food, so only "rested" is expected. For a
// need with a date, the date decides: a rise counts when kDateBan moves from 11:24:18 to 11:25:00,
// but not when it moves back to 3:12:00.
TEST(SoakCare, EachKindOfCareIsReadFromTheStore) {
    const Plain asleep = changed(awake(), {{"kPetIsSleep", "true"}});
    const std::vector<CareCase> cases = {
        {"the lamp switched off", awake(), asleep, {{"toBed", 1}}},
        {"the lamp switched on", asleep, awake(), {{"woken", 1}}},
        {"to bed for the first time (no flag stored yet)",
         Plain{{"kSoXu", "100"}},
         Plain{{"kPetIsSleep", "true"}},
         {{"toBed", 1}}},
        {"a pill owned",
         asleep,
         changed(asleep, {{"kFood21", "1"}, {"kPerSleep", "100"}}),
         {{"pill", 1}, {"rested", 1}}},
        {"a pill paid for",
         asleep,
         changed(asleep, {{"kSoXu", "75"}, {"kPerSleep", "100"}}),
         {{"pill", 1}, {"rested", 1}}},
        {"a food at the pill's price is no pill",
         awake(),
         changed(awake(), {{"kSoXu", "75"}, {"kFood3", "1"}, {"kPerSleep", "100"}}),
         {{"rested", 1}}},
        {"the bath opened", awake(), changed(awake(), {{"isGoTam", "true"}}), {{"bathOpened", 1}}},
        {"the soap let go over the pet", awake(), changed(awake(), {{"kPerBan", "64"}}), {{"cleaner", 1}}},
        {"the toilet and a meal",
         awake(),
         changed(awake(), {{"kPerVesinh", "51"}, {"kPerNo", "70"}}),
         {{"toilet", 1}, {"fuller", 1}}},
        {"a need that rises as the clock is set back is no care",
         changed(awake(), {{"kDateBan", "126 5 2 11 24 18"}}),
         changed(awake(), {{"kDateBan", "126 5 2 3 12 0"}, {"kPerBan", "100"}}),
         {}},
        {"a need raised later in the day is care",
         changed(awake(), {{"kDateBan", "126 5 2 11 24 18"}}),
         changed(awake(), {{"kDateBan", "126 5 2 11 25 0"}, {"kPerBan", "80"}}),
         {{"cleaner", 1}}},
        {"needs that fall are no care",
         awake(),
         changed(awake(), {{"kPerBan", "40"}, {"kPerBuon", "40"}, {"kPerSleep", "40"}}),
         {}},
        {"the first launch's values are no care", Plain{}, awake(), {}},
    };
    for (const CareCase& c : cases) {
        // countCare adds to the counts it is given, so each case starts with empty ones.
        CareCounts counts;
        countCare(encoded(c.before), encoded(c.after), counts);
        EXPECT_EQ(counts, c.expected) << c.what;
    }
}

}  // namespace
