#pragma once

// Pictures shared by the two chick games (Flappy chicken, Swing chicken).

#include <cairo.h>

#include "Palette.h"

namespace art {

// The round yellow chick facing right in a w x h box; `wingUp` 0 to 1 lifts its wing. With `hat`
// the chick sits lower, leaving room for a propeller hat drawn on top.
void drawChick(cairo_t* cr, double w, double h, double wingUp, bool hat);
// A star of `points` points around (cx, cy).
void drawStarBurst(cairo_t* cr, double cx, double cy, double r, int points, Rgb fill);
// `count` soft white clouds between the heights top and bottom.
void drawClouds(cairo_t* cr, double w, double h, int count, double top, double bottom, double alpha);

}  // namespace art
