// The pieces of the pet's animations (PetArt.h), drawn with the pig's own colours and outline so
// that the animated pet looks like the pig on every other picture of the game, and registered as
// picture files in the "Animation" search directory.

#include <cmath>
#include <stdexcept>

#include "Palette.h"
#include "PetArt.h"
#include "Registry.h"
#include "RoomParts.h"

namespace petart {

using namespace qab;
using namespace art;

namespace {

// Draws the pieces as vector shapes and hands them to the picture registry. The draw functions
// work around the pivot at (0, 0) with y down and know nothing of the canvas; buildPictures pairs
// them with a file name, a canvas size and the pivot's place on it. partPictures builds that list
// once and keeps it, partPicture searches it by name, and the registrar at the end wraps the
// entries in callbacks that move the origin to the pivot before drawing. Shapes are painted back
// to front, so the order of calls decides what covers what. A shape that grows must still fit,
// outline included, in the canvas buildPictures gives it.
constexpr double kOut = 8;  // outline of the big pieces (the pig is drawn twice the grid of Pig.h)
constexpr double kOutSmall = 5;

constexpr Rgb kMouthInside = hex(0x7A2E3A);
constexpr Rgb kTongue = hex(0xF07890);
constexpr Rgb kMud = hex(0x7B5236);
constexpr Rgb kMudDark = hex(0x5E3C26);
constexpr Rgb kTearBlue = hex(0x5AB4F0);
constexpr Rgb kZBlue = hex(0x3B4FA8);

// Strokes the current path and, as cairo_stroke does, clears it, so a caller that needs the same
// line twice has to build it again. Width, caps and joins stay set on the context afterwards.
void stroke(cairo_t* cr, Rgb c, double width) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Two mirrored curves that run from the bottom tip up one lobe to the dip and back down the other.
// The tip lies 0.9 of half the size below cy: for size 70 that is 31.5 below.
void heartPath(cairo_t* cr, double cx, double cy, double size) {
    // A heart `size` wide, its dip at (cx, cy - size / 4).
    const double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.1, cx - s * 0.9, cy - s * 1.1, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.9, cy - s * 1.1, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

// The round end is centred 1.9 r below the top, so the whole drop is 2.9 r high. The tear (top
// -10, r 9) has its centre at 7.1 and its lowest point at 16.1, before the outline.
void dropPath(cairo_t* cr, double cx, double top, double r) {
    // A drop hanging from (cx, top), round end of radius r below.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, top);
    cairo_curve_to(cr, cx + r * 0.3, top + r * 0.8, cx + r, top + r * 1.2, cx + r, top + r * 1.9);
    // With y down, growing angles turn clockwise on screen, so 0 to pi runs from the right side
    // through the bottom to the left, where the next curve picks up.
    cairo_arc(cr, cx, top + r * 1.9, r, 0, M_PI);
    cairo_curve_to(cr, cx - r, top + r * 1.2, cx - r * 0.3, top + r * 0.8, cx, top);
    cairo_close_path(cr);
}

// --- head --------------------------------------------------------------------------------------

void drawHead(cairo_t* cr) {
    ellipse(cr, 0, 0, kHeadRx, kHeadRy);
    fillStroke(cr, kPigPink, kOutline, kOut);
    for (double side : {-1.0, 1.0}) {
        circle(cr, side * kCheekX, kCheekY, 20);
        fillStroke(cr, kPigSnout, kOutline, 0, 0.7);
    }
    ellipse(cr, 0, kSnoutY, 52, 36);
    fillStroke(cr, kPigSnout, kOutline, kOut);
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side * 18, kSnoutY, 9, 14);
        fillStroke(cr, kOutline, kOutline, 0);
    }
}

// All x values are multiplied by `side`, so one set of points gives both ears. The inner triangle
// is a lighter tint laid over the outer one without an outline of its own.
void drawEar(cairo_t* cr, double side) {
    // Root at (0, 0), tip up and outwards; `side` +1 for the pet's left ear as seen on the right.
    cairo_move_to(cr, side * -28, -14);
    cairo_line_to(cr, side * 36, -66);
    cairo_line_to(cr, side * 32, 22);
    cairo_close_path(cr);
    fillStroke(cr, kPigPinkDark, kOutline, kOut);
    cairo_move_to(cr, side * -8, -12);
    cairo_line_to(cr, side * 26, -42);
    cairo_line_to(cr, side * 22, 6);
    cairo_close_path(cr);
    fillStroke(cr, shade(kPigPink, 0.3), kOutline, 0);
}

// The highlight sits up and to the right of the centre and is not mirrored, so the same picture
// serves both eyes with the light coming from one direction.
void drawEyeOpen(cairo_t* cr) {
    ellipse(cr, 0, 0, 16, 20);
    fillStroke(cr, kOutline, kOutline, 0);
    circle(cr, 5, -7, 5.6);
    fillStroke(cr, kWhite, kOutline, 0);
}

// Reuses the open eye but clips it to y >= 0, which leaves the lower half. The lid line is drawn
// after the restore, because the clip would otherwise cut away the half of its width that lies
// above 0.
void drawEyeHalf(cairo_t* cr) {
    // A heavy lid over the top half: sleepy or sad.
    cairo_save(cr);
    cairo_rectangle(cr, -30, 0, 60, 30);
    cairo_clip(cr);
    drawEyeOpen(cr);
    cairo_restore(cr);
    cairo_move_to(cr, -19, 0);
    cairo_line_to(cr, 19, 0);
    stroke(cr, kOutline, 6);
}

void drawEyeLine(cairo_t* cr) {
    cairo_move_to(cr, -16, 0);
    cairo_line_to(cr, 16, 0);
    stroke(cr, kOutline, 7);
}

// The lower part of a circle, from 27 to 153 degrees: the ends lie near y = 0 and the middle sags
// to y = 9. The happy eye below is the same arc turned over, with its top at y = -7.
void drawEyeSleep(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -8, 17, 0.15 * M_PI, 0.85 * M_PI);
    stroke(cr, kOutline, 7);
}

void drawEyeHappy(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 10, 17, 1.15 * M_PI, 1.85 * M_PI);
    stroke(cr, kOutline, 7);
}

// `side` is +1 for the left eye here, the reverse of drawEar, where the left ear gets -1. With +1
// the line goes (-14, -13), (13, 0), (-14, 13), which is ">".
void drawEyeSqueeze(cairo_t* cr, double side) {
    // ">" for the eye on the left of the picture, "<" for the other: screwed shut.
    cairo_move_to(cr, -side * 14, -13);
    cairo_line_to(cr, side * 13, 0);
    cairo_line_to(cr, -side * 14, 13);
    stroke(cr, kOutline, 7);
}

