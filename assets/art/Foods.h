#pragma once

// The 21 foods of the game, drawn once: the food shop's pictures ("Store_FoodVC_F%d.png") and the
// kitchen's plates draw them through here, so a food looks the same wherever it is.
//
//   1 apple       2 carrot      3 banana     4 burger      5 birthday cake   6 milk
//   7 cheese      8 bread       9 strawberry 10 watermelon 11 pizza slice    12 donut
//   13 ice cream  14 hot dog    15 grapes    16 cookie     17 corn           18 egg
//   19 the pill against fullness (blue)     20 chicken leg     21 the pill against sleepiness (gold)

#include <cairo.h>

namespace art {

inline constexpr int kFoodCount = 21;

// Draws food `n` (1 to 21) filling a w x h box, y down; nothing for another number.
void drawFood(cairo_t* cr, int n, double w, double h);

}  // namespace art
