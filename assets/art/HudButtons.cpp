// Frames of the room atlases that the room code asks for by name: the heads-up pieces in the shared
// "Pet2_Button.plist" (need bar, growth ring, sound on and off, record), the kitchen's plate and the
// bathroom's foam, bubbles and water.

#include "Palette.h"
#include "Registry.h"

namespace {

using namespace qab;
using namespace art;

// A round button face: coloured disc with a light rim, the icon drawn on top by the caller.
void buttonFace(cairo_t* cr, double w, double h, Rgb colour) {
    const double r = std::min(w, h) / 2 - 4;
    circle(cr, w / 2, h / 2 + 3, r);
    fillStroke(cr, shade(colour, -0.35), kOutline, 0);  // a lip under the face
    circle(cr, w / 2, h / 2, r);
    fillStroke(cr, colour, kOutline, kThin);
    circle(cr, w / 2, h / 2, r - 8);
    fillStroke(cr, shade(colour, 0.15), kOutline, 0);
}

void speaker(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.5, cy - s * 0.18);
    cairo_line_to(cr, cx - s * 0.25, cy - s * 0.18);
    cairo_line_to(cr, cx + s * 0.05, cy - s * 0.45);
    cairo_line_to(cr, cx + s * 0.05, cy + s * 0.45);
    cairo_line_to(cr, cx - s * 0.25, cy + s * 0.18);
    cairo_line_to(cr, cx - s * 0.5, cy + s * 0.18);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, kOutline, kThin);
}

void drawSoundOn(cairo_t* cr, double w, double h) {
    buttonFace(cr, w, h, kGreen);
    speaker(cr, w / 2 - 8, h / 2, w * 0.5);
    for (int i = 1; i <= 2; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, w / 2 - 2, h / 2, i * w * 0.12, -M_PI / 4, M_PI / 4);
        setColor(cr, kWhite);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

void drawSoundOff(cairo_t* cr, double w, double h) {
    buttonFace(cr, w, h, kGrey);
    speaker(cr, w / 2 - 8, h / 2, w * 0.5);
    const double x = w / 2 + w * 0.16, y = h / 2, d = w * 0.09;
    line(cr, x - d, y - d, x + d, y + d, kRed, 6);
    line(cr, x - d, y + d, x + d, y - d, kRed, 6);
}

// Record button: a camera with a red light; the second picture has the light dimmed, and the room
// alternates the two while recording.
void drawCamera(cairo_t* cr, double w, double h, bool lit) {
    buttonFace(cr, w, h, kTeal);
    roundRect(cr, w * 0.22, h * 0.34, w * 0.42, h * 0.32, 6);
    fillStroke(cr, kWhite, kOutline, kThin);
    cairo_move_to(cr, w * 0.64, h * 0.44);
    cairo_line_to(cr, w * 0.8, h * 0.36);
    cairo_line_to(cr, w * 0.8, h * 0.64);
    cairo_line_to(cr, w * 0.64, h * 0.56);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, kOutline, kThin);
    circle(cr, w * 0.33, h * 0.45, w * 0.06);
    fillStroke(cr, lit ? kRed : shade(kRed, -0.55), kOutline, 2);
}

// The need bar's fill, drawn white so that the room's bar colour is the colour seen, a little
// translucent so that the need's symbol still shows through it. A bar shows the lower part of the
// picture up to its percentage; at the room's scale (0.8) the picture is exactly the height of the
// room tab's window and a little wider than it (the frame hides the sides). A light band down the
// left and a lighter bottom give the fill some body.
void drawPercentBar(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillStroke(cr, hex(0xE6E6E6), kOutline, 0, 0.78);
    cairo_rectangle(cr, w * 0.16, 0, w * 0.1, h);
    fillStroke(cr, kWhite, kOutline, 0, 0.85);
    cairo_rectangle(cr, 0, h - 6, w, 6);
    fillStroke(cr, hex(0xC8C8C8), kOutline, 0, 0.8);
}

