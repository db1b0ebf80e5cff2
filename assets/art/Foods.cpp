// The 21 foods (Foods.h). Each is drawn on a 100 x 100 grid, scaled to the box it fills; outlines
// and colours follow the rest of the game (Palette.h).

#include "Foods.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "Palette.h"

namespace art {
namespace {

using namespace qab;

// Outline width in grid units. It is scaled along with the food, so a food drawn in a 50 x 50 box
// has an outline 1.5 wide.
constexpr double kOut = 3;

// A see-through white highlight. A width of 0 leaves it without an outline, here and in the other
// fillStroke calls that pass 0.
void shine(cairo_t* cr, double x, double y, double rx, double ry) {
    ellipse(cr, x, y, rx, ry);
    fillStroke(cr, kWhite, kOutline, 0, 0.55);
}

// The leaf grows from its stem at (x, y) and points right at angle 0; negative angles turn it
// upwards, -1.57 being straight up. Its tip is 1.1 * size away from the stem.
void leaf(cairo_t* cr, double x, double y, double angle, double size, Rgb c = kLeaf) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, size * 0.4, -size * 0.5, size, -size * 0.3, size * 1.1, 0);
    cairo_curve_to(cr, size, size * 0.3, size * 0.4, size * 0.4, 0, 0);
    // Restoring ends the move and turn but keeps the path, because cairo's path is not part of the
    // saved state. The fill below therefore still draws the leaf where it was built.
    cairo_restore(cr);
    fillStroke(cr, c, kOutline, kOut);
}

// The four curves start and end at (50, 30), and the right half mirrors the left about x = 50: 22
// pairs with 78, 2 with 98. Move a point on one side and its partner must move too.
void apple(cairo_t* cr) {
    cairo_move_to(cr, 50, 30);
    cairo_curve_to(cr, 20, 10, 2, 45, 22, 78);
    cairo_curve_to(cr, 32, 95, 45, 88, 50, 86);
    cairo_curve_to(cr, 55, 88, 68, 95, 78, 78);
    cairo_curve_to(cr, 98, 45, 80, 10, 50, 30);
    fillStroke(cr, kRed, kOutline, kOut);
    shine(cr, 32, 45, 6, 10);
    line(cr, 50, 30, 54, 12, kWoodDark, 5);
    leaf(cr, 54, 18, -0.4, 22);
}

void carrot(cairo_t* cr) {
    cairo_move_to(cr, 30, 30);
    cairo_curve_to(cr, 45, 22, 62, 28, 70, 38);
    cairo_line_to(cr, 28, 94);
    cairo_curve_to(cr, 22, 60, 22, 40, 30, 30);
    fillStroke(cr, hex(0xF28C28), kOutline, kOut);
    // Each t gives one short crease, further down for a larger t: 0.35 runs from (37, 47.5) to
    // (47, 53.5).
    for (double t : {0.35, 0.55, 0.75}) line(cr, 30 + 20 * t, 30 + 50 * t, 40 + 20 * t, 36 + 50 * t, kOutline, 2);
    leaf(cr, 52, 30, -1.9, 22);
    leaf(cr, 52, 30, -1.2, 24);
    leaf(cr, 52, 30, -0.5, 20);
}

void banana(cairo_t* cr) {
    cairo_move_to(cr, 18, 30);
    cairo_curve_to(cr, 20, 75, 60, 92, 90, 68);
    cairo_curve_to(cr, 70, 76, 40, 66, 30, 26);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xFFD84A), kOutline, kOut);
    // An open curve that is only stroked, giving the ridge along the fruit.
    cairo_move_to(cr, 24, 40);
    cairo_curve_to(cr, 32, 66, 56, 78, 80, 72);
    setColor(cr, hex(0xE0B030));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundRect(cr, 14, 18, 14, 14, 4);
    fillStroke(cr, kWoodDark, kOutline, kOut);
}

