/*
 * Paints the shared pieces of a room straight onto the caller's cairo context, in pixels with y
 * growing downwards. Each function lays a path and then colours it, so later calls cover earlier
 * ones and the order of calls decides what lies in front. Wall, skirting and floors meet at
 * kFloorY, while the other pieces are placed by their arguments. drawWindow calls drawStar or
 * drawCloud for its view, and drawPottedPlant starts with drawFloorShadow.
 */
#include "RoomParts.h"

namespace art {

using namespace qab;

void drawWall(cairo_t* cr, Rgb wall, double width) {
    cairo_rectangle(cr, 0, 0, width, kFloorY);
    fillVertical(cr, 0, kFloorY, shade(wall, 0.15), wall);
}

void drawSkirting(cairo_t* cr, Rgb colour, double width) {
    // The board is kLine wider than the room on both sides, which pushes its upright outlines out
    // of view. Its lower outline straddles kFloorY, so a floor painted afterwards would cover half
    // of that line.
    cairo_rectangle(cr, -kLine, kFloorY - 26, width + 2 * kLine, 26);
    fillStroke(cr, colour, kOutline, kLine);
}

void drawWoodFloor(cairo_t* cr, Rgb plank, Rgb gap, double width, double height) {
    cairo_rectangle(cr, 0, kFloorY, width, height - kFloorY);
    fillVertical(cr, kFloorY, height, shade(plank, -0.08), shade(plank, 0.08));
    // Planks run into the room: rows get taller towards the viewer.
    double y = kFloorY;
    // Rows are 34, 40.12, then about 47.3 high, so their lines fall 0, 34, 74.12 and about 121.5
    // below kFloorY.
    double rowHeight = 34;
    int row = 0;
    while (y < height) {
        line(cr, 0, y, width, y, gap, 3);
        // Odd rows start their joints at 95, half of the 190 plank length, so joints never line up
        // between neighbouring rows.
        const double shift = (row % 2) * 95;
        for (double x = shift; x < width; x += 190) line(cr, x, y, x, y + rowHeight, gap, 3);
        y += rowHeight;
        rowHeight *= 1.18;
        ++row;
    }
}

// The whole floor gets colour a first, then every second cell gets b. With cell 80, row 0 fills x
// = 0, 160, 320 and row 1 fills 80, 240, 400. The cell must be above zero, because both loops
// advance by it.
void drawCheckerFloor(cairo_t* cr, Rgb a, Rgb b, double cell, double width, double height) {
    cairo_rectangle(cr, 0, kFloorY, width, height - kFloorY);
    setColor(cr, a);
    cairo_fill(cr);
    int row = 0;
    for (double y = kFloorY; y < height; y += cell, ++row) {
        for (double x = (row % 2) * cell; x < width; x += 2 * cell) {
            cairo_rectangle(cr, x, y, cell, cell);
            setColor(cr, b);
            cairo_fill(cr);
        }
    }
}

void drawCloud(cairo_t* cr, double cx, double cy, double size) {
    // The three circles form one path with a single fill, so the 0.95 opacity does not build up
    // where they overlap.
    circle(cr, cx - size * 0.5, cy + size * 0.1, size * 0.35);
    circle(cr, cx, cy - size * 0.1, size * 0.5);
    circle(cr, cx + size * 0.55, cy + size * 0.1, size * 0.35);
    fillStroke(cr, kWhite, kOutline, 0, 0.95);
}

void drawStar(cairo_t* cr, double cx, double cy, double r, Rgb colour) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Starts at the top point and turns 36 degrees a step, alternating between r and 0.45 r:
        // with r = 10 the inner corners lie 4.5 from the centre.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = (i % 2 == 0) ? r : r * 0.45;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    fillStroke(cr, colour, kOutline, 0);
}