// Larger than the other eyes: 22 plus half of the 5 wide outline reaches 24.5 from the centre,
// which is why this picture is registered at 60 by 60 and not at 56 by 60.
void drawEyeWide(cairo_t* cr) {
    circle(cr, 0, 0, 22);
    fillStroke(cr, kWhite, kOutline, 5);
    circle(cr, 0, 2, 12);
    fillStroke(cr, kOutline, kOutline, 0);
    circle(cr, 4, -3, 4);
    fillStroke(cr, kWhite, kOutline, 0);
}

void drawBrow(cairo_t* cr) {
    cairo_move_to(cr, -16, 0);
    cairo_line_to(cr, 16, 0);
    stroke(cr, kOutline, 8);
}

// An arc around a point above the pivot, from 36 to 144 degrees: the corners lie at about y = 0
// and the middle at y = 12. The frown puts its centre below the pivot and uses the upper part of
// the circle.
void drawMouthSmile(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -16, 28, 0.2 * M_PI, 0.8 * M_PI);
    stroke(cr, kOutline, kOut);
}

void drawMouthFrown(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 22, 24, 1.2 * M_PI, 1.8 * M_PI);
    stroke(cr, kOutline, kOut);
}

// Built in three passes: cavity, tongue clipped to the cavity, then the rim. The tongue reaches
// down to y = 32 while the mouth ends at 26, so without the clip it would hang out; the rim comes
// last so that the tongue cannot cover its inner half.
void drawMouthOpen(cairo_t* cr) {
    ellipse(cr, 0, 0, 22, 26);
    fillStroke(cr, kMouthInside, kOutline, 0);
    cairo_save(cr);
    ellipse(cr, 0, 0, 22, 26);
    cairo_clip(cr);
    ellipse(cr, 0, 20, 16, 12);
    fillStroke(cr, kTongue, kOutline, 0);
    cairo_restore(cr);
    ellipse(cr, 0, 0, 22, 26);
    stroke(cr, kOutline, 6);
}

// The same three passes as the open mouth, on a half disc with a flat top at y = -12 and its
// lowest point at 22. The outline is written out three times because filling, clipping and
// stroking each use up the path; a change of shape has to be made in all three.
void drawMouthLaugh(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -34, -12);
    cairo_line_to(cr, 34, -12);
    cairo_arc(cr, 0, -12, 34, 0, M_PI);
    cairo_close_path(cr);
    fillStroke(cr, kMouthInside, kOutline, 0);
    cairo_save(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -12, 34, 0, M_PI);
    cairo_close_path(cr);
    cairo_clip(cr);
    ellipse(cr, 0, 18, 20, 12);
    fillStroke(cr, kTongue, kOutline, 0);
    cairo_restore(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -34, -12);
    cairo_line_to(cr, 34, -12);
    cairo_arc(cr, 0, -12, 34, 0, M_PI);
    cairo_close_path(cr);
    stroke(cr, kOutline, 6);
}

void drawMouthFlat(cairo_t* cr) {
    cairo_move_to(cr, -18, 0);
    cairo_line_to(cr, 18, 0);
    stroke(cr, kOutline, kOut);
}

// Four curves, 14 wide each, from x = -28 to 28. Even steps bulge up (control points at -6) and
// end at y = 4, odd ones bulge down (10) and end at -2, so the joints are (-14, 4), (0, -2), (14,
// 4) and (28, -2).
void drawMouthWavy(cairo_t* cr) {
    cairo_move_to(cr, -28, 4);
    for (int i = 0; i < 4; ++i) {
        const double x = -28 + 14 * i;
        cairo_curve_to(cr, x + 4, (i % 2 ? 10 : -6), x + 10, (i % 2 ? 10 : -6), x + 14, (i % 2 ? -2 : 4));
    }
    stroke(cr, kOutline, 7);
}

void drawMouthO(cairo_t* cr) {
    ellipse(cr, 0, 0, 11, 13);
    fillStroke(cr, kMouthInside, kOutline, 5);
}

void drawBlush(cairo_t* cr) {
    ellipse(cr, 0, 0, 22, 13);
    fillStroke(cr, hex(0xE8505B), kOutline, 0, 0.5);
}

// --- glasses (on the eye line, eyes at x = +-48) -----------------------------------------------------

void temples(cairo_t* cr, Rgb colour, double from, double y) {
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, side * from, y);
        cairo_line_to(cr, side * 114, y - 6);
        stroke(cr, colour, 7);
    }
}

