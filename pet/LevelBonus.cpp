/*
 * Picks a level's coins by testing ascending upper bounds, so zero and negative levels also give
 * 50.
 */
#include "pet/LevelBonus.h"

namespace levels {

int bonus(int level) {
    if (level <= 5) return 50;
    if (level <= 9) return 10 * level;
    if (level <= 19) return 100;
    if (level <= 29) return 200;
    if (level <= 39) return 500;
    if (level <= 44) return 1000;
    return 2000;
}

}  // namespace levels
