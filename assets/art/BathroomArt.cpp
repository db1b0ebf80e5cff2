// The bathroom's own pictures, in "Pet2_R3_1.plist":
// - the toilet stall ("Pet2_R3_WcTuong.png", its frame, in front of the pet) and the half door that
//   slides shut in front of the pet on the toilet ("Pet2_R3_WcCua.png");
// - the bath: the tiled bath corner behind the tub with its curtain ("Pet2_R3_TamBG.png", the
//   whole screen: the room's own background is hidden meanwhile), the
//   tub's front ("Pet2_R3_TamBon.png") and the foam heaped on its water ("Pet2_R3_TamBot.png"), the
//   soap dish on the rim ("Pet2_R3_TamGia.png"), the bar of soap ("Pet2_R3_Xaphong.png") and the
//   hand shower ("Pet2_R3_Voihoasen.png").
// The soap is larger than the largest foam bubble (80 points at 1.3) so that a bubble fits in its
// box, which is how the bath knows the soap is still over foam it made.

#include <cmath>

#include "Palette.h"
#include "Registry.h"
#include "RoomParts.h"

namespace {

using namespace qab;
using namespace art;

constexpr Rgb kFoamRim = hex(0x9CC9E3);
constexpr Rgb kWater = hex(0x8FD3F4);
constexpr Rgb kChrome = hex(0xC9D3DC);
constexpr Rgb kSoap = hex(0xF7A8C8);
constexpr Rgb kCurtain = hex(0x7CC6C0);

// The stall is drawn round the pet as it sits on the toilet, whose middle is 150 to 162 points
// from the left of the screen depending on its ratio: the pig's ears span 272 points, its head 300
// and its body 360, and the ears reach about 412 points above the bottom of the screen. The frame
// (in front of the pig) has its posts over the cheeks and its roof above the ears; the half door
// (between the frame and the pig) hides the body up to the chin, so that the face shows over it.
constexpr double kStallPost = 34;
constexpr double kStallRoof = 46;

void drawStallFrame(cairo_t* cr, double w, double h) {
    // Two tiled side posts and a beam across the top with a little sign; the middle stays open.
    const double postTop = kStallRoof - 6;
    for (double x : {2.0, w - 2.0 - kStallPost}) {
        roundRect(cr, x, postTop, kStallPost, h - postTop + 12, 10);
        fillStroke(cr, kBathTile, kOutline, kLine);
        for (double y = postTop + 54; y < h - 10; y += 64) line(cr, x + 4, y, x + kStallPost - 4, y, kWhite, 3);
    }
    roundRect(cr, 0, 6, w, kStallRoof, 14);
    fillStroke(cr, kTeal, kOutline, kLine);
    line(cr, 14, kStallRoof - 2, w - 14, kStallRoof - 2, shade(kTeal, 0.3), 4);
    roundRect(cr, w / 2 - 44, 12, 88, 34, 10);
    fillStroke(cr, kWhite, kOutline, kThin);
    centredText(cr, "WC", w / 2, 30, 24, kOutline);
}

void drawHalfDoor(cairo_t* cr, double w, double h) {
    // A wooden half door: a rounded top rail, two panels under it and a round handle; it goes
    // down past the bottom of the screen.
    roundRect(cr, 4, 4, w - 8, h + 20, 18);
    fillStroke(cr, kWood, kOutline, kLine);
    roundRect(cr, 4, 4, w - 8, 26, 13);
    fillStroke(cr, kWoodDark, kOutline, kThin);
    for (double x : {24.0, w / 2 + 8}) {
        roundRect(cr, x, 44, w / 2 - 32, h - 30, 12);
        fillStroke(cr, kWoodDark, kOutline, kThin, 0.6);
    }
    circle(cr, w / 2, 62, 10);
    fillStroke(cr, kGold, kOutline, kThin);
}

// A cluster of foam balls along a line, each with a light rim and a glint.
void foamBalls(cairo_t* cr, double x0, double x1, double y, double r, int count, double alpha = 1.0) {
    for (int i = 0; i < count; ++i) {
        const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.5;
        const double cx = x0 + (x1 - x0) * t;
        const double cy = y + ((i * 37) % 5 - 2) * r * 0.12;
        const double rr = r * (0.8 + ((i * 53) % 7) * 0.05);
        circle(cr, cx, cy, rr);
        fillStroke(cr, kWhite, kFoamRim, 2.5, alpha);
        circle(cr, cx - rr * 0.35, cy - rr * 0.35, rr * 0.18);
        fillStroke(cr, hex(0xE8F6FD), kOutline, 0, alpha);
    }
}

void drawBathCorner(cairo_t* cr, double w, double h) {
    const double rim = h - 140;  // the picture's y of the screen's y 140: the tub's rim is 240 above it
    // Tiles from wall to wall, a little window high up, a shelf with bottles, the curtain pulled
    // back on a rail, and the hook the hand shower hangs on.
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, kBathTile);
    cairo_fill(cr);
    for (double tx = 0; tx <= w; tx += 64) line(cr, tx, 0, tx, h, kWhite, 3);
    for (double ty = 0; ty <= h; ty += 64) line(cr, 0, ty, w, ty, kWhite, 3);
    // A border of darker tiles at the height of the tub's rim.
    cairo_rectangle(cr, 0, rim - 330, w, 32);
    setColor(cr, shade(kTeal, 0.25));
    cairo_fill(cr);
    line(cr, 0, rim - 330, w, rim - 330, kOutline, kThin);
    line(cr, 0, rim - 298, w, rim - 298, kOutline, kThin);

