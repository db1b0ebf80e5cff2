// The ninja pig, the shuriken coin and the game cards of the menu, shared by the menu, the result
// dialog, the daily missions and Stick Hero.

#include "MiniGamesArt.h"

#include <cmath>

#include "DialogsArt.h"
#include "Pig.h"

namespace art {

using namespace qab;

// The figure is painted back to front (legs, body, arms, ears, head, face), so each later shape
// hides the joins of the ones beneath it. Changing the order would bring the leg tops and the
// inner ends of the ears into view.
void drawNinjaPig(cairo_t* cr, double x, double y, double w, double h, double stride, double crouch, double kick) {
    cairo_save(cr);
    // A 100 x 130 grid, feet on its bottom edge.
    cairo_translate(cr, x, y);
    // The two axes scale separately, so the pig stays in proportion only when w : h is 100 : 130.
    // Line widths set below are in grid units too, so outlines grow and shrink with the pig.
    cairo_scale(cr, w / 100.0, h / 130.0);
    cairo_translate(cr, 0, crouch * 14);
    const double lw = 4;

    // Legs: dark trousers, pink trotters.
    for (int side = -1; side <= 1; side += 2) {
        // The legs swing in opposite directions. With stride 0.5 the right foot moves 7 units
        // forward to x = 73 and the left one 7 back to x = 27.
        const double swing = side * stride * 14;
        // Only the right leg kicks. At kick 0.6 its foot rises 15.6 units and also moves forward
        // by 0.8 of that, about 12.5.
        const double lift = side == 1 ? kick * 26 : 0;
        const double fx = 50 + side * 16 + swing + lift * 0.8;
        // The whole grid has already moved down by crouch * 14, so taking the same amount off here
        // keeps the feet on the ground. The hips at y = 92 do sink, which shortens the legs. A
        // swung foot also rises a little, by 4.2 units at full stride.
        const double fy = 128 - std::abs(swing) * 0.3 - lift - crouch * 14;
        cairo_move_to(cr, 50 + side * 12, 92);
        cairo_line_to(cr, fx, fy - 10);
        cairo_set_line_width(cr, 16);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, kNinjaCloth);
        cairo_stroke(cr);
        ellipse(cr, fx + 3, fy - 5, 10, 6);
        fillStroke(cr, kPigPinkDark, kOutline, 3);
    }
    // Body in the ninja suit, a red belt.
    ellipse(cr, 50, 80, 32, 26);
    fillStroke(cr, kNinjaCloth, kOutline, lw);
    // The belt's width matches the body: at its lower edge, y = 89, the ellipse is still about 30
    // units wide on each side of x = 50, so the band does not stick out.
    cairo_rectangle(cr, 20, 82, 60, 7);
    fillStroke(cr, kNinjaBand, kOutline, 0);
    // Arms.
    for (int side = -1; side <= 1; side += 2) {
        // The minus sign makes each arm swing against the leg on its own side, as in walking.
        const double swing = -side * stride * 10;
        circle(cr, 50 + side * 32 + swing, 84, 8);
        fillStroke(cr, kPigPink, kOutline, 3);
    }
    // Head: pink, with ears, the red headband and its tails blowing back.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 50 + side * 14, 18);
        cairo_line_to(cr, 50 + side * 30, 2);
        cairo_line_to(cr, 50 + side * 32, 26);
        cairo_close_path(cr);
        fillStroke(cr, kPigPinkDark, kOutline, 3);
    }
    ellipse(cr, 50, 38, 34, 28);
    fillStroke(cr, kPigPink, kOutline, lw);
    cairo_rectangle(cr, 17, 20, 66, 10);
    fillStroke(cr, kNinjaBand, kOutline, 0);
    // Both tails are separate curves in one path, stroked together. Stride flaps them: their ends
    // are 12 units apart at 0, meet at y = 30 at stride 1 and are 24 apart at -1. They reach x =
    // -6, left of the box, so a picture needs some spare room on that side.
    cairo_move_to(cr, 18, 24);
    cairo_curve_to(cr, 6, 20, 2, 30, -6, 24 + stride * 6);
    cairo_move_to(cr, 18, 26);
    cairo_curve_to(cr, 8, 30, 4, 38, -4, 36 - stride * 6);
    cairo_set_line_width(cr, 5);
    setColor(cr, kNinjaBand);
    cairo_stroke(cr);
    // Eyes (a determined look) and the snout, turned a little to the right.
    for (double ex : {40.0, 62.0}) {
        ellipse(cr, ex, 39, 4.5, 5.5);
        fillStroke(cr, kOutline, kOutline, 0);
        circle(cr, ex + 1.5, 37, 1.6);
        fillStroke(cr, kWhite, kOutline, 0);
    }
    line(cr, 34, 31, 45, 34, kOutline, 3);
    line(cr, 68, 31, 57, 34, kOutline, 3);
    ellipse(cr, 56, 52, 13, 9);
    fillStroke(cr, kPigSnout, kOutline, 3);
    for (double nx : {51.5, 60.5}) {
        ellipse(cr, nx, 52, 2.5, 3.5);
        fillStroke(cr, kOutline, kOutline, 0);
    }
    cairo_restore(cr);
}

