#pragma once

// Pieces shared by the mini-games' pictures: the ninja pig, the shuriken coin and the small
// scenes that stand for each game on the menu and on the daily-missions dialog.

#include <cairo.h>

#include "Palette.h"

namespace art {

inline constexpr Rgb kNinjaCloth = hex(0x2B2D42);
inline constexpr Rgb kNinjaBand = hex(0xE4473C);
inline constexpr Rgb kLedgeStone = hex(0x3D3B4F);
inline constexpr Rgb kLedgeTop = hex(0x57546E);

// The ninja pig standing (or running, `stride` -1 to 1 swings the legs), its feet on the bottom
// edge of a w x h box starting at (x, y), facing right; `crouch` 0 to 1 lowers it.
void drawNinjaPig(cairo_t* cr, double x, double y, double w, double h, double stride = 0, double crouch = 0,
                  double kick = 0);

// The gold coin with a shuriken stamped on it, filling a square of side `d` at (x, y).
void drawShurikenCoin(cairo_t* cr, double x, double y, double d);

// The picture of game `index` (1 to 6) filling w x h: a rounded card with a little scene.
void drawGameCard(cairo_t* cr, double w, double h, int index);

}  // namespace art
