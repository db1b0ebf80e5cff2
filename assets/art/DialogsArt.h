#pragma once

// Pieces shared by the dialogs' pictures, so that every pop-up reads as one family: cream panels
// with a pink rim, pill buttons with a darker lip, round icon buttons. Captions are the layouts'
// texts, not part of the pictures, so they stay sharp and can change.

#include <cairo.h>

#include <cmath>

#include "Palette.h"

namespace art {

inline constexpr Rgb kPanelRim = hex(0xE07A93);   // the pig's darker pink
inline constexpr Rgb kPanelFace = hex(0xFFF4E0);  // cream
inline constexpr Rgb kPanelInner = hex(0xFFFAF2);
inline constexpr Rgb kPickerFace = hex(0xB8506B);  // deep rose: white years stand out on it
inline constexpr Rgb kFacebook = hex(0x3B5998);
inline constexpr Rgb kTwitter = hex(0x1DA1F2);

// A dialog panel filling the picture: pink rim, cream face, a lighter inner area and, when
// `headerHeight` is above 0, a pink band across the top for the title.
inline void drawDialogPanel(cairo_t* cr, double w, double h, double headerHeight = 0) {
    using namespace qab;
    roundRect(cr, 3, 9, w - 6, h - 12, 34);  // drop shadow
    fillStroke(cr, kShadow, kOutline, 0, 0.25);
    roundRect(cr, 3, 3, w - 6, h - 12, 34);
    fillStroke(cr, kPanelRim, kOutline, kThin);
    roundRect(cr, 16, 16, w - 32, h - 38, 24);
    fillStroke(cr, kPanelFace, kOutline, 0);
    if (headerHeight > 0) {
        roundRect(cr, 16, 16, w - 32, headerHeight, 24);
        fillStroke(cr, kPanelRim, kOutline, 0);
    }
    roundRect(cr, 30, 30 + headerHeight, w - 60, h - 66 - headerHeight, 18);
    fillStroke(cr, kPanelInner, kOutline, 0);
}

// A pill-shaped button face of one colour, with a darker lip under it and a shine on top.
inline void drawPillButton(cairo_t* cr, double w, double h, Rgb colour) {
    using namespace qab;
    const double r = (h - 12) / 2;
    roundRect(cr, 3, 9, w - 6, h - 12, r);
    fillStroke(cr, shade(colour, -0.35), kOutline, kThin);
    roundRect(cr, 3, 3, w - 6, h - 12, r);
    fillStroke(cr, colour, kOutline, kThin);
    roundRect(cr, 16, 9, w - 32, (h - 12) * 0.34, r * 0.5);
    fillStroke(cr, shade(colour, 0.4), kOutline, 0, 0.8);
}

// A round button face; the icon goes on top.
inline void drawRoundButton(cairo_t* cr, double w, double h, Rgb colour) {
    using namespace qab;
    const double r = std::min(w, h) / 2 - 4;
    circle(cr, w / 2, h / 2 + 3, r);
    fillStroke(cr, shade(colour, -0.35), kOutline, 0);
    circle(cr, w / 2, h / 2, r);
    fillStroke(cr, colour, kOutline, kThin);
    circle(cr, w / 2, h / 2, r - 7);
    fillStroke(cr, shade(colour, 0.15), kOutline, 0);
}

// The close button: a red disc with a white cross.
inline void drawCloseButton(cairo_t* cr, double w, double h) {
    using namespace qab;
    drawRoundButton(cr, w, h, kRed);
    const double d = w * 0.17;
    line(cr, w / 2 - d, h / 2 - d, w / 2 + d, h / 2 + d, kWhite, w * 0.1);
    line(cr, w / 2 - d, h / 2 + d, w / 2 + d, h / 2 - d, kWhite, w * 0.1);
}

// A thick arrow pointing up (or down), centred in the picture.
inline void drawArrow(cairo_t* cr, double w, double h, bool up) {
    using namespace qab;
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    if (!up) cairo_scale(cr, 1, -1);
    const double s = std::min(w, h) * 0.3;
    cairo_move_to(cr, 0, -s);
    cairo_line_to(cr, s, s * 0.1);
    cairo_line_to(cr, s * 0.38, s * 0.1);
    cairo_line_to(cr, s * 0.38, s * 0.8);
    cairo_line_to(cr, -s * 0.38, s * 0.8);
    cairo_line_to(cr, -s * 0.38, s * 0.1);
    cairo_line_to(cr, -s, s * 0.1);
    cairo_close_path(cr);
    cairo_restore(cr);
    fillStroke(cr, kWhite, kOutline, kThin);
}

// A five-pointed star's path around the origin, the first point straight up: the points at
// `outer`, the notches between them at `inner`. The path is closed, left to fill or stroke.
inline void starPath(cairo_t* cr, double outer, double inner) {
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 == 0 ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, rr * std::cos(a), rr * std::sin(a));
        else
            cairo_line_to(cr, rr * std::cos(a), rr * std::sin(a));
    }
    cairo_close_path(cr);
}

// A white text box with a soft pink border, where a name is typed.
inline void drawTextBox(cairo_t* cr, double w, double h) {
    using namespace qab;
    roundRect(cr, 3, 3, w - 6, h - 6, 20);
    fillStroke(cr, kWhite, kPanelRim, 4);
    roundRect(cr, 10, 10, w - 20, 8, 4);
    fillStroke(cr, hex(0xF3E6E9), kOutline, 0);
}

}  // namespace art