// The origin is the point midway between the eyes, so lenses are placed at or around x = +-48. A
// number outside 1 to 5 draws nothing.
void drawGlasses(cairo_t* cr, int n) {
    switch (n) {
        case 1: {  // Black sunglasses: wide dark lenses, a shine across each.
            temples(cr, kOutline, 80, -8);
            for (double side : {-1.0, 1.0}) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, side * 12, -22);
                cairo_line_to(cr, side * 84, -22);
                cairo_curve_to(cr, side * 86, 6, side * 72, 24, side * 50, 24);
                cairo_curve_to(cr, side * 26, 24, side * 12, 6, side * 12, -22);
                cairo_close_path(cr);
                fillStroke(cr, hex(0x16161C), hex(0x000000), 6);
                cairo_move_to(cr, side * 30, -12);
                cairo_line_to(cr, side * 48, -16);
                stroke(cr, hex(0x8A8F9C), 5);
            }
            // The bridge starts and ends at x = +-14, a little inside the lenses' inner edges at
            // 12, so no gap shows between them.
            cairo_move_to(cr, -14, -18);
            cairo_curve_to(cr, -6, -24, 6, -24, 14, -18);
            stroke(cr, hex(0x16161C), 7);
            break;
        }
        case 2: {  // Heart glasses: red hearts in a pink frame.
            temples(cr, hex(0xE0457B), 78, -10);
            for (double side : {-1.0, 1.0}) {
                heartPath(cr, side * 48, 2, 70);
                fillStroke(cr, hex(0xE4323F), hex(0xE0457B), 6);
                // The offset of -14 is added after the mirroring, so the shine sits on the left of
                // both hearts instead of being mirrored.
                circle(cr, side * 48 - 14, -10, 5);
                fillStroke(cr, kWhite, kOutline, 0, 0.8);
            }
            cairo_move_to(cr, -16, -8);
            cairo_line_to(cr, 16, -8);
            stroke(cr, hex(0xE0457B), 6);
            break;
        }
        case 3: {  // Mysterious blue glasses: round midnight lenses with a star glint, thin gold rims.
            temples(cr, hex(0xC9A227), 80, -4);
            for (double side : {-1.0, 1.0}) {
                circle(cr, side * 48, 0, 34);
                // The gradient runs over the lens's full height, -34 to 34, in the coordinates in
                // force when it becomes the source.
                cairo_pattern_t* p = cairo_pattern_create_linear(0, -34, 0, 34);
                cairo_pattern_add_color_stop_rgb(p, 0, 0.12, 0.18, 0.52);
                cairo_pattern_add_color_stop_rgb(p, 1, 0.36, 0.16, 0.56);
                cairo_set_source(cr, p);
                // Keeps the circle as the current path so that the gold rim can be stroked along
                // it without building it again.
                cairo_fill_preserve(cr);
                // Drops this function's own reference; the context holds another one for as long
                // as the pattern is its source, so destroying it here is in order.
                cairo_pattern_destroy(p);
                stroke(cr, hex(0xC9A227), 5);
                drawStar(cr, side * 48 + 12, -12, 10, kWhite);
            }
            cairo_move_to(cr, -14, -4);
            cairo_line_to(cr, 14, -4);
            stroke(cr, hex(0xC9A227), 5);
            break;
        }
        case 4: {  // Cute pink glasses: cat-eye frames with clear pink lenses and tiny gems.
            temples(cr, hex(0xF06AA8), 82, -18);
            for (double side : {-1.0, 1.0}) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, side * 14, -12);
                cairo_curve_to(cr, side * 30, -26, side * 70, -30, side * 92, -34);
                cairo_curve_to(cr, side * 84, -8, side * 76, 22, side * 48, 24);
                cairo_curve_to(cr, side * 24, 24, side * 12, 10, side * 14, -12);
                cairo_close_path(cr);
                fillStroke(cr, hex(0xFFD6E8), hex(0xF06AA8), 9);
                circle(cr, side * 86, -28, 4);
                fillStroke(cr, kWhite, kOutline, 0);
            }
            cairo_move_to(cr, -14, -10);
            cairo_line_to(cr, 14, -10);
            stroke(cr, hex(0xF06AA8), 7);
            break;
        }
        case 5: {  // Youthful blue glasses: big round sky-blue frames, clear lenses.
            temples(cr, hex(0x3CB6F0), 84, -4);
            for (double side : {-1.0, 1.0}) {
                circle(cr, side * 48, 0, 36);
                fillStroke(cr, kWhite, hex(0x3CB6F0), 12, 0.25);
                // The circle is traced again for a rim without the 0.25 passed to the first call,
                // which is there to keep the lens itself faint.
                circle(cr, side * 48, 0, 36);
                stroke(cr, hex(0x3CB6F0), 11);
                cairo_new_sub_path(cr);
                // From 198 to 252 degrees, the upper left part of a smaller circle: a reflection
                // just inside the rim, on the same side in both lenses.
                cairo_arc(cr, side * 48, 0, 24, 1.1 * M_PI, 1.4 * M_PI);
                stroke(cr, kWhite, 5);
            }
            cairo_move_to(cr, -12, -6);
            cairo_curve_to(cr, -4, -14, 4, -14, 12, -6);
            stroke(cr, hex(0x3CB6F0), 9);
            break;
        }
        default:
            break;
    }
}

// --- body ------------------------------------------------------------------------------------------

void drawBody(cairo_t* cr) {
    ellipse(cr, 0, -kBodyRy, kBodyRx, kBodyRy);
    fillStroke(cr, kPigPink, kOutline, kOut);
    ellipse(cr, 0, -96, 80, 60);
    fillStroke(cr, shade(kPigPink, 0.35), kOutline, 0);
}

// A garment on the body: the body's ellipse (a little wider) below a neckline, and for the dresses
// a flared skirt at the bottom. The head covers the body's top down to about y = -160, so whatever
// a garment shows at the chest sits below that.
void necklinePath(cairo_t* cr) {
    cairo_move_to(cr, -220, -205);
    cairo_line_to(cr, -70, -205);
    cairo_curve_to(cr, -40, -178, 40, -178, 70, -205);
    cairo_line_to(cr, 220, -205);
    cairo_line_to(cr, 220, 40);
    cairo_line_to(cr, -220, 40);
    cairo_close_path(cr);
}

// The waist at y = -90 is 248 wide and lies inside the body shell; the hem at y = -26 is 328 wide
// and stands out on both sides, where the shell has already narrowed to about 98 from the middle.
void skirtPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -124, -90);
    cairo_line_to(cr, 124, -90);
    cairo_curve_to(cr, 146, -64, 158, -44, 164, -26);
    cairo_curve_to(cr, 60, -16, -60, -16, -164, -26);
    cairo_curve_to(cr, -158, -44, -146, -64, -124, -90);
    cairo_close_path(cr);
}

// The garment's outer edge, 4 wider than the body all round, so it covers the body's own outline,
// half of which (4 of 8) lies outside the body's ellipse.
void bodyShellPath(cairo_t* cr) { ellipse(cr, 0, -kBodyRy, kBodyRx + 4, kBodyRy + 4); }

// Paints a garment's cloth into its shape and outlines it. With a skirt `paint` runs twice, first
// inside the skirt and then inside the shell, so it has to draw the same thing both times, or the
// pattern breaks where the two meet. It may paint well past the edges, since the clips trim it.
// What callers draw after this returns is not clipped.
void withDressClip(cairo_t* cr, bool skirt, const std::function<void()>& paint) {
    // The skirt goes first: the shell painted next covers its waist and the inner part of its
    // outline, leaving just the flared ends visible beside the body.
    if (skirt) {
        cairo_save(cr);
        skirtPath(cr);
        cairo_clip(cr);
        paint();
        cairo_restore(cr);
        skirtPath(cr);
        stroke(cr, kOutline, kOutSmall + 1);
    }
    cairo_save(cr);
    bodyShellPath(cr);
    cairo_clip(cr);
    necklinePath(cr);
    // A second clip narrows the first, so the cloth lands where shell and neckline region overlap.
    // The restore afterwards is needed because a clip can be made smaller but not larger.
    cairo_clip(cr);
    paint();
    cairo_restore(cr);
    // Outline: the shell below the neckline, then the neckline inside the shell.
    cairo_save(cr);
    necklinePath(cr);
    cairo_clip(cr);
    bodyShellPath(cr);
    stroke(cr, kOutline, kOutSmall + 1);
    cairo_restore(cr);
    cairo_save(cr);
    bodyShellPath(cr);
    cairo_clip(cr);
    // The top edge of necklinePath again, this time as an open line, since stroking the closed
    // path would also run along its sides and bottom. The two have to be changed together.
    cairo_move_to(cr, -220, -205);
    cairo_line_to(cr, -70, -205);
    cairo_curve_to(cr, -40, -178, 40, -178, 70, -205);
    cairo_line_to(cr, 220, -205);
    stroke(cr, kOutline, kOutSmall + 1);
    cairo_restore(cr);
}