// The fillings are stacked from the top down, each starting one unit before the one above ends
// (lettuce 48 to 58, cheese 57 to 66, patty 65 to 77, bun from 76). That overlap leaves no gap
// between layers.
void burger(cairo_t* cr) {
    cairo_move_to(cr, 10, 48);
    cairo_curve_to(cr, 10, 10, 90, 10, 90, 48);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xE8A25A), kOutline, kOut);
    for (auto [x, y] : std::array<std::pair<double, double>, 5>{{{30, 30}, {45, 22}, {60, 28}, {72, 36}, {38, 40}}}) {
        ellipse(cr, x, y, 3, 2);
        fillStroke(cr, kCream, kOutline, 0);
    }
    roundRect(cr, 6, 48, 88, 10, 5);
    fillStroke(cr, kLeaf, kOutline, kOut);
    roundRect(cr, 8, 57, 84, 9, 4);
    fillStroke(cr, kSun, kOutline, kOut);
    roundRect(cr, 10, 65, 80, 12, 6);
    fillStroke(cr, hex(0x7A4A2A), kOutline, kOut);
    roundRect(cr, 10, 76, 80, 14, 7);
    fillStroke(cr, hex(0xE8A25A), kOutline, kOut);
}

void cake(cairo_t* cr) {
    roundRect(cr, 14, 46, 72, 44, 8);
    fillStroke(cr, kPigPink, kOutline, kOut);
    roundRect(cr, 14, 40, 72, 16, 8);
    fillStroke(cr, kCream, kOutline, kOut);
    // Drips of icing: they reach from 54 to 62, across the icing's lower edge at 56, and have no
    // outline, so they merge with it.
    for (double x : {26.0, 42.0, 58.0, 74.0}) {
        circle(cr, x, 58, 4);
        fillStroke(cr, kCream, kOutline, 0);
    }
    roundRect(cr, 46, 18, 8, 22, 3);
    fillStroke(cr, kTeal, kOutline, 2);
    // The flame dips 2 into the candle's top, and the cherry below is painted last to cover the
    // candle's foot.
    ellipse(cr, 50, 12, 5, 8);
    fillStroke(cr, kGold, kOutline, 2);
    circle(cr, 50, 40, 5);
    fillStroke(cr, kRed, kOutline, 2);
}

void milk(cairo_t* cr) {
    cairo_move_to(cr, 28, 34);
    cairo_line_to(cr, 50, 14);
    cairo_line_to(cr, 72, 34);
    cairo_line_to(cr, 72, 92);
    cairo_line_to(cr, 28, 92);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, kOutline, kOut);
    roundRect(cr, 28, 48, 44, 26, 2);
    fillStroke(cr, kSky, kOutline, 2);
    // y = 61 is the middle of the label, which runs from 48 to 74.
    centredText(cr, "MILK", 50, 61, 12, kNight);
    roundRect(cr, 42, 8, 16, 8, 2);
    fillStroke(cr, kSky, kOutline, 2);
}

void cheese(cairo_t* cr) {
    cairo_move_to(cr, 10, 70);
    cairo_line_to(cr, 90, 40);
    cairo_line_to(cr, 90, 82);
    cairo_line_to(cr, 10, 90);
    cairo_close_path(cr);
    fillStroke(cr, kMustard, kOutline, kOut);
    // The top face shares the edge from (10, 70) to (90, 40) with the front face above, so both
    // paths must change together.
    cairo_move_to(cr, 10, 70);
    cairo_line_to(cr, 90, 40);
    cairo_line_to(cr, 70, 30);
    cairo_close_path(cr);
    fillStroke(cr, shade(kMustard, 0.35), kOutline, kOut);
    // Centre and radius of each hole. They have to stay inside the front face: at x = 55 it spans
    // about 53 to 85, and that hole takes 63 to 77.
    for (auto [x, y, r] : std::array<std::array<double, 3>, 4>{{{30, 80, 5}, {55, 70, 7}, {78, 62, 4}, {72, 78, 3}}}) {
        circle(cr, x, y, r);
        fillStroke(cr, shade(kMustard, -0.2), kOutline, 0);
    }
}

void bread(cairo_t* cr) {
    cairo_move_to(cr, 14, 86);
    cairo_line_to(cr, 14, 44);
    cairo_curve_to(cr, 0, 14, 100, 14, 86, 44);
    cairo_line_to(cr, 86, 86);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xC9803F), kOutline, kOut);
    // The crumb is the crust's shape drawn smaller, 8 in from the sides and 4 from the bottom. It
    // has no outline, so the crust reads as a plain border.
    cairo_move_to(cr, 22, 82);
    cairo_line_to(cr, 22, 46);
    cairo_curve_to(cr, 12, 26, 88, 26, 78, 46);
    cairo_line_to(cr, 78, 82);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xF6DEB0), kOutline, 0);
}