    roundRect(cr, 230, 200, 180, 140, 14);
    fillStroke(cr, kWhite, kOutline, kLine);
    roundRect(cr, 244, 214, 152, 112, 8);
    fillVertical(cr, 214, 326, kSky, hex(0xD6F0FB));
    setColor(cr, kOutline);
    cairo_set_line_width(cr, kThin);
    roundRect(cr, 244, 214, 152, 112, 8);
    cairo_stroke(cr);
    line(cr, 320, 214, 320, 326, kWhite, 6);
    drawCloud(cr, 280, 260, 26);

    // Shelf with a shampoo bottle, a cup and a rolled towel.
    roundRect(cr, 40, 520, 160, 16, 6);
    fillStroke(cr, kWood, kOutline, kThin);
    roundRect(cr, 56, 442, 40, 80, 10);
    fillStroke(cr, kCoral, kOutline, kThin);
    roundRect(cr, 66, 426, 20, 20, 4);
    fillStroke(cr, kWhite, kOutline, 2);
    roundRect(cr, 108, 472, 36, 50, 8);
    fillStroke(cr, kSun, kOutline, kThin);
    ellipse(cr, 170, 504, 26, 16);
    fillStroke(cr, kLeaf, kOutline, kThin);

    // Curtain rail and the curtain gathered at both sides.
    line(cr, 8, 156, w - 8, 156, kChrome, 10);
    line(cr, 8, 156, w - 8, 156, kOutline, 2);
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? 0 : w;
        const double dir = side == 0 ? 1 : -1;
        cairo_move_to(cr, x, 150);
        cairo_line_to(cr, x + dir * 120, 150);
        cairo_curve_to(cr, x + dir * 80, 330, x + dir * 60, 450, x + dir * 96, rim - 360);
        cairo_curve_to(cr, x + dir * 70, rim - 300, x + dir * 40, rim - 270, x + dir * 40, rim - 240);
        cairo_line_to(cr, x, rim - 240);
        cairo_close_path(cr);
        fillStroke(cr, kCurtain, kOutline, kLine);
        for (int f = 1; f <= 3; ++f) {
            const double fx = x + dir * 28 * f;
            line(cr, fx, 170, fx + dir * 6, rim - 380, shade(kCurtain, -0.2), 3);
        }
        roundRect(cr, x + dir * 96 - 30, rim - 380, 60, 20, 8);
        fillStroke(cr, kGold, kOutline, kThin);
        for (int ring = 0; ring < 5; ++ring) {
            circle(cr, x + dir * (12 + ring * 24), 156, 8);
            fillStroke(cr, kWhite, kOutline, 2, 0.0);
        }
    }

    // The hook the shower hangs on (its home, top right).
    const double hookX = 456 + 40, hookY = h - 790 - 70;
    roundRect(cr, hookX - 16, hookY - 8, 32, 20, 6);
    fillStroke(cr, kChrome, kOutline, kThin);
    // The back of the tub: the inner wall and the water.
    ellipse(cr, w / 2, rim - 250, w / 2 - 14, 60);
    fillStroke(cr, kWhite, kOutline, kLine);
    ellipse(cr, w / 2, rim - 238, w / 2 - 40, 44);
    fillStroke(cr, kWater, kOutline, kThin);
}

void drawTubFront(cairo_t* cr, double w, double h) {
    // The tub's body in front of the pet, on gold claw feet, with a rim that catches the light.
    for (double fx : {60.0, w - 100}) {
        cairo_move_to(cr, fx, h - 60);
        cairo_curve_to(cr, fx - 10, h - 20, fx, h - 6, fx + 20, h - 6);
        cairo_curve_to(cr, fx + 40, h - 6, fx + 50, h - 20, fx + 40, h - 60);
        cairo_close_path(cr);
        fillStroke(cr, kGold, kOutline, kThin);
    }
    cairo_move_to(cr, 10, 30);
    cairo_line_to(cr, w - 10, 30);
    cairo_curve_to(cr, w - 10, h - 40, w - 80, h - 40, w - 120, h - 40);
    cairo_line_to(cr, 120, h - 40);
    cairo_curve_to(cr, 80, h - 40, 10, h - 40, 10, 30);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, kOutline, kLine);
    // A soft band of shade at the bottom, a highlight along the top.
    cairo_move_to(cr, 40, h - 110);
    cairo_curve_to(cr, 200, h - 70, w - 200, h - 70, w - 40, h - 110);
    setColor(cr, hex(0xDCEAF3));
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    line(cr, 60, 70, w - 200, 70, hex(0xEEF6FB), 10);
    roundRect(cr, 0, 12, w, 36, 18);
    fillStroke(cr, shade(kBathTile, 0.35), kOutline, kLine);
    line(cr, 30, 22, w - 30, 22, kWhite, 4);
    // A few bubbles stuck to the side.
    for (int i = 0; i < 4; ++i) {
        circle(cr, 120 + i * 130, 110 + (i % 2) * 36, 10 + (i % 3) * 4);
        fillStroke(cr, hex(0xCDEBFA), hex(0x7DB8DB), 2, 0.7);
    }
}