// Covers x from -200 to 200 and y from -260 to 20, more than shell and skirt take up. It relies on
// the clip set by withDressClip to keep the colour inside the garment.
void fillAll(cairo_t* cr, Rgb c) {
    cairo_rectangle(cr, -200, -260, 400, 280);
    setColor(cr, c);
    cairo_fill(cr);
}

// Five petals 72 degrees apart, centred 0.6 r from the middle with radius 0.5 r, so neighbours
// overlap and the flower reaches 1.1 r. For r = 26 that is 28.6.
void flower(cairo_t* cr, double cx, double cy, double r, Rgb petal, Rgb middle) {
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5;
        circle(cr, cx + r * 0.6 * std::cos(a), cy + r * 0.6 * std::sin(a), r * 0.5);
        fillStroke(cr, petal, kOutline, 0);
    }
    circle(cr, cx, cy, r * 0.3);
    fillStroke(cr, middle, kOutline, 0);
}

// Cloth goes through withDressClip; bows, buttons, garlands and other trimmings follow unclipped
// on top. Coordinates are those of the body, with y = 0 at its bottom. A number outside 1 to 5
// draws nothing.
void drawDress(cairo_t* cr, int n) {
    switch (n) {
        case 1:  // Rainbow dress: six bands from red at the collar to violet at the hem.
            withDressClip(cr, true, [cr] {
                const Rgb bands[6] = {hex(0xE84A4A), hex(0xF59B3D), hex(0xF7D948),
                                      hex(0x6CC46A), hex(0x4D9BE6), hex(0x9B6AD6)};
                for (int i = 0; i < 6; ++i) {
                    // Bands start 38.7 apart but are 40 high, so each overlaps the one before by
                    // 1.3 and no seam shows. The first starts at -232, the last ends at 1.5, under
                    // the garment's outline.
                    cairo_rectangle(cr, -200, -232 + i * 38.7, 400, 40);
                    setColor(cr, bands[i]);
                    cairo_fill(cr);
                }
            });
            break;
        case 2:  // Pink sportswear: a zipped hot-pink track top with white side stripes.
            withDressClip(cr, false, [cr] {
                fillAll(cr, hex(0xE84D8A));
                for (double side : {-1.0, 1.0}) {
                    // Subtracting 9 after the mirroring centres the 18 wide stripe on +-104,
                    // giving -113 to -95 and 95 to 113.
                    cairo_rectangle(cr, side * 104 - 9, -240, 18, 260);
                    setColor(cr, kWhite);
                    cairo_fill(cr);
                }
                cairo_rectangle(cr, -200, -44, 400, 60);
                setColor(cr, hex(0xC23670));
                cairo_fill(cr);
            });
            cairo_move_to(cr, 0, -190);
            cairo_line_to(cr, 0, -40);
            stroke(cr, hex(0x8F2352), 5);
            roundRect(cr, -8, -150, 16, 26, 4);
            fillStroke(cr, hex(0xD9D9D9), kOutline, 3);
            break;
        case 3:  // Hawaii dress: teal with hibiscus flowers, and a flower garland at the neck.
            withDressClip(cr, true, [cr] {
                fillAll(cr, hex(0x2BB3A3));
                const double spots[7][2] = {{-90, -150}, {30, -170},  {100, -110}, {-40, -100},
                                            {60, -50},   {-110, -40}, {0, -20}};
                for (const auto& s : spots) {
                    // The leaf is drawn before its flower, so the petals overlap it.
                    ellipse(cr, s[0] + 22, s[1] + 14, 16, 7);
                    fillStroke(cr, hex(0x1E7F4E), kOutline, 0);
                    flower(cr, s[0], s[1], 26, hex(0xF4734B), hex(0xFFD23F));
                }
            });
            for (int i = 0; i < 9; ++i) {
                // Spreads nine blossoms along the lower half of an ellipse, from 0.12 pi to 0.88
                // pi. The first lands at about (-89, -168), the fifth (i = 4) at (0, -150) as the
                // lowest, and the ninth mirrors the first.
                const double a = M_PI * (0.12 + 0.76 * i / 8.0);
                const Rgb c = (i % 3 == 0) ? hex(0xFFD23F) : (i % 3 == 1 ? hex(0xF45B9A) : kWhite);
                circle(cr, -96 * std::cos(a), -178 + 28 * std::sin(a), 12);
                fillStroke(cr, c, kOutline, 3);
            }
            break;
        case 4:  // Cute pink dress: white polka dots, a frilly hem and a big bow.
            withDressClip(cr, true, [cr] {
                fillAll(cr, hex(0xFFB3D1));
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 9; ++col) {
                        // Odd rows are shifted by 22, about half of the 45 between columns, which
                        // staggers the dots. The grid runs past the cloth and is trimmed by the
                        // clip.
                        circle(cr, -180 + col * 45 + (row % 2) * 22, -230 + row * 36, 8);
                        fillStroke(cr, kWhite, kOutline, 0);
                    }
            });
            for (int i = 0; i < 11; ++i) {
                // Frills 30 apart from x = -150 to 150; with radius 14 and the outline they just
                // meet. The height runs from -22 at both ends to -28 in the middle.
                circle(cr, -150 + i * 30, -22 + 6 * std::fabs(i - 5.0) / 5.0 - 6, 14);
                fillStroke(cr, kWhite, kOutline, 3);
            }
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, 0, -140);
                cairo_line_to(cr, side * 56, -168);
                cairo_line_to(cr, side * 56, -112);
                cairo_close_path(cr);
                fillStroke(cr, hex(0xE0308A), kOutline, kOutSmall);
            }
            // The knot comes after both loops to cover the point where their tips meet.
            circle(cr, 0, -140, 13);
            fillStroke(cr, hex(0xB81F6E), kOutline, kOutSmall);
            break;
        case 5:  // Red christmas dress: white fur at neck and hem, gold buttons, a sprig of holly.
            withDressClip(cr, true, [cr] { fillAll(cr, hex(0xD62828)); });
            for (int i = 0; i < 12; ++i) {
                // Neighbours are about 29.3 apart and 30 wide and have no outline, so they merge
                // into one uneven strip.
                circle(cr, -160 + i * 29, -26 + (i % 2) * 4, 15);
                fillStroke(cr, kWhite, kOutline, 0);
            }
            // A black belt with a gold buckle.
            cairo_save(cr);
            bodyShellPath(cr);
            cairo_clip(cr);
            cairo_rectangle(cr, -200, -92, 400, 20);
            setColor(cr, hex(0x222222));
            cairo_fill(cr);
            cairo_restore(cr);
            // The current path is not part of what cairo_save and cairo_restore keep, so the
            // buckle starts from an explicitly empty one.
            cairo_new_path(cr);
            roundRect(cr, -16, -96, 32, 28, 4);
            fillStroke(cr, kGold, kOutline, 3);
            for (int i = 0; i < 2; ++i) {
                circle(cr, 0, -140 + i * 28, 8);
                fillStroke(cr, kGold, kOutline, 3);
            }
            for (double a : {-0.5, 0.5}) {
                // Saved and restored for each leaf; otherwise the second would add its shift and
                // turn to those of the first. The leaves tilt 0.5 radians either way from a common
                // base at (-84, -124).
                cairo_save(cr);
                cairo_translate(cr, -84, -124);
                cairo_rotate(cr, a);
                ellipse(cr, 0, -18, 10, 20);
                fillStroke(cr, hex(0x2E8B3A), kOutline, 3);
                cairo_restore(cr);
            }
            for (double dx : {-8.0, 6.0}) {
                circle(cr, -84 + dx, -120, 7);
                fillStroke(cr, hex(0xB5121B), kOutline, 2);
            }
            break;
        default:
            break;
    }
}