// Nearly every size is a share of d, so the coin looks alike at any scale. The inset of 2 leaves
// room for the rim's outline, and d must be above 4 for the radius to stay positive.
void drawShurikenCoin(cairo_t* cr, double x, double y, double d) {
    const double cx = x + d / 2, cy = y + d / 2, r = d / 2 - 2;
    circle(cr, cx, cy, r);
    fillStroke(cr, kGold, kOutline, d * 0.05);
    circle(cr, cx, cy, r * 0.78);
    fillStroke(cr, kSun, shade(kGold, -0.25), d * 0.03);
    // A four-pointed star with a hole: the shuriken.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, M_PI / 8);
    // The star alternates four tips at radius R with four notches at radius q, 45 degrees further
    // on. For d = 100, r is 48, the tips lie at about 29.8 and the notches at about 7.7.
    const double R = r * 0.62, q = r * 0.16;
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        const double b = a + M_PI / 4;
        if (i == 0) cairo_move_to(cr, R * std::cos(a), R * std::sin(a));
        cairo_line_to(cr, R * std::cos(a), R * std::sin(a));
        cairo_line_to(cr, q * std::cos(b), q * std::sin(b));
    }
    cairo_close_path(cr);
    fillStroke(cr, shade(kGold, -0.3), kOutline, 0);
    // The hole is not cut out: it is a dot in the colour of the inner disc.
    circle(cr, 0, 0, r * 0.1);
    fillStroke(cr, kSun, kOutline, 0);
    cairo_restore(cr);
    // Shine.
    ellipse(cr, cx - r * 0.35, cy - r * 0.45, r * 0.22, r * 0.12);
    fillStroke(cr, kWhite, kOutline, 0, 0.7);
}

namespace {

// The chick faces right with (cx, cy) at the middle of its body. At s = 1 it reaches 26 to the
// left, 36 to the right with the beak, and 38 up with the propeller. Outline widths do not follow
// s.
void chick(cairo_t* cr, double cx, double cy, double s, bool propeller) {
    ellipse(cr, cx, cy, 26 * s, 22 * s);
    fillStroke(cr, kSun, kOutline, 3);
    ellipse(cr, cx - 8 * s, cy + 4 * s, 12 * s, 8 * s);  // wing
    fillStroke(cr, kMustard, kOutline, 2.5);
    circle(cr, cx + 10 * s, cy - 6 * s, 4 * s);
    fillStroke(cr, kOutline, kOutline, 0);
    cairo_move_to(cr, cx + 22 * s, cy - 2 * s);
    cairo_line_to(cr, cx + 36 * s, cy + 2 * s);
    cairo_line_to(cr, cx + 22 * s, cy + 7 * s);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xF08A24), kOutline, 2.5);
    if (propeller) {
        line(cr, cx, cy - 22 * s, cx, cy - 32 * s, kOutline, 3);
        ellipse(cr, cx - 12 * s, cy - 34 * s, 12 * s, 4 * s);
        fillStroke(cr, kRed, kOutline, 2);
        ellipse(cr, cx + 12 * s, cy - 34 * s, 12 * s, 4 * s);
        fillStroke(cr, kTeal, kOutline, 2);
    }
}