void strawberry(cairo_t* cr) {
    cairo_move_to(cr, 50, 92);
    cairo_curve_to(cr, 10, 70, 12, 26, 50, 28);
    cairo_curve_to(cr, 88, 26, 90, 70, 50, 92);
    fillStroke(cr, kRed, kOutline, kOut);
    for (auto [x, y] : std::array<std::pair<double, double>, 7>{
             {{36, 44}, {50, 42}, {64, 44}, {42, 58}, {58, 58}, {50, 72}, {30, 58}}}) {
        ellipse(cr, x, y, 2, 3);
        fillStroke(cr, kSun, kOutline, 0);
    }
    // Three leaves fan out from one point, up to the left, straight up and up to the right. They
    // come last to cover the top of the fruit.
    for (double a : {-2.6, -1.57, -0.5}) leaf(cr, 50, 30, a, 18);
}

void watermelon(cairo_t* cr) {
    cairo_move_to(cr, 8, 36);
    // Going from M_PI down to 0 passes through the lower half, since y grows downwards, and gives
    // a slice with its flat side up. cairo_arc with the same angles would draw the upper half.
    cairo_arc_negative(cr, 50, 36, 42, M_PI, 0);
    cairo_close_path(cr);
    fillStroke(cr, kGreen, kOutline, kOut);
    cairo_move_to(cr, 15, 36);
    // Same centre with radius 35 instead of 42, which leaves a rind 7 thick. The starting x is the
    // centre less the radius: 50 - 35 = 15.
    cairo_arc_negative(cr, 50, 36, 35, M_PI, 0);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xF0566A), kOutline, 0);
    for (auto [x, y] : std::array<std::pair<double, double>, 5>{{{30, 46}, {44, 54}, {58, 54}, {70, 46}, {50, 42}}}) {
        ellipse(cr, x, y, 2.5, 4);
        fillStroke(cr, kOutline, kOutline, 0);
    }
}

void pizza(cairo_t* cr) {
    cairo_move_to(cr, 50, 94);
    cairo_line_to(cr, 12, 22);
    cairo_curve_to(cr, 36, 10, 64, 10, 88, 22);
    cairo_close_path(cr);
    fillStroke(cr, kMustard, kOutline, kOut);
    // The crust repeats the slice's top curve and comes back along a lower one. Its ends at (16,
    // 30) and (84, 30) lie on the slice's slanted sides, so the outlines meet.
    cairo_move_to(cr, 12, 22);
    cairo_curve_to(cr, 36, 10, 64, 10, 88, 22);
    cairo_line_to(cr, 84, 30);
    cairo_curve_to(cr, 62, 20, 38, 20, 16, 30);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xC9803F), kOutline, kOut);
    for (auto [x, y] : std::array<std::pair<double, double>, 4>{{{40, 40}, {60, 42}, {50, 60}, {48, 78}}}) {
        circle(cr, x, y, 6);
        fillStroke(cr, kRed, kOutline, 2);
    }
}

void donut(cairo_t* cr) {
    circle(cr, 50, 54, 40);
    fillStroke(cr, hex(0xE0A060), kOutline, kOut);
    cairo_move_to(cr, 14, 50);
    cairo_curve_to(cr, 14, 20, 86, 20, 86, 50);
    cairo_curve_to(cr, 90, 62, 80, 64, 74, 70);
    cairo_curve_to(cr, 60, 84, 30, 80, 14, 50);
    fillStroke(cr, kPigPink, kOutline, kOut);
    // The hole is a white disc painted on top, not a gap, so what is behind the food does not show
    // through.
    circle(cr, 50, 54, 12);
    fillStroke(cr, kWhite, kOutline, kOut);
    for (auto [x, y, a] : std::array<std::array<double, 3>, 6>{
             {{30, 40, 0.5}, {44, 32, -0.3}, {64, 34, 0.8}, {72, 50, 0.1}, {28, 58, -0.8}, {58, 72, 0.4}}}) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        roundRect(cr, -5, -1.5, 10, 3, 1.5);
        // As in leaf(), the path outlives the restore, so the sprinkle is filled in its turned
        // position.
        cairo_restore(cr);
        // The sign of the angle also picks the colour: four sprinkles are teal, the two with
        // negative angles yellow.
        fillStroke(cr, a > 0 ? kTeal : kSun, kOutline, 0);
    }
}