// Hangs straight down from the shoulder: the upper end lies just above the pivot at y = -2 and the
// tip at 82, so rotating the piece swings the arm from its top. The darker patch near the tip is
// the trotter.
void drawArm(cairo_t* cr) {
    ellipse(cr, 0, 40, 19, 42);
    fillStroke(cr, kPigPink, kOutline, kOutSmall + 1);
    ellipse(cr, 0, 72, 14, 9);
    fillStroke(cr, kPigPinkDark, kOutline, 0);
}

// One curl stroked twice, 14 wide in the outline colour and 7 wide in pink, which leaves an edge
// of 3.5 on each side. The first stroke clears the path, so the curve is repeated and both copies
// have to stay the same.
void drawTail(cairo_t* cr) {
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 20, -4, 40, -20, 34, -34);
    cairo_curve_to(cr, 28, -46, 12, -40, 16, -28);
    cairo_curve_to(cr, 20, -16, 44, -10, 54, -22);
    stroke(cr, kOutline, 14);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 20, -4, 40, -20, 34, -34);
    cairo_curve_to(cr, 28, -46, 12, -40, 16, -28);
    cairo_curve_to(cr, 20, -16, 44, -10, 54, -22);
    stroke(cr, kPigPinkDark, 7);
}

// Entries are x, y and radius. Each makes a flattened blot and two droplets whose offsets scale
// with the radius: {-80, -150, 24} gives a blot 48 by 36, a droplet of radius 6 at (-53.6, -162)
// and one of 4.3 at (-101.6, -133.2). `count` must not exceed the rows in the table, as the
// pointer carries no length.
void mudSplats(cairo_t* cr, const double (*spots)[3], int count) {
    for (int i = 0; i < count; ++i) {
        const double x = spots[i][0], y = spots[i][1], r = spots[i][2];
        ellipse(cr, x, y, r, r * 0.75);
        fillStroke(cr, kMud, kMudDark, 3, 0.85);
        circle(cr, x + r * 1.1, y - r * 0.5, r * 0.25);
        fillStroke(cr, kMud, kMudDark, 0, 0.85);
        circle(cr, x - r * 0.9, y + r * 0.7, r * 0.18);
        fillStroke(cr, kMud, kMudDark, 0, 0.85);
    }
}

// Positions are in the body's coordinates. The count passed on has to follow the table when a spot
// is added or removed; the same goes for the head's.
void drawMudBody(cairo_t* cr) {
    static const double spots[][3] = {{-80, -150, 24}, {70, -180, 18}, {40, -70, 30}, {-100, -60, 20}, {110, -110, 16}};
    mudSplats(cr, spots, 5);
}

void drawMudHead(cairo_t* cr) {
    static const double spots[][3] = {{-70, -64, 18}, {84, -30, 14}, {20, -90, 12}, {-96, 52, 12}};
    mudSplats(cr, spots, 4);
}

// --- feet ------------------------------------------------------------------------------------------

void drawFoot(cairo_t* cr) {
    roundRect(cr, -34, -30, 68, 60, 20);
    fillStroke(cr, kPigPinkDark, kOutline, kOut - 2);
    cairo_move_to(cr, 0, 12);
    cairo_line_to(cr, 0, 28);
    stroke(cr, kOutline, 5);
}

// The common base of the five shoes. `top` sets how high the upper reaches: its crown lies about
// 1.5 below that value, so -22 gives a boot and 2 a low shoe. The sole, from y = 22 to 36, is
// drawn last and hides the upper's lower edge at 26.
void soleAndUpper(cairo_t* cr, Rgb upper, Rgb sole, double top) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -36, top + 12);
    cairo_curve_to(cr, -36, top - 2, 36, top - 2, 36, top + 12);
    cairo_line_to(cr, 40, 26);
    cairo_line_to(cr, -40, 26);
    cairo_close_path(cr);
    fillStroke(cr, upper, kOutline, kOutSmall + 1);
    roundRect(cr, -42, 22, 84, 14, 6);
    fillStroke(cr, sole, kOutline, kOutSmall);
}