void pipe(cairo_t* cr, double x, double y, double w, double h) {
    cairo_rectangle(cr, x, y, w, h);
    fillStroke(cr, kGreen, kOutline, 3);
    cairo_rectangle(cr, x + w * 0.15, y, w * 0.15, h);
    fillStroke(cr, shade(kGreen, 0.35), kOutline, 0);
}

void waterBand(cairo_t* cr, double w, double y, double h) {
    cairo_rectangle(cr, 0, y, w, h);
    fillStroke(cr, hex(0x3C8DD9), kOutline, 0);
    for (double x = 0; x < w; x += 24) {
        // Angles from pi to 2 pi give the upper half of the circle, as y grows downwards. Each
        // crest is 20 wide in a step of 24, and the last may pass w, so the caller has to clip.
        cairo_arc(cr, x + 12, y + 4, 10, M_PI, 2 * M_PI);
        cairo_set_line_width(cr, 3);
        setColor(cr, hex(0xBFE3FF));
        cairo_stroke(cr);
    }
}

void sceneFlappy(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, kSky, shade(kSky, 0.5));
    pipe(cr, w * 0.66, 0, w * 0.2, h * 0.3);
    // This pipe ends at 1.02 h, so the card's clip cuts off its lower outline and it seems to go
    // on below.
    pipe(cr, w * 0.66, h * 0.62, w * 0.2, h * 0.4);
    chick(cr, w * 0.36, h * 0.45, w / 180.0, false);
}

void sceneShooter(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0x4B3F72), hex(0x8E6FB8));
    // A green monster, and the sight on it.
    ellipse(cr, w * 0.5, h * 0.5, w * 0.22, h * 0.24);
    fillStroke(cr, kLeaf, kOutline, 3);
    for (double ex : {0.42, 0.58}) {
        circle(cr, w * ex, h * 0.44, w * 0.05);
        fillStroke(cr, kWhite, kOutline, 2);
        circle(cr, w * ex, h * 0.45, w * 0.022);
        fillStroke(cr, kOutline, kOutline, 0);
    }
    // The radius is a share of the width, while the upright ticks are placed by height. They cross
    // the ring only while w / h is between about 0.73 and 1.4.
    circle(cr, w * 0.5, h * 0.5, w * 0.3);
    cairo_set_line_width(cr, 5);
    setColor(cr, kRed);
    cairo_stroke(cr);
    line(cr, w * 0.5, h * 0.08, w * 0.5, h * 0.28, kRed, 5);
    line(cr, w * 0.5, h * 0.72, w * 0.5, h * 0.92, kRed, 5);
    line(cr, w * 0.14, h * 0.5, w * 0.3, h * 0.5, kRed, 5);
    line(cr, w * 0.7, h * 0.5, w * 0.86, h * 0.5, kRed, 5);
}

void sceneStickHero(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0xF6B07A), hex(0xFBE3B6));
    circle(cr, w * 0.75, h * 0.3, w * 0.12);
    fillStroke(cr, kSun, kOutline, 0, 0.9);
    cairo_rectangle(cr, w * 0.05, h * 0.62, w * 0.3, h * 0.4);
    fillStroke(cr, kLedgeStone, kOutline, 3);
    cairo_rectangle(cr, w * 0.7, h * 0.62, w * 0.22, h * 0.4);
    fillStroke(cr, kLedgeStone, kOutline, 3);
    cairo_rectangle(cr, w * 0.785, h * 0.62, w * 0.05, h * 0.03);
    fillStroke(cr, kRed, kOutline, 0);
    // The stick overlaps the second ledge, which starts at 0.7 w, so no gap shows between them.
    line(cr, w * 0.35, h * 0.62, w * 0.72, h * 0.62, kWoodDark, 6);
    // The box's top is the ledge height less the pig's own height, which puts the feet exactly on
    // the ledge at 0.62 h.
    drawNinjaPig(cr, w * 0.12, h * 0.62 - h * 0.42, w * 0.24, h * 0.42, 0.5);
    drawShurikenCoin(cr, w * 0.5, h * 0.68, w * 0.12);
}

