#pragma once

// The pet as the pictures show it: a round pink pig, facing the viewer, optionally wearing a hat
// and a scarf. Every picture of the pig goes through here so that it looks the same everywhere.

#include <cairo.h>

#include "Palette.h"

namespace art {

struct PigLook {
    double eyesOpen = 1.0;  // 0 closed (asleep) to 1 open
    bool smiling = true;
    bool hat = false;    // a red cap
    bool scarf = false;  // a teal scarf
    Rgb hatColor = kRed;
    Rgb scarfColor = kTeal;
};

// Draws the pig centred on (cx, cy); `size` is its height from ears to feet.
void drawPig(cairo_t* cr, double cx, double cy, double size, const PigLook& look = {});

}  // namespace art