// Adds the trimmings that tell the pairs apart on top of soleAndUpper. One picture serves both
// feet, so a detail placed off centre appears on the same side of each. A number outside 1 to 5
// draws nothing.
void drawShoe(cairo_t* cr, int n) {
    switch (n) {
        case 1: {  // Blue bow shoes.
            soleAndUpper(cr, hex(0x3D7BD9), hex(0x244C8F), -6);
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, 0, 4);
                cairo_line_to(cr, side * 24, -8);
                cairo_line_to(cr, side * 24, 16);
                cairo_close_path(cr);
                fillStroke(cr, hex(0x9ED3FF), kOutline, 4);
            }
            circle(cr, 0, 4, 7);
            fillStroke(cr, hex(0x9ED3FF), kOutline, 4);
            break;
        }
        case 2: {  // Kid's shoes: red trainers with white straps and toe.
            soleAndUpper(cr, hex(0xE4473C), kWhite, -4);
            for (double y : {2.0, 14.0}) {
                roundRect(cr, -30, y - 4, 60, 8, 3);
                fillStroke(cr, kWhite, kOutline, 3);
            }
            ellipse(cr, 0, 22, 26, 7);
            fillStroke(cr, kWhite, kOutline, 3);
            break;
        }
        case 3: {  // Sailor jupiter shoes: green boots with a white cuff and a pink bow.
            soleAndUpper(cr, hex(0x2FA35A), hex(0x1F6E3C), -22);
            // The cuff spans y = -26 to -12, and the bow's tips meet at -19, the middle of it.
            roundRect(cr, -38, -26, 76, 14, 6);
            fillStroke(cr, kWhite, kOutline, 4);
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, 0, -19);
                cairo_line_to(cr, side * 16, -28);
                cairo_line_to(cr, side * 16, -10);
                cairo_close_path(cr);
                fillStroke(cr, hex(0xF45B9A), kOutline, 3);
            }
            break;
        }
        case 4: {  // Cute pink shoes: pink strap shoes with a heart buckle.
            soleAndUpper(cr, hex(0xFF8FC0), hex(0xD45A8E), 2);
            cairo_move_to(cr, -36, 0);
            cairo_line_to(cr, 36, 0);
            stroke(cr, hex(0xD45A8E), 8);
            heartPath(cr, 0, 2, 22);
            fillStroke(cr, hex(0xE4323F), kOutline, 3);
            break;
        }
        case 5: {  // Stylish purple shoes: shiny purple with a gold buckle and a heel.
            // The heel is drawn before the shoe so that the sole covers its upper part; the
            // stretch from y = 36 to 44 remains visible below.
            roundRect(cr, 26, 24, 14, 20, 3);
            fillStroke(cr, hex(0x4B2580), kOutline, 4);
            soleAndUpper(cr, hex(0x8A4FD1), hex(0x4B2580), -8);
            roundRect(cr, -12, -2, 24, 18, 3);
            fillStroke(cr, kGold, kOutline, 3);
            roundRect(cr, -5, 3, 10, 8, 2);
            fillStroke(cr, hex(0x8A4FD1), kOutline, 0);
            cairo_move_to(cr, -26, -2);
            cairo_line_to(cr, -18, -6);
            stroke(cr, hex(0xD7B8FF), 4);
            break;
        }
        default:
            break;
    }
}

// --- props -----------------------------------------------------------------------------------------

void drawTear(cairo_t* cr) {
    dropPath(cr, 0, -10, 9);
    fillStroke(cr, kTearBlue, hex(0x2B7FC0), 3);
}

void drawSweat(cairo_t* cr) {
    dropPath(cr, 0, -14, 11);
    fillStroke(cr, hex(0xA8E0FF), hex(0x4A9ED8), 3);
    circle(cr, -3, 12, 3);
    fillStroke(cr, kWhite, kOutline, 0);
}

void drawDrool(cairo_t* cr) {
    dropPath(cr, 0, -12, 8);
    fillStroke(cr, hex(0xCFEFFF), hex(0x7CC3EA), 3);
}

void drawZ(cairo_t* cr) {
    cairo_move_to(cr, -15, -16);
    cairo_line_to(cr, 15, -16);
    cairo_line_to(cr, -15, 16);
    cairo_line_to(cr, 15, 16);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 14);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Keeps the path after the wide white stroke, so the blue one runs along the same line and
    // leaves a white border of 3.5 that sets the letter off from dark backgrounds.
    cairo_stroke_preserve(cr);
    stroke(cr, kZBlue, 7);
}

void drawNote(cairo_t* cr) {
    ellipse(cr, -8, 14, 11, 8);
    fillStroke(cr, hex(0x7B4BC4), kOutline, 3);
    cairo_move_to(cr, 2, 12);
    cairo_line_to(cr, 2, -22);
    cairo_curve_to(cr, 10, -16, 18, -14, 16, -2);
    stroke(cr, hex(0x7B4BC4), 5);
}

void drawQuestion(cairo_t* cr) { centredText(cr, "?", 0, 0, 56, hex(0xF28C28)); }

void drawExclaim(cairo_t* cr) { centredText(cr, "!", 0, 0, 58, hex(0xE4473C)); }

// drawStar fills the shape and the loop traces its edge: ten corners 36 degrees apart, starting at
// the top, alternating between radius 24 and 10.8. A new size has to be entered in the fill call
// and in the loop alike.
void drawStarProp(cairo_t* cr) {
    drawStar(cr, 0, 0, 24, kSun);
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = (i % 2 == 0) ? 24 : 24 * 0.45;
        // After cairo_new_sub_path there is no current point, so the first cairo_line_to acts as a
        // move and no separate start is needed.
        cairo_line_to(cr, rr * std::cos(a), rr * std::sin(a));
    }
    cairo_close_path(cr);
    stroke(cr, hex(0xE09A1A), 3);
}

void drawHeart(cairo_t* cr) {
    heartPath(cr, 0, 0, 32);
    fillStroke(cr, hex(0xF0435A), kOutline, 3);
}

// Wings first, so the dark body covers the place where they meet.
void drawFly(cairo_t* cr) {
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side * 8, -8, 8, 6);
        fillStroke(cr, hex(0xDCE6EE), hex(0x8898A8), 2, 0.9);
    }
    ellipse(cr, 0, 2, 8, 6);
    fillStroke(cr, hex(0x20242A), kOutline, 0);
}

// The pivot is at the lower left, where the bubbles start, so scaling the piece makes the thought
// grow out of that point. The bone is drawn over the edge of the meat.
void drawThought(cairo_t* cr) {
    // Two small bubbles rising from the pivot to a cloud holding a drumstick.
    circle(cr, 4, -4, 6);
    fillStroke(cr, kWhite, kOutline, 3);
    circle(cr, 18, -20, 9);
    fillStroke(cr, kWhite, kOutline, 3);
    drawCloud(cr, 74, -70, 58);
    cairo_new_sub_path(cr);
    ellipse(cr, 64, -74, 30, 20);
    fillStroke(cr, hex(0xD9853B), kOutline, 4);
    roundRect(cr, 88, -80, 24, 10, 4);
    fillStroke(cr, kCream, kOutline, 3);
    circle(cr, 114, -80, 6);
    fillStroke(cr, kCream, kOutline, 3);
}

