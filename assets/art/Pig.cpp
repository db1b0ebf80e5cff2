/*
 * Paints the pig with cairo as a stack of filled shapes from back to front, so each later part
 * hides the joins of those beneath it. Position and size go into the transform once, and all later
 * coordinates are plain grid units with y growing downward. The look switches the scarf, hat, eyes
 * and mouth. The save and restore around the drawing give the caller its own transform back.
 */
#include "Pig.h"

namespace art {

using namespace qab;

void drawPig(cairo_t* cr, double cx, double cy, double size, const PigLook& look) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    const double s = size / 200.0;  // the pig is drawn on a 200-unit-high grid around its centre
    // Strokes scale too: at size 100, s is 0.5 and a 5-unit line comes out 2.5 wide. Size must not
    // be zero, since cairo rejects a zero scale.
    cairo_scale(cr, s, s);
    const double line = 5;

    // Feet, then body, so the body overlaps their tops.
    for (double fx : {-38.0, 38.0}) {
        roundRect(cr, fx - 16, 70, 32, 28, 10);
        fillStroke(cr, kPigPinkDark, kOutline, line);
    }
    ellipse(cr, 0, 38, 72, 58);
    fillStroke(cr, kPigPink, kOutline, line);
    ellipse(cr, 0, 48, 40, 30);  // lighter belly
    fillStroke(cr, shade(kPigPink, 0.35), kOutline, 0);
    // Comes before the head, which then covers the middle of the band.
    if (look.scarf) {
        roundRect(cr, -56, -12, 112, 24, 12);
        fillStroke(cr, look.scarfColor, kOutline, line);
        roundRect(cr, 22, -2, 22, 46, 8);
        fillStroke(cr, look.scarfColor, kOutline, line);
    }

    // Ears, head.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, side * 30, -72);
        cairo_line_to(cr, side * 62, -98);
        cairo_line_to(cr, side * 60, -54);
        cairo_close_path(cr);
        fillStroke(cr, kPigPinkDark, kOutline, line);
    }
    ellipse(cr, 0, -40, 66, 56);
    fillStroke(cr, kPigPink, kOutline, line);

    // Cheeks, snout with nostrils.
    for (double side : {-1.0, 1.0}) {
        circle(cr, side * 42, -26, 10);
        fillStroke(cr, kPigSnout, kOutline, 0, 0.7);
    }
    ellipse(cr, 0, -26, 26, 18);
    fillStroke(cr, kPigSnout, kOutline, line);
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side * 9, -26, 4.5, 7);
        fillStroke(cr, kOutline, kOutline, 0);
    }

    // Eyes: open circles with a highlight, or closed arcs.
    for (double side : {-1.0, 1.0}) {
        if (look.eyesOpen > 0.2) {
            ellipse(cr, side * 24, -58, 8, 10 * look.eyesOpen);
            fillStroke(cr, kOutline, kOutline, 0);
            circle(cr, side * 24 + 2.5, -61, 2.8);
            fillStroke(cr, kWhite, kOutline, 0);
        } else {
            cairo_new_sub_path(cr);
            // Angles run clockwise on screen, so this arc passes through the bottom and the closed
            // lid sags.
            cairo_arc(cr, side * 24, -60, 8, 0.15 * M_PI, 0.85 * M_PI);
            setColor(cr, kOutline);
            cairo_set_line_width(cr, line);
            cairo_stroke(cr);
        }
    }
    // Mouth.
    cairo_new_sub_path(cr);
    // The smile is the lower part of its circle, the frown the upper part.
    if (look.smiling)
        cairo_arc(cr, 0, -8, 14, 0.2 * M_PI, 0.8 * M_PI);
    else
        cairo_arc(cr, 0, 8, 12, 1.2 * M_PI, 1.8 * M_PI);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);

    // The hat rises to about -132, beyond the grid's top at -100, so it needs room above the
    // nominal size.
    if (look.hat) {
        // A cap: dome and a brim to the right.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -84, 46, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillStroke(cr, look.hatColor, kOutline, line);
        roundRect(cr, 0, -90, 74, 12, 6);
        fillStroke(cr, shade(look.hatColor, -0.2), kOutline, line);
        circle(cr, 0, -126, 6);
        fillStroke(cr, kWhite, kOutline, line);
    }
    cairo_restore(cr);
}

}  // namespace art