void sceneNinjaJump(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0x7FC8F8), hex(0xD6F0FF));
    waterBand(cr, w, h * 0.8, h * 0.2);
    for (double cx : {0.16, 0.5, 0.84}) {
        // The posts are drawn after the water and end at 0.85 h, below its surface at 0.8 h, so
        // they stand in it.
        cairo_rectangle(cr, w * (cx - 0.08), h * 0.55, w * 0.16, h * 0.3);
        fillStroke(cr, kWood, kOutline, 3);
        roundRect(cr, w * (cx - 0.1), h * 0.52, w * 0.2, h * 0.06, 6);
        fillStroke(cr, kCream, kOutline, 2.5);
    }
    drawNinjaPig(cr, w * 0.26, h * 0.1, w * 0.22, h * 0.36, 0.8, 0, 0.6);
}

void sceneSwing(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0x9ED8F5), hex(0xE6F6FF));
    for (double y : {0.25, 0.7}) {
        cairo_rectangle(cr, 0, h * y, w * 0.3, h * 0.07);
        fillStroke(cr, kGrey, kOutline, 3);
        cairo_rectangle(cr, w * 0.7, h * y, w * 0.3, h * 0.07);
        fillStroke(cr, kGrey, kOutline, 3);
    }
    // At this scale the chick spans about 0.34 w to 0.67 w, inside the gap between the beams from
    // 0.3 w to 0.7 w.
    chick(cr, w * 0.48, h * 0.55, w / 190.0, true);
}

void sceneJumpUp(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0xB8E6C2), hex(0xEFFBF1));
    for (int i = 0; i < 3; ++i) {
        // Each step is 0.28 w further right and 0.22 h higher than the last; being 0.26 w wide,
        // they leave a gap of 0.02 w.
        roundRect(cr, w * (0.1 + i * 0.28), h * (0.82 - i * 0.22), w * 0.26, h * 0.06, 6);
        fillStroke(cr, kWood, kOutline, 3);
    }
    drawPig(cr, w * 0.3, h * 0.5, h * 0.34);
    PigLook hat;
    hat.hat = true;
    drawPig(cr, w * 0.72, h * 0.3, h * 0.3, hat);
}

}  // namespace

// The face is the lip's shape moved up by 6, so a darker band of 6 shows below it. The scene's
// window leaves a rim of 10 on every side of the face, and w must be above 28 and h above 34 for
// it to have any area.
void drawGameCard(cairo_t* cr, double w, double h, int index) {
    roundRect(cr, 4, 10, w - 8, h - 14, 26);  // lip
    fillStroke(cr, shade(kPanelRim, -0.3), kOutline, 0);
    roundRect(cr, 4, 4, w - 8, h - 14, 26);
    fillStroke(cr, kPanelRim, kOutline, kThin);
    cairo_save(cr);
    roundRect(cr, 14, 14, w - 28, h - 34, 18);
    // Scenes draw past their edges and rely on this clip. It stays in place when the origin then
    // moves to the window's corner, so a scene can draw from (0, 0) to (iw, ih); a 200 x 200 card
    // gives it 172 x 166.
    cairo_clip(cr);
    cairo_translate(cr, 14, 14);
    const double iw = w - 28, ih = h - 34;
    switch (index) {
        case 1:
            sceneFlappy(cr, iw, ih);
            break;
        case 2:
            sceneShooter(cr, iw, ih);
            break;
        case 3:
            sceneStickHero(cr, iw, ih);
            break;
        case 4:
            sceneNinjaJump(cr, iw, ih);
            break;
        case 5:
            sceneSwing(cr, iw, ih);
            break;
        // Game 6 lands here, and so does any index outside 1 to 5.
        default:
            sceneJumpUp(cr, iw, ih);
            break;
    }
    cairo_restore(cr);
    // The frame comes after the restore, back in card coordinates and free of the clip, which
    // would have cut away the outer half of its line. It also covers the scene's cut edge.
    roundRect(cr, 14, 14, w - 28, h - 34, 18);
    cairo_set_line_width(cr, 3);
    setColor(cr, kOutline);
    cairo_stroke(cr);
}

}  // namespace art