void iceCream(cairo_t* cr) {
    cairo_move_to(cr, 30, 52);
    cairo_line_to(cr, 50, 96);
    cairo_line_to(cr, 70, 52);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xE8B06A), kOutline, kOut);
    line(cr, 38, 60, 58, 80, shade(hex(0xE8B06A), -0.25), 2);
    line(cr, 62, 60, 44, 82, shade(hex(0xE8B06A), -0.25), 2);
    // Painted upwards from the cone: this scoop hides the cone's top edge at 52, the smaller one
    // overlaps it, and the cherry goes last.
    circle(cr, 50, 40, 22);
    fillStroke(cr, kPigPink, kOutline, kOut);
    circle(cr, 50, 20, 14);
    fillStroke(cr, kCream, kOutline, kOut);
    circle(cr, 50, 6, 5);
    fillStroke(cr, kRed, kOutline, 2);
}

// Back bun, sausage, mustard, front bun, in that order. The front bun starts at 54, where the
// sausage ends, so it hides most of the back bun but not the mustard.
void hotDog(cairo_t* cr) {
    roundRect(cr, 8, 46, 84, 30, 15);
    fillStroke(cr, hex(0xE8A25A), kOutline, kOut);
    roundRect(cr, 4, 38, 92, 16, 8);
    fillStroke(cr, hex(0xC0442E), kOutline, kOut);
    cairo_move_to(cr, 14, 44);
    // The zigzag steps 12 to the right, alternating between 40 and 48, from x = 22 to 82. The
    // round joins come from drawFood.
    for (int i = 0; i < 6; ++i) cairo_line_to(cr, 22 + i * 12, i % 2 == 0 ? 40 : 48);
    setColor(cr, kSun);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundRect(cr, 10, 54, 80, 26, 13);
    fillStroke(cr, hex(0xF0B870), kOutline, kOut);
}

void grapes(cairo_t* cr) {
    const Rgb c = hex(0x8E5CC2);
    // Rows from top to bottom. Centres are 16 apart with a radius of 10, so neighbours overlap and
    // a later grape covers part of an earlier one; reordering the list changes which lie in front.
    for (auto [x, y] : std::array<std::pair<double, double>, 10>{
             {{34, 36}, {50, 34}, {66, 36}, {26, 52}, {42, 50}, {58, 50}, {74, 52}, {36, 66}, {52, 66}, {44, 82}}}) {
        circle(cr, x, y, 10);
        fillStroke(cr, c, kOutline, kOut);
        shine(cr, x - 3, y - 3, 2.5, 3);
    }
    line(cr, 50, 26, 52, 10, kWoodDark, 4);
    leaf(cr, 52, 16, -0.3, 20);
}

void cookie(cairo_t* cr) {
    circle(cr, 50, 52, 40);
    fillStroke(cr, hex(0xD99A55), kOutline, kOut);
    for (auto [x, y] : std::array<std::pair<double, double>, 7>{
             {{34, 36}, {58, 30}, {70, 52}, {40, 60}, {56, 72}, {28, 56}, {50, 48}}}) {
        ellipse(cr, x, y, 5, 4);
        fillStroke(cr, hex(0x5A3420), kOutline, 0);
    }
}

void corn(cairo_t* cr) {
    ellipse(cr, 50, 50, 20, 40);
    fillStroke(cr, kSun, kOutline, kOut);
    for (int row = 0; row < 6; ++row)
        for (int col = -1; col <= 1; ++col) {
            // Six rows of three kernels, at x = 39, 50 and 61 and y = 24 to 74. They have no
            // outline and stay within the cob's ellipse.
            circle(cr, 50 + col * 11, 24 + row * 10, 3.5);
            fillStroke(cr, kGold, kOutline, 0);
        }
    // The husk is painted after the kernels, and its two leaves rise to either side from just
    // below the cob.
    leaf(cr, 48, 92, -1.9, 40, kGreen);
    leaf(cr, 52, 92, -1.2, 40, kGreen);
}

