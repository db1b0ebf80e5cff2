#pragma once

// What one feeding in the kitchen changes in the saved state, apart from what the player sees.
//
// A feeding is written at the tap, in one store transaction: the food count, the needs, the growth,
// a new level and the level whose bonus is now due ("kLevelBonusDue"). The kitchen's ring and
// dialogs only show what has been stored, so a kill at any moment leaves the meal either uneaten
// or eaten with all its growth, and the bonus of a new level is paid later by the level-up dialog,
// once, whenever it next opens.

#include <string_view>

namespace feeding {

// Fullness from which real food is refused, and the toilet value below which it is.
inline constexpr float kFullAt = 99.0f;
inline constexpr float kToiletBelow = 10.0f;
// The levels at which the pet changes size (the size-up dialog plays first).
inline constexpr int kSizeLevels[] = {5, 10, 20, 30, 40};

bool isSizeLevel(int level);
// The layout of the dialog that celebrates `level`: "SizeUpVC.csb" or "LevelVC.csb".
std::string_view levelDialogFor(int level);

enum class Item { Food, FullnessPill, SleepPill };
// A positive growth value is real food, a negative one the pill against fullness, 0 the pill
// against sleepiness.
Item itemFor(int growthValue);

// Whether the pet refuses an item of `growthValue` now (real food only, when it is full or badly
// needs the toilet). Reads the needs.
bool refuses(int growthValue);

// Growth added to a level. At most one level per step, whatever the gain; the rest is carried.
struct GrowthStep {
    int level = 1;            // after the step
    float growth = 0;         // growth points after the step (toward `level`'s milestone)
    float ringBefore = 0;     // the ring's first move: the new growth of the old level, at most 100
    float ringAfter = 0;      // where the ring ends (not clamped: above 100 draws full)
    bool levelledUp = false;  // `level` is one above the old level
};
// `storedGrowth` is the saved growth; it is narrowed to a float first, the sum too. A growth that is
// not a number counts as 0; one beyond a float's range as the float's end. At `maxLevel` growth still
// adds but no level is gained.
GrowthStep grow(int level, double storedGrowth, double gain, double speed, int maxLevel);

struct Outcome {
    Item item = Item::Food;
    float fullnessBefore = 0;
    float sleepBefore = 0;
    int countBefore = 0;
    GrowthStep growth;  // real food only
};

// Eats one unit of `kind` (1 to 21): its effect on the needs, the count lowered (never below 0),
// the growth and level, and the bonus due, all in one transaction. The caller has checked refuses().
// A level gained while another level's bonus is still due pays the older bonus in the same
// transaction, so none is lost.
Outcome eat(int kind);

}  // namespace feeding