void drawFood(cairo_t* cr) {
    // An apple with a leaf.
    circle(cr, -10, 4, 22);
    circle(cr, 10, 4, 22);
    fillStroke(cr, hex(0xE2343B), kOutline, 4);
    cairo_move_to(cr, 0, -14);
    cairo_line_to(cr, 2, -26);
    stroke(cr, hex(0x6B4226), 4);
    ellipse(cr, 12, -24, 10, 5);
    fillStroke(cr, kLeaf, kOutline, 2);
    ellipse(cr, -10, -6, 5, 8);
    fillStroke(cr, kWhite, kOutline, 0, 0.6);
}

void drawCrumb(cairo_t* cr) {
    circle(cr, 0, 0, 5);
    fillStroke(cr, hex(0xC98B55), kOutline, 2);
}

// The two control points of each side coincide close to the centre, such as (3, -3), which pulls
// the sides inwards and leaves four thin points 18 from the middle.
void drawSparkle(cairo_t* cr) {
    cairo_move_to(cr, 0, -18);
    cairo_curve_to(cr, 3, -3, 3, -3, 18, 0);
    cairo_curve_to(cr, 3, 3, 3, 3, 0, 18);
    cairo_curve_to(cr, -3, 3, -3, 3, -18, 0);
    cairo_curve_to(cr, -3, -3, -3, -3, 0, -18);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xFFF6B0), hex(0xE8B923), 2);
}

void drawDrop(cairo_t* cr) {
    dropPath(cr, 0, -12, 8);
    fillStroke(cr, hex(0x7FCBF5), hex(0x2E8CCB), 2);
}

// The circle is traced a second time so that the rim gets a stroke without the 0.45 handed to the
// first call for the see-through inside.
void drawBubble(cairo_t* cr) {
    circle(cr, 0, 0, 16);
    fillStroke(cr, hex(0xE6F6FF), hex(0x86BBD8), 2, 0.45);
    circle(cr, 0, 0, 16);
    stroke(cr, hex(0x86BBD8), 2);
    circle(cr, -6, -6, 4);
    fillStroke(cr, kWhite, kOutline, 0);
}

// Two passes over the same circles. The first draws them with outlines; the second paints white
// discs 3 smaller, wiping out the outlines that run through neighbouring blobs. A blob of radius
// 18 keeps its own edge, which starts at 16.5, since its disc ends at 15. Merging the loops would
// bring inner lines back.
void drawFoam(cairo_t* cr) {
    const double blobs[][3] = {{-40, 4, 18}, {-16, -6, 22}, {12, -8, 24}, {38, 2, 18}, {0, 10, 20}};
    for (const auto& b : blobs) {
        circle(cr, b[0], b[1], b[2]);
        fillStroke(cr, kWhite, hex(0xB9D7E8), 3);
    }
    for (const auto& b : blobs) {
        circle(cr, b[0], b[1], b[2] - 3);
        fillStroke(cr, kWhite, kOutline, 0);
    }
}

// Painted from back to front: cistern, bowl, foot, then the seat ellipse over the bowl's open top
// edge at y = 0.
void drawToilet(cairo_t* cr) {
    // The bowl the pet sits on, seen from the front; the pivot is the middle of the seat.
    roundRect(cr, -70, -190, 140, 90, 14);
    fillStroke(cr, kWhite, kOutline, kOutSmall);
    roundRect(cr, -28, -176, 56, 14, 6);
    fillStroke(cr, hex(0xC9D3DC), kOutline, 3);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -104, 0);
    cairo_curve_to(cr, -100, 90, -60, 120, -44, 150);
    cairo_line_to(cr, 44, 150);
    cairo_curve_to(cr, 60, 120, 100, 90, 104, 0);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, kOutline, kOutSmall);
    roundRect(cr, -60, 146, 120, 20, 8);
    fillStroke(cr, hex(0xE3E9EF), kOutline, kOutSmall);
    ellipse(cr, 0, 0, 116, 26);
    fillStroke(cr, hex(0x9ED8F5), kOutline, kOutSmall);
}

// Takes the canvas size, then the pivot measured from the top-left corner, all in pixels. The
// arguments match the member order of PartPicture, which the braces below depend on.
PartPicture piece(std::string name, int w, int h, double px, double py, std::function<void(cairo_t*)> draw) {
    return PartPicture{std::move(name), w, h, px, py, std::move(draw)};
}

