#pragma once

// Pieces shared by the room backgrounds: walls, floors, windows and the like, so that the four
// rooms read as one house.

#include <cairo.h>

#include "Palette.h"

namespace art {

// Wall from the top down to the floor line, with a skirting board; the floor below it.
void drawWall(cairo_t* cr, Rgb wall, double width);
void drawWoodFloor(cairo_t* cr, Rgb plank, Rgb gap, double width, double height);
void drawCheckerFloor(cairo_t* cr, Rgb a, Rgb b, double cell, double width, double height);
void drawSkirting(cairo_t* cr, Rgb colour, double width);
// A window with frame and sill; `night` shows a dark sky with a moon and stars instead of a day sky
// with a sun and clouds.
void drawWindow(cairo_t* cr, double x, double y, double w, double h, bool night);
void drawCurtains(cairo_t* cr, double x, double y, double w, double h, Rgb colour);
// A soft shadow on the floor under a piece of furniture.
void drawFloorShadow(cairo_t* cr, double cx, double cy, double rx, double ry);
void drawPottedPlant(cairo_t* cr, double cx, double bottom, double size);
void drawCloud(cairo_t* cr, double cx, double cy, double size);
void drawStar(cairo_t* cr, double cx, double cy, double r, Rgb colour);

}  // namespace art
