#pragma once

// The coins the pet earns for reaching a level: 50 up to level 5, ten times the level from 6 to 9,
// then 100 (10 to 19), 200 (20 to 29), 500 (30 to 39), 1000 (40 to 44) and 2000 from 45 on.

namespace levels {

int bonus(int level);

}  // namespace levels
