// The loading screen's pictures: the background with the game's name ("loading_BG.jpg"), the pig
// that greets the player ("loading_pet.png"), and the progress bar's track and fill
// ("loading_pro_bg.png", "loading_pro_load.png"). "Loading.csb" places them; the background is as
// wide as the rooms so that wide screens show no edge.

#include "Palette.h"
#include "Pig.h"
#include "Registry.h"

namespace {

using namespace qab;
using namespace art;

constexpr Rgb kDawnTop = hex(0xFBD3E0);
constexpr Rgb kDawnBottom = hex(0xFFF1E2);
constexpr Rgb kMeadow = hex(0x8FD18B);
constexpr Rgb kRose = hex(0x7A3450);

void cloud(cairo_t* cr, double cx, double cy, double s) {
    circle(cr, cx - 40 * s, cy + 8 * s, 30 * s);
    circle(cr, cx, cy - 10 * s, 42 * s);
    circle(cr, cx + 44 * s, cy + 6 * s, 32 * s);
    roundRect(cr, cx - 70 * s, cy, 146 * s, 38 * s, 19 * s);
    fillStroke(cr, kWhite, kOutline, 0, 0.9);
}

void heart(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.6, cy - s * 0.2, cx - s * 0.6, cy - s * 1.3, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.6, cy - s * 1.3, cx + s * 1.6, cy - s * 0.2, cx, cy + s * 0.9);
    cairo_close_path(cr);
    fillStroke(cr, c, kOutline, 0, 0.8);
}

// The game's name in round letters: a thick dark outline under a pink fill with a light top.
void title(cairo_t* cr, double cx, double cy) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 150);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "Quillo", &e);
    const double x = cx - e.width / 2 - e.x_bearing, y = cy - e.height / 2 - e.y_bearing;
    cairo_move_to(cr, x + 6, y + 8);  // drop shadow
    cairo_text_path(cr, "Quillo");
    setColor(cr, kShadow, 0.25);
    cairo_fill(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, "Quillo");
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 14);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    fillVertical(cr, cy - e.height / 2, cy + e.height / 2, shade(kPigPink, 0.4), kPigPinkDark);
}

void drawBackground(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, kDawnTop, kDawnBottom);
    // Sun rays behind the title.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        cairo_move_to(cr, w / 2, 250);
        cairo_arc(cr, w / 2, 250, 900, a, a + M_PI / 16);
        cairo_close_path(cr);
        setColor(cr, kWhite, 0.18);
        cairo_fill(cr);
    }
    cloud(cr, 130, 480, 1.0);
    cloud(cr, 640, 420, 0.8);
    cloud(cr, 560, 640, 0.6);
    heart(cr, 90, 700, 26, kPigPinkDark);
    heart(cr, 680, 760, 20, kCoral);
    heart(cr, 600, 120, 18, kPigPinkDark);
    heart(cr, 150, 110, 22, kCoral);
    // A meadow under the pig, and the bar's place on it.
    cairo_move_to(cr, 0, 860);
    cairo_curve_to(cr, w * 0.3, 800, w * 0.7, 800, w, 860);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillVertical(cr, 800, h, kMeadow, shade(kMeadow, -0.2));
    for (int i = 0; i < 9; ++i) {                                                // flowers
        const double fx = 50 + i * 85 + (i % 2) * 20, fy = 1070 + (i % 3) * 24;  // below the progress text
        for (int p = 0; p < 5; ++p) {
            const double a = p * 2 * M_PI / 5;
            circle(cr, fx + 9 * std::cos(a), fy + 9 * std::sin(a), 7);
            fillStroke(cr, i % 2 ? kWhite : kSun, kOutline, 0);
        }
        circle(cr, fx, fy, 5);
        fillStroke(cr, kGold, kOutline, 0);
    }
    title(cr, w / 2, 230);
}

void drawPet(cairo_t* cr, double w, double h) {
    ellipse(cr, w / 2, h - 28, w * 0.3, 18);  // shadow on the grass
    fillStroke(cr, kShadow, kOutline, 0, 0.2);
    drawPig(cr, w / 2, h / 2 + 8, h * 0.86);
}

void drawTrack(cairo_t* cr, double w, double h) {
    roundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    fillStroke(cr, kCream, kOutline, 4);
    roundRect(cr, 12, 10, w - 24, h - 20, (h - 20) / 2);
    fillStroke(cr, shade(kRose, 0.55), kOutline, 0);
}

void drawFill(cairo_t* cr, double w, double h) {
    roundRect(cr, 0, 0, w, h, h / 2);
    fillVertical(cr, 0, h, shade(kPigPinkDark, 0.15), shade(kPigPinkDark, -0.15));
    roundRect(cr, h / 2, 5, w - h, h * 0.28, h * 0.14);  // a gloss line along the top
    fillStroke(cr, kWhite, kOutline, 0, 0.45);
}

const Registrar loading([](Registry& r) {
    r.picture("Plist_Image", "loading_BG.jpg", kRoomWidth, kRoomHeight, drawBackground);
    r.picture("Plist_Image", "loading_pet.png", 420, 420, drawPet);
    // The fill is as wide as the track's inner groove, so it sits inside it.
    r.picture("Plist_Image", "loading_pro_bg.png", 520, 56, drawTrack);
    r.picture("Plist_Image", "loading_pro_load.png", 496, 36, drawFill);
});

}  // namespace
