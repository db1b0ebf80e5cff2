// Pictures of the alert ("Alert.csb") and of the profile dialog ("InforVC.csb"). Neither dialog
// has an atlas of its own, so these are single pictures, found by name through the search paths.
// Each is drawn at the size its layout shows it, so nothing is stretched.

#include "DialogsArt.h"
#include "Palette.h"
#include "Pig.h"
#include "Registry.h"

namespace {

using namespace qab;
using namespace art;

// The alert's panel: a small pig peeks over the top edge, so even a bare message reads as the game.
void drawAlertPanel(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, 0, 40);
    drawDialogPanel(cr, w, h - 40);
    cairo_restore(cr);
    drawPig(cr, w / 2, 58, 96);
}

void drawPortrait(cairo_t* cr, double w, double h) {
    circle(cr, w / 2, h / 2, w / 2 - 4);
    fillStroke(cr, kSky, kPanelRim, 6);
    // Grass at the bottom of the round frame.
    cairo_save(cr);
    circle(cr, w / 2, h / 2, w / 2 - 7);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, h * 0.72, w, h);
    fillStroke(cr, kLeaf, kOutline, 0);
    cairo_restore(cr);
    drawPig(cr, w / 2, h * 0.55, h * 0.66);
}

// A soft box behind a figure of the profile (the level, the size class).
void drawStatBox(cairo_t* cr, double w, double h) {
    roundRect(cr, 3, 3, w - 6, h - 6, 18);
    fillStroke(cr, shade(kPigPink, 0.55), kPanelRim, 3);
}

void drawPencil(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w, h, kTeal);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, -M_PI / 4);
    const double l = w * 0.26, t = w * 0.09;
    cairo_rectangle(cr, -l, -t, l * 1.55, 2 * t);  // body
    fillStroke(cr, kMustard, kOutline, 2.5);
    cairo_move_to(cr, l * 0.55, -t);  // point
    cairo_line_to(cr, l * 1.05, 0);
    cairo_line_to(cr, l * 0.55, t);
    cairo_close_path(cr);
    fillStroke(cr, kCream, kOutline, 2.5);
    cairo_rectangle(cr, -l - t * 0.9, -t, t * 0.9, 2 * t);  // eraser
    fillStroke(cr, kPigPink, kOutline, 2.5);
    cairo_restore(cr);
}

void drawFacebook(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w, h, kFacebook);
    centredText(cr, "f", w / 2 + 2, h / 2 + 2, h * 0.55, kWhite);
}

// A little bird: round body, a wing, a beak.
void drawTwitter(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w, h, kTwitter);
    const double cx = w / 2, cy = h / 2, s = w / 100.0;
    ellipse(cr, cx, cy + 4 * s, 20 * s, 15 * s);
    fillStroke(cr, kWhite, kOutline, 0);
    circle(cr, cx + 13 * s, cy - 9 * s, 10 * s);
    fillStroke(cr, kWhite, kOutline, 0);
    cairo_move_to(cr, cx + 21 * s, cy - 12 * s);
    cairo_line_to(cr, cx + 32 * s, cy - 9 * s);
    cairo_line_to(cr, cx + 21 * s, cy - 5 * s);
    cairo_close_path(cr);
    fillStroke(cr, kMustard, kOutline, 0);
    cairo_move_to(cr, cx - 18 * s, cy + 2 * s);
    cairo_curve_to(cr, cx - 30 * s, cy - 16 * s, cx - 8 * s, cy - 16 * s, cx + 2 * s, cy);
    fillStroke(cr, shade(kTwitter, 0.6), kOutline, 0);
    circle(cr, cx + 15 * s, cy - 11 * s, 2.4 * s);
    fillStroke(cr, kOutline, kOutline, 0);
}

void drawMail(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w, h, kCoral);
    const double ew = w * 0.5, eh = h * 0.34, x = (w - ew) / 2, y = (h - eh) / 2;
    cairo_rectangle(cr, x, y, ew, eh);
    fillStroke(cr, kWhite, kOutline, 2.5);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + ew / 2, y + eh * 0.6);
    cairo_line_to(cr, x + ew, y);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// Feedback: a speech bubble with three dots.
void drawFeedback(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w, h, kGreen);
    const double bw = w * 0.52, bh = h * 0.36, x = (w - bw) / 2, y = h * 0.3;
    roundRect(cr, x, y, bw, bh, bh * 0.4);
    cairo_move_to(cr, x + bw * 0.25, y + bh - 2);
    cairo_line_to(cr, x + bw * 0.18, y + bh + h * 0.1);
    cairo_line_to(cr, x + bw * 0.45, y + bh - 2);
    fillStroke(cr, kWhite, kOutline, 2.5);
    for (int i = -1; i <= 1; ++i) {
        circle(cr, w / 2 + i * bw * 0.25, y + bh / 2, w * 0.04);
        fillStroke(cr, kGreen, kOutline, 0);
    }
}

void drawRate(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w, h, kGold);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2 + 1);
    const double R = w * 0.26, r = R * 0.45;
    starPath(cr, R, r);
    cairo_restore(cr);
    fillStroke(cr, kWhite, kOutline, 2.5);
}

const Registrar dialogs([](Registry& r) {
    // The alert ("Image_1" and its two buttons; the captions are texts of the layout).
    r.picture("Plist_Image", "Alert_Panel.png", 500, 380, drawAlertPanel);
    r.picture("Plist_Image", "Alert_BtYes.png", 190, 84,
              [](cairo_t* cr, double w, double h) { drawPillButton(cr, w, h, kGreen); });
    r.picture("Plist_Image", "Alert_BtNo.png", 190, 84,
              [](cairo_t* cr, double w, double h) { drawPillButton(cr, w, h, kCoral); });
    // Shared by the dialogs without an atlas.
    r.picture("Plist_Image", "Dialog_Close.png", 84, 84, drawCloseButton);
    // The profile.
    r.picture("Plist_Image", "InforVC_Panel.png", 560, 760,
              [](cairo_t* cr, double w, double h) { drawDialogPanel(cr, w, h, 84); });
    r.picture("Plist_Image", "InforVC_Pig.png", 220, 220, drawPortrait);
    r.picture("Plist_Image", "InforVC_Box.png", 200, 120, drawStatBox);
    r.picture("Plist_Image", "InforVC_Edit.png", 76, 76, drawPencil);
    r.picture("Plist_Image", "InforVC_Facebook.png", 88, 88, drawFacebook);
    r.picture("Plist_Image", "InforVC_Twitter.png", 88, 88, drawTwitter);
    r.picture("Plist_Image", "InforVC_Mail.png", 88, 88, drawMail);
    r.picture("Plist_Image", "InforVC_Feedback.png", 88, 88, drawFeedback);
    r.picture("Plist_Image", "InforVC_Rate.png", 88, 88, drawRate);
});

}  // namespace