void drawWindow(cairo_t* cr, double x, double y, double w, double h, bool night) {
    // Frame, then the view inside it.
    roundRect(cr, x - 14, y - 14, w + 28, h + 28, 10);
    fillStroke(cr, kCream, kOutline, kLine);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The clip keeps the hills, whose centres lie below the glass, from spilling over the frame.
    // cairo_clip consumes the path, hence the second identical rectangle for the sky.
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, w, h);
    if (night) {
        fillVertical(cr, y, y + h, shade(kNight, -0.2), shade(kNight, 0.25));
        circle(cr, x + w * 0.7, y + h * 0.3, w * 0.14);
        fillStroke(cr, hex(0xFFF3B0), kOutline, 0);
        circle(cr, x + w * 0.76, y + h * 0.26, w * 0.12);  // the bite that makes a crescent
        fillStroke(cr, shade(kNight, -0.05), kOutline, 0);
        // Each entry is x and y as fractions of the glass, then a radius in pixels that does not
        // scale with the window.
        const double stars[][3] = {{0.18, 0.2, 9}, {0.35, 0.55, 6}, {0.5, 0.18, 7}, {0.22, 0.78, 8}, {0.85, 0.7, 6}};
        for (const auto& s : stars) drawStar(cr, x + w * s[0], y + h * s[1], s[2], hex(0xFFF3B0));
    } else {
        fillVertical(cr, y, y + h, kSky, shade(kSky, 0.5));
        circle(cr, x + w * 0.75, y + h * 0.25, w * 0.12);
        fillStroke(cr, kSun, kOutline, 0);
        drawCloud(cr, x + w * 0.3, y + h * 0.35, w * 0.2);
        // Green hills at the bottom of the view.
        ellipse(cr, x + w * 0.25, y + h * 1.05, w * 0.5, h * 0.25);
        ellipse(cr, x + w * 0.85, y + h * 1.1, w * 0.5, h * 0.3);
        fillStroke(cr, kLeaf, kOutline, 0);
    }
    // Dropping the clip here lets the glass outline show at full width and the sill reach past the
    // glass.
    cairo_restore(cr);
    // Cross bars and outline of the glass.
    cairo_rectangle(cr, x, y, w, h);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, kLine);
    cairo_stroke(cr);
    cairo_rectangle(cr, x + w / 2 - 5, y, 10, h);
    cairo_rectangle(cr, x, y + h / 2 - 5, w, 10);
    fillStroke(cr, kCream, kOutline, 2.5);
    // Sill.
    roundRect(cr, x - 26, y + h + 10, w + 52, 20, 6);
    fillStroke(cr, shade(kCream, -0.08), kOutline, kLine);
}

void drawCurtains(cairo_t* cr, double x, double y, double w, double h, Rgb colour) {
    // Rod, then one gathered curtain on each side.
    roundRect(cr, x - 40, y - 40, w + 80, 14, 7);
    fillStroke(cr, kWoodDark, kOutline, kLine);
    for (int side = 0; side < 2; ++side) {
        // Each curtain covers 24 pixels of the glass and hangs 46 outside it: the left spans x -
        // 46 to x + 24, the right x + w - 24 to x + w + 46. Draw them after the window, with the
        // same rectangle.
        const double left = side == 0 ? x - 46 : x + w - 24;
        cairo_move_to(cr, left, y - 28);
        cairo_line_to(cr, left + 70, y - 28);
        cairo_curve_to(cr, left + 60, y + h * 0.4, left + (side == 0 ? 50 : 20), y + h * 0.7, left + 64, y + h + 40);
        cairo_line_to(cr, left + 6, y + h + 40);
        cairo_curve_to(cr, left + 2, y + h * 0.6, left - 4, y + h * 0.3, left, y - 28);
        cairo_close_path(cr);
        fillStroke(cr, colour, kOutline, kLine);
        for (int fold = 1; fold < 3; ++fold)
            line(cr, left + fold * 20, y - 20, left + fold * 20 + 4, y + h + 30, shade(colour, -0.2), 3);
    }
}

void drawFloorShadow(cairo_t* cr, double cx, double cy, double rx, double ry) {
    ellipse(cr, cx, cy, rx, ry);
    fillStroke(cr, kShadow, kOutline, 0, 0.18);
}

void drawPottedPlant(cairo_t* cr, double cx, double bottom, double size) {
    const double s = size;
    drawFloorShadow(cr, cx, bottom, s * 0.45, s * 0.08);
    // Leaves first, the pot in front of their stems.
    const double leaves[][3] = {
        {-0.35, -0.9, -0.5}, {0.0, -1.1, 0.0}, {0.35, -0.9, 0.5}, {-0.2, -0.7, -0.3}, {0.22, -0.72, 0.3}};
    for (const auto& l : leaves) {
        cairo_save(cr);
        // The origin moves to the pot's rim so that each leaf turns about its stem. For size 100
        // the first leaf pivots 10.5 left of cx and 45 above bottom, and its ellipse is centred
        // 31.5 further up the tilted axis.
        cairo_translate(cr, cx + l[0] * s * 0.3, bottom - s * 0.45);
        cairo_rotate(cr, l[2]);
        ellipse(cr, 0, l[1] * s * 0.35, s * 0.12, s * 0.32);
        fillStroke(cr, kLeaf, kOutline, kThin);
        cairo_restore(cr);
    }
    cairo_move_to(cr, cx - s * 0.28, bottom - s * 0.45);
    cairo_line_to(cr, cx + s * 0.28, bottom - s * 0.45);
    cairo_line_to(cr, cx + s * 0.2, bottom);
    cairo_line_to(cr, cx - s * 0.2, bottom);
    cairo_close_path(cr);
    fillStroke(cr, kCoral, kOutline, kLine);
    roundRect(cr, cx - s * 0.32, bottom - s * 0.52, s * 0.64, s * 0.1, 4);
    fillStroke(cr, shade(kCoral, -0.15), kOutline, kLine);
}

}  // namespace art