void drawTubFoam(cairo_t* cr, double w, double h) {
    // Foam heaped on the water along the rim, thickest at the sides.
    foamBalls(cr, 40, w - 40, h * 0.62, 30, 13);
    foamBalls(cr, 24, 150, h * 0.36, 26, 3);
    foamBalls(cr, w - 150, w - 24, h * 0.36, 26, 3);
}

void drawSoapDish(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, 6, 8);
    cairo_line_to(cr, w - 6, 8);
    cairo_curve_to(cr, w - 14, h - 4, w - 30, h - 4, w / 2, h - 4);
    cairo_curve_to(cr, 30, h - 4, 14, h - 4, 6, 8);
    cairo_close_path(cr);
    fillStroke(cr, kChrome, kOutline, kThin);
    for (double x = 24; x < w - 20; x += 22) line(cr, x, 14, x, h - 14, shade(kChrome, -0.2), 3);
}

void drawSoapBar(cairo_t* cr, double w, double h) {
    // A pink bar with rounded edges, a pressed heart and a little foam on one corner.
    roundRect(cr, 12, 22, w - 24, h - 40, 30);
    fillStroke(cr, shade(kSoap, -0.15), kOutline, kLine);
    roundRect(cr, 12, 14, w - 24, h - 44, 30);
    fillStroke(cr, kSoap, kOutline, kLine);
    roundRect(cr, 28, 24, w - 56, 14, 7);
    fillStroke(cr, hex(0xFCD3E3), kOutline, 0);
    const double hx = w / 2, hy = h / 2 - 4;
    cairo_move_to(cr, hx, hy + 16);
    cairo_curve_to(cr, hx - 30, hy - 4, hx - 14, hy - 26, hx, hy - 10);
    cairo_curve_to(cr, hx + 14, hy - 26, hx + 30, hy - 4, hx, hy + 16);
    fillStroke(cr, shade(kSoap, -0.25), shade(kSoap, -0.4), 2);
    foamBalls(cr, w - 42, w - 18, 22, 11, 2);
}

void drawShowerHead(cairo_t* cr, double w, double h) {
    // A hand shower: a chrome handle rising to the right and a round head facing down, its holes
    // over the middle of the picture so that the drops leave from its face.
    cairo_move_to(cr, w * 0.62, h * 0.30);
    cairo_line_to(cr, w - 14, 10);
    cairo_line_to(cr, w - 2, 24);
    cairo_line_to(cr, w * 0.70, h * 0.40);
    cairo_close_path(cr);
    fillStroke(cr, kChrome, kOutline, kLine);
    roundRect(cr, w - 30, 4, 26, 18, 6);
    fillStroke(cr, shade(kChrome, -0.2), kOutline, kThin);
    cairo_move_to(cr, w * 0.18, h * 0.62);
    cairo_curve_to(cr, w * 0.18, h * 0.30, w * 0.82, h * 0.30, w * 0.82, h * 0.62);
    cairo_close_path(cr);
    fillStroke(cr, kChrome, kOutline, kLine);
    ellipse(cr, w / 2, h * 0.62, w * 0.34, h * 0.08);
    fillStroke(cr, shade(kChrome, -0.25), kOutline, kLine);
    for (int i = -2; i <= 2; ++i) {
        circle(cr, w / 2 + i * w * 0.1, h * 0.62 + (std::abs(i) == 1 ? -3 : 0), 3);
        fillStroke(cr, hex(0x2F7FB5), kOutline, 0);
    }
    line(cr, w * 0.30, h * 0.42, w * 0.44, h * 0.36, kWhite, 5);
}

const Registrar bathroomArt([](Registry& r) {
    r.atlas("Plist_Image", "Pet2_R3_1.plist",
            {{"Pet2_R3_WcTuong.png", 362, 490, drawStallFrame},
             {"Pet2_R3_WcCua.png", 356, 200, drawHalfDoor},
             {"Pet2_R3_TamBG.png", 640, 1136, drawBathCorner},
             {"Pet2_R3_TamBon.png", 620, 360, drawTubFront},
             {"Pet2_R3_TamBot.png", 600, 110, drawTubFoam},
             {"Pet2_R3_TamGia.png", 170, 52, drawSoapDish},
             {"Pet2_R3_Xaphong.png", 160, 132, drawSoapBar},
             {"Pet2_R3_Voihoasen.png", 150, 170, drawShowerHead}});
});

}  // namespace