// Lists the pieces with the canvas each is drawn on. What fits is counted from the pivot: the head
// reaches 132 plus 4 of outline to each side, so a pivot at 150 on a width of 300 leaves 14 free.
// Pieces that replace or overlay one another share size and pivot where they can, so they line up
// when placed at the same point.
std::vector<PartPicture> buildPictures() {
    std::vector<PartPicture> p;
    // Head: the head itself, the two ears (drawn behind it), and the face's pieces.
    p.push_back(piece("pet_head.png", 300, 260, 150, 130, drawHead));
    // The ears' pivots mirror each other as the drawings do: 48 and 44 add up to the width of 92.
    p.push_back(piece("pet_ear_l.png", 92, 112, 48, 78, [](cairo_t* cr) { drawEar(cr, -1); }));
    p.push_back(piece("pet_ear_r.png", 92, 112, 44, 78, [](cairo_t* cr) { drawEar(cr, 1); }));
    p.push_back(piece("pet_eye_open.png", 56, 60, 28, 30, drawEyeOpen));
    p.push_back(piece("pet_eye_half.png", 56, 60, 28, 30, drawEyeHalf));
    p.push_back(piece("pet_eye_line.png", 56, 60, 28, 30, drawEyeLine));
    p.push_back(piece("pet_eye_sleep.png", 56, 60, 28, 30, drawEyeSleep));
    p.push_back(piece("pet_eye_happy.png", 56, 60, 28, 30, drawEyeHappy));
    // The left eye passes +1 and the right one -1, as drawEyeSqueeze counts sides the other way
    // round from drawEar.
    p.push_back(piece("pet_eye_squeeze_l.png", 56, 60, 28, 30, [](cairo_t* cr) { drawEyeSqueeze(cr, 1); }));
    p.push_back(piece("pet_eye_squeeze_r.png", 56, 60, 28, 30, [](cairo_t* cr) { drawEyeSqueeze(cr, -1); }));
    p.push_back(piece("pet_eye_wide.png", 60, 60, 30, 30, drawEyeWide));
    p.push_back(piece("pet_brow.png", 48, 20, 24, 10, drawBrow));
    // The seven mouths have the same canvas and pivot, so an animation can exchange one for
    // another without moving it.
    p.push_back(piece("pet_mouth_smile.png", 110, 90, 55, 45, drawMouthSmile));
    p.push_back(piece("pet_mouth_frown.png", 110, 90, 55, 45, drawMouthFrown));
    p.push_back(piece("pet_mouth_open.png", 110, 90, 55, 45, drawMouthOpen));
    p.push_back(piece("pet_mouth_laugh.png", 110, 90, 55, 45, drawMouthLaugh));
    p.push_back(piece("pet_mouth_flat.png", 110, 90, 55, 45, drawMouthFlat));
    p.push_back(piece("pet_mouth_wavy.png", 110, 90, 55, 45, drawMouthWavy));
    p.push_back(piece("pet_mouth_o.png", 110, 90, 55, 45, drawMouthO));
    p.push_back(piece("pet_blush.png", 56, 36, 28, 18, drawBlush));
    // Numbers start at 1 because 0 stands for nothing worn. `n` is captured by value: the function
    // is kept in the list and called long after the loop variable is gone.
    for (int n = 1; n <= kGarments; ++n)
        p.push_back(piece(glassesName(n), 240, 100, 120, 50, [n](cairo_t* cr) { drawGlasses(cr, n); }));
    // Same canvas and pivot as pet_head.png, so placing both at one point puts the spots where
    // drawMudHead means them.
    p.push_back(piece("pet_mud_head.png", 300, 260, 150, 130, drawMudHead));
    // Body: body, garments over it, arms, tail.
    p.push_back(piece("pet_body.png", 360, 290, 180, 276, drawBody));
    for (int n = 1; n <= kGarments; ++n)
        p.push_back(piece(dressName(n), 360, 290, 180, 276, [n](cairo_t* cr) { drawDress(cr, n); }));
    p.push_back(piece("pet_mud_body.png", 360, 290, 180, 276, drawMudBody));
    // The pivot is 16 below the top edge, at the shoulder, with 94 left below it for the arm.
    p.push_back(piece("pet_arm.png", 60, 110, 30, 16, drawArm));
    p.push_back(piece("pet_tail.png", 80, 70, 12, 50, drawTail));
    // Feet.
    p.push_back(piece("pet_foot.png", 90, 80, 45, 40, drawFoot));
    // Larger than the foot's canvas, since the shoes stand out around it, but again with the pivot
    // at the foot's centre.
    for (int n = 1; n <= kGarments; ++n)
        p.push_back(piece(shoeName(n), 110, 100, 55, 56, [n](cairo_t* cr) { drawShoe(cr, n); }));
    // Props of the moods and scenes.
    p.push_back(piece("pet_tear.png", 30, 40, 15, 14, drawTear));
    p.push_back(piece("pet_sweat.png", 34, 50, 17, 18, drawSweat));
    p.push_back(piece("pet_drool.png", 26, 40, 13, 16, drawDrool));
    p.push_back(piece("pet_z.png", 52, 52, 26, 26, drawZ));
    p.push_back(piece("pet_note.png", 50, 60, 26, 32, drawNote));
    p.push_back(piece("pet_question.png", 50, 70, 25, 35, drawQuestion));
    p.push_back(piece("pet_exclaim.png", 36, 70, 18, 35, drawExclaim));
    p.push_back(piece("pet_star.png", 60, 60, 30, 30, drawStarProp));
    p.push_back(piece("pet_heart.png", 44, 40, 22, 20, drawHeart));
    p.push_back(piece("pet_fly.png", 40, 32, 20, 16, drawFly));
    // The pivot is near the lower left corner, as the thought extends up and to the right from it.
    p.push_back(piece("pet_thought.png", 150, 130, 10, 120, drawThought));
    p.push_back(piece("pet_food.png", 70, 70, 35, 38, drawFood));
    p.push_back(piece("pet_crumb.png", 16, 16, 8, 8, drawCrumb));
    p.push_back(piece("pet_sparkle.png", 42, 42, 21, 21, drawSparkle));
    p.push_back(piece("pet_drop.png", 24, 34, 12, 14, drawDrop));
    p.push_back(piece("pet_bubble.png", 40, 40, 20, 20, drawBubble));
    p.push_back(piece("pet_foam.png", 130, 70, 65, 35, drawFoam));
    p.push_back(piece("pet_toilet.png", 240, 380, 120, 206, drawToilet));
    return p;
}

}  // namespace

// The three name functions accept any number without checking it. dressName(3) gives
// "pet_dress3.png"; dressName(0) gives a name that is not in the list, so test for 0 before
// looking it up with partPicture.
std::string dressName(int n) { return "pet_dress" + std::to_string(n) + ".png"; }
std::string shoeName(int n) { return "pet_shoe" + std::to_string(n) + ".png"; }
std::string glassesName(int n) { return "pet_glasses" + std::to_string(n) + ".png"; }

// Built on the first call and kept until the program ends, so references to the list and its
// entries stay valid. As a local static it is ready even when called while other globals are still
// being constructed, as a namespace-scope vector might not be.
const std::vector<PartPicture>& partPictures() {
    static const std::vector<PartPicture> pictures = buildPictures();
    return pictures;
}

// Compares names one after another and returns a reference into the shared list. An unknown name
// throws std::runtime_error with the name in its message; no substitute is returned.
const PartPicture& partPicture(const std::string& name) {
    for (const PartPicture& p : partPictures())
        if (p.name == name) return p;
    throw std::runtime_error("no pet piece called " + name);
}

namespace {

// An object that exists for the sake of its constructor, which receives the function that
// registers the pieces; nothing else refers to it by name.
const qab::Registrar petPictures([](Registry& r) {
    for (const PartPicture& p : partPictures()) {
        // Drawing function and pivot are copied into the callback, so it does not depend on the
        // loop's reference `p`.
        auto draw = p.draw;
        const double px = p.pivotX, py = p.pivotY;
        // The callback's two numbers are left unnamed because the drawings have fixed pixel sizes
        // and do not adapt to them.
        r.picture(kDir, p.name, p.width, p.height, [draw, px, py](cairo_t* cr, double, double) {
            // Moves the origin from the canvas's top-left corner to the pivot, which is what lets
            // the draw functions treat (0, 0) as the pivot. For the head, (0, 0) then falls on
            // pixel (150, 130).
            cairo_translate(cr, px, py);
            draw(cr);
        });
    }
});

}  // namespace

}  // namespace petart