void egg(cairo_t* cr) {
    ellipse(cr, 50, 58, 44, 30);
    fillStroke(cr, kWhite, kOutline, kOut);
    circle(cr, 50, 56, 16);
    fillStroke(cr, kGold, kOutline, kOut);
    shine(cr, 44, 50, 4, 3);
}

// A capsule across the box, two halves; `a` the left colour, `b` the right.
void pill(cairo_t* cr, Rgb a, Rgb b) {
    // The outer save holds the move and turn, the inner one the clip. The capsule is built around
    // (0, 0), then shifted to the middle of the grid and tilted so that its right end is higher.
    cairo_save(cr);
    cairo_translate(cr, 50, 50);
    cairo_rotate(cr, -0.6);
    cairo_save(cr);
    roundRect(cr, -40, -18, 80, 36, 18);
    // Clipping to the capsule lets the halves be plain rectangles meeting at x = 0. The corner
    // radius of 18 is half the height, which makes the ends round.
    cairo_clip(cr);
    cairo_rectangle(cr, -40, -18, 40, 36);
    fillStroke(cr, a, kOutline, 0);
    cairo_rectangle(cr, 0, -18, 40, 36);
    fillStroke(cr, b, kOutline, 0);
    // A clip can only be narrowed, so restoring is how it is lifted. Under the clip, the outer
    // half of the outline would be cut off.
    cairo_restore(cr);
    // cairo_clip used up the first path, so the capsule is built again for its outline.
    roundRect(cr, -40, -18, 80, 36, 18);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, kOut);
    cairo_stroke(cr);
    line(cr, 0, -18, 0, 18, kOutline, 2);
    shine(cr, -20, -8, 12, 3);
    cairo_restore(cr);
}

void chickenLeg(cairo_t* cr) {
    // Bone and knobs come first; the bone starts inside the meat, which is painted over it.
    line(cr, 64, 64, 86, 86, kCream, 10);
    circle(cr, 88, 82, 6);
    fillStroke(cr, kCream, kOutline, 2);
    circle(cr, 82, 88, 6);
    fillStroke(cr, kCream, kOutline, 2);
    cairo_move_to(cr, 20, 20);
    cairo_curve_to(cr, 50, 0, 86, 40, 68, 68);
    cairo_curve_to(cr, 50, 84, 10, 60, 20, 20);
    fillStroke(cr, hex(0xC9803F), kOutline, kOut);
    shine(cr, 36, 28, 8, 4);
}

// The order is the food's number: drawFood takes entry n - 1, so 4 is the burger and 19 and 21 are
// the two pills. Reordering renumbers the foods. With fewer than kFoodCount entries the rest would
// be empty functions, which throw when called; with more, it does not compile.
const std::array<std::function<void(cairo_t*)>, kFoodCount> kFoods = {
    apple,
    carrot,
    banana,
    burger,
    cake,
    milk,
    cheese,
    bread,
    strawberry,
    watermelon,
    pizza,
    donut,
    iceCream,
    hotDog,
    grapes,
    cookie,
    corn,
    egg,
    [](cairo_t* cr) { pill(cr, kSky, kWhite); },
    chickenLeg,
    [](cairo_t* cr) { pill(cr, kGold, kRed); },
};

}  // namespace

// Numbers run from 1 to kFoodCount; any other draws nothing and reports nothing.
void drawFood(cairo_t* cr, int n, double w, double h) {
    if (n < 1 || n > kFoodCount) return;
    // The smaller side sets the scale, so a food is never stretched, and the spare room is split
    // evenly. In a 120 x 60 box, s is 0.6 and the food is 60 wide, starting at x = 30.
    const double s = std::min(w, h) / 100.0;
    cairo_save(cr);
    cairo_translate(cr, (w - 100 * s) / 2, (h - 100 * s) / 2);
    cairo_scale(cr, s, s);
    // Set once for all the foods, after the save, so that the caller's own join and cap come back
    // at the end.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    kFoods[static_cast<std::size_t>(n - 1)](cr);
    cairo_restore(cr);
}

}  // namespace art