// The growth ring around the level badge, filled clockwise by a radial progress indicator.
void drawLevelRing(cairo_t* cr, double w, double h) {
    const double r = std::min(w, h) / 2 - 8;
    circle(cr, w / 2, h / 2, r);
    setColor(cr, kGold);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    circle(cr, w / 2, h / 2, r);
    setColor(cr, shade(kGold, 0.4));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void drawPlate(cairo_t* cr, double w, double h) {
    ellipse(cr, w / 2, h * 0.55, w / 2 - 4, h * 0.4);
    fillStroke(cr, kWhite, kOutline, kThin);
    ellipse(cr, w / 2, h * 0.55, w * 0.32, h * 0.24);
    fillStroke(cr, hex(0xDDEBF2), kOutline, 2);
}

void drawFoam(cairo_t* cr, double w, double h) {
    const double blobs[][3] = {{0.35, 0.55, 0.25}, {0.6, 0.45, 0.3}, {0.5, 0.7, 0.22}, {0.72, 0.68, 0.2}};
    for (const auto& b : blobs) {
        circle(cr, w * b[0], h * b[1], w * b[2]);
        fillStroke(cr, kWhite, hex(0x9CC9E3), 2.5, 0.95);
    }
}

void drawBubble(cairo_t* cr, double w, double h) {
    circle(cr, w / 2, h / 2, w / 2 - 3);
    fillStroke(cr, hex(0xCDEBFA), hex(0x7DB8DB), 3, 0.55);
    circle(cr, w * 0.36, h * 0.34, w * 0.1);
    fillStroke(cr, kWhite, kOutline, 0, 0.9);
}

void drawDrop(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w / 2, 2);
    cairo_curve_to(cr, w * 0.9, h * 0.5, w * 0.95, h - 2, w / 2, h - 2);
    cairo_curve_to(cr, w * 0.05, h - 2, w * 0.1, h * 0.5, w / 2, 2);
    fillStroke(cr, hex(0x5DB3E6), hex(0x2F7FB5), 2);
}

void drawSplash(cairo_t* cr, double w, double h) {
    ellipse(cr, w / 2, h * 0.7, w / 2 - 3, h * 0.22);
    fillStroke(cr, hex(0x8CCBF0), hex(0x2F7FB5), 2, 0.85);
    for (double dx : {-0.3, 0.0, 0.3}) {
        circle(cr, w * (0.5 + dx), h * (0.32 - std::abs(dx) * 0.3), w * 0.07);
        fillStroke(cr, hex(0x5DB3E6), hex(0x2F7FB5), 1.5);
    }
}

const Registrar hud([](Registry& r) {
    r.atlas(
        "Plist_Image", "Pet2_Button.plist",
        {
            {"Pet2_Button_Percent.png", 136, 125, drawPercentBar},
            {"Pet2_Button_Level_2.png", 132, 132, drawLevelRing},
            {"Pet2_Button_Sound1.png", 96, 96, drawSoundOn},
            {"Pet2_Button_Sound2.png", 96, 96, drawSoundOff},
            {"Pet2_Button_btCamera1.png", 96, 96, [](cairo_t* cr, double w, double h) { drawCamera(cr, w, h, true); }},
            {"Pet2_Button_btCamera2.png", 96, 96, [](cairo_t* cr, double w, double h) { drawCamera(cr, w, h, false); }},
        });
    r.atlas("Plist_Image", "Pet2_R2.plist", {{"Pet2_R2_Dia.png", 190, 110, drawPlate}});
    r.atlas("Plist_Image", "Pet2_R3_1.plist",
            {
                {"Pet2_R3_Xaphongbot.png", 80, 80, drawFoam},
                {"Pet2_R3_Bongbong.png", 48, 48, drawBubble},
                {"Pet2_R3_Bot.png", 36, 36, drawBubble},
                {"Pet2_R3_Xnuoc.png", 14, 24, drawDrop},
                {"Pet2_R3_Xnuoctan.png", 40, 24, drawSplash},
            });
});

}  // namespace
