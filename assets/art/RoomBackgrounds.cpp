// The four home rooms' backgrounds, one per room atlas: the living room ("Pet2_R1_BG.png", in
// the shared button atlas "Pet2_Button.plist"), the kitchen ("Pet2_R2_BG.png" in "Pet2_R2.plist"),
// the bathroom ("Pet2_R3_BG.png" in "Pet2_R3_1.plist") and the bedroom ("Pet2_R4_BG.png" in
// "Pet2_R4.plist"). The pet stands in the middle, so furniture keeps to the sides and the back
// wall; the top and bottom bands stay calm for the heads-up display and the room buttons.

#include "Palette.h"
#include "Registry.h"
#include "RoomParts.h"

namespace {

using namespace qab;
using namespace art;

constexpr double W = kRoomWidth;
constexpr double H = kRoomHeight;
constexpr Rgb kChromePipe = hex(0xC9D3DC);

// --- living room: window with curtains, a framed picture, a sofa, a floor lamp, a rug, a plant ---

void drawSofa(cairo_t* cr, double x, double y, double w, double h) {
    drawFloorShadow(cr, x + w / 2, y + h + 6, w * 0.55, 18);
    const Rgb c = kTeal;
    roundRect(cr, x + 20, y, w - 40, h * 0.55, 26);  // back
    fillStroke(cr, c, kOutline, kLine);
    roundRect(cr, x + 10, y + h * 0.42, w - 20, h * 0.4, 18);  // seat
    fillStroke(cr, shade(c, 0.12), kOutline, kLine);
    line(cr, x + w / 2, y + h * 0.45, x + w / 2, y + h * 0.8, shade(c, -0.3), 3);
    for (double ax : {x, x + w - 44}) {  // arms
        roundRect(cr, ax, y + h * 0.3, 44, h * 0.55, 18);
        fillStroke(cr, shade(c, -0.1), kOutline, kLine);
    }
    for (double lx : {x + 30, x + w - 44}) {  // legs
        roundRect(cr, lx, y + h * 0.84, 14, h * 0.16, 4);
        fillStroke(cr, kWoodDark, kOutline, kThin);
    }
    // Two cushions.
    roundRect(cr, x + 60, y + h * 0.18, 70, 58, 16);
    fillStroke(cr, kMustard, kOutline, kThin);
    roundRect(cr, x + w - 130, y + h * 0.18, 70, 58, 16);
    fillStroke(cr, kCoral, kOutline, kThin);
}

void drawFloorLamp(cairo_t* cr, double cx, double bottom) {
    drawFloorShadow(cr, cx, bottom, 44, 10);
    roundRect(cr, cx - 32, bottom - 12, 64, 14, 6);
    fillStroke(cr, kWoodDark, kOutline, kLine);
    roundRect(cr, cx - 5, bottom - 250, 10, 242, 4);
    fillStroke(cr, kWoodDark, kOutline, kThin);
    cairo_move_to(cr, cx - 36, bottom - 250);
    cairo_line_to(cr, cx + 36, bottom - 250);
    cairo_line_to(cr, cx + 56, bottom - 320);
    cairo_line_to(cr, cx - 56, bottom - 320);
    cairo_close_path(cr);
    fillStroke(cr, kCream, kOutline, kLine);
}

void drawFramedPicture(cairo_t* cr, double x, double y, double w, double h) {
    cairo_rectangle(cr, x, y, w, h);
    fillStroke(cr, kGold, kOutline, kLine);
    cairo_rectangle(cr, x + 14, y + 14, w - 28, h - 28);
    fillStroke(cr, kSky, kOutline, kThin);
    // A little landscape: hill, tree, sun.
    cairo_save(cr);
    cairo_rectangle(cr, x + 14, y + 14, w - 28, h - 28);
    cairo_clip(cr);
    ellipse(cr, x + w / 2, y + h, w * 0.6, h * 0.35);
    fillStroke(cr, kLeaf, kOutline, 0);
    circle(cr, x + w * 0.72, y + h * 0.32, 12);
    fillStroke(cr, kSun, kOutline, 0);
    cairo_restore(cr);
}

void drawLivingRoom(cairo_t* cr, double, double) {
    drawWall(cr, kLivingWall, W);
    for (double x = 20; x < W; x += 80) {  // wallpaper stripes
        cairo_rectangle(cr, x, 0, 36, kFloorY);
        setColor(cr, kLivingStripe, 0.6);
        cairo_fill(cr);
    }
    drawWoodFloor(cr, kWood, kWoodDark, W, H);
    drawSkirting(cr, kCream, W);
    drawWindow(cr, 90, 250, 230, 250, false);
    drawCurtains(cr, 90, 250, 230, 250, kCoral);
    drawFramedPicture(cr, 480, 260, 170, 130);
    // The rug under the pet.
    ellipse(cr, W / 2, 1000, 300, 70);
    fillStroke(cr, kCoral, kOutline, kLine);
    ellipse(cr, W / 2, 1000, 240, 50);
    fillStroke(cr, shade(kCoral, 0.3), kOutline, 0);
    drawSofa(cr, 420, 600, 320, 230);
    drawFloorLamp(cr, 60, 880);
    drawPottedPlant(cr, 690, 1000, 150);
}

// --- kitchen: wall cabinets, tiled splash-back, counter with sink and stove, fridge, checker floor ---

void drawFridge(cairo_t* cr, double x, double y, double w, double h) {
    drawFloorShadow(cr, x + w / 2, y + h + 4, w * 0.6, 14);
    roundRect(cr, x, y, w, h, 18);
    fillStroke(cr, hex(0xE9F3F7), kOutline, kLine);
    line(cr, x, y + h * 0.36, x + w, y + h * 0.36, kOutline, kLine);
    for (double hy : {y + h * 0.12, y + h * 0.45}) {
        roundRect(cr, x + w - 28, hy, 12, 70, 6);
        fillStroke(cr, kGrey, kOutline, kThin);
    }
    // Magnets: a heart-red circle and a yellow star.
    circle(cr, x + 36, y + 60, 10);
    fillStroke(cr, kRed, kOutline, kThin);
    drawStar(cr, x + 70, y + 90, 12, kGold);
}

void drawStove(cairo_t* cr, double x, double top, double w) {
    // Oven front under the counter, two burners and a pot on the top.
    roundRect(cr, x, top + 40, w, kFloorY - top - 40, 8);
    fillStroke(cr, hex(0xF4F4F4), kOutline, kLine);
    roundRect(cr, x + 24, top + 90, w - 48, 110, 10);
    fillStroke(cr, hex(0x3B3B46), kOutline, kLine);
    roundRect(cr, x + 40, top + 100, w - 80, 24, 6);
    fillStroke(cr, hex(0x5E5E6E), kOutline, 0);
    for (int i = 0; i < 3; ++i) {
        circle(cr, x + 36 + i * (w - 72) / 2, top + 64, 9);
        fillStroke(cr, kRed, kOutline, kThin);
    }
    // The pot sits on the counter top above the oven, steam rising.
    roundRect(cr, x + w / 2 - 60, top - 78, 120, 70, 14);
    fillStroke(cr, kRed, kOutline, kLine);
    roundRect(cr, x + w / 2 - 70, top - 88, 140, 16, 8);
    fillStroke(cr, shade(kRed, -0.2), kOutline, kLine);
    circle(cr, x + w / 2, top - 96, 8);
    fillStroke(cr, kOutline, kOutline, 0);
    for (int i = 0; i < 3; ++i) {
        const double sx = x + w / 2 - 30 + i * 30;
        cairo_move_to(cr, sx, top - 110);
        cairo_curve_to(cr, sx - 14, top - 130, sx + 14, top - 150, sx, top - 170);
        setColor(cr, kGrey, 0.8);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
}

void drawSink(cairo_t* cr, double x, double top, double w) {
    roundRect(cr, x, top - 12, w, 24, 8);  // basin rim
    fillStroke(cr, hex(0xD8E6EE), kOutline, kLine);
    // Tap: a goose neck rising behind the basin.
    cairo_move_to(cr, x + w / 2, top - 12);
    cairo_line_to(cr, x + w / 2, top - 80);
    cairo_curve_to(cr, x + w / 2, top - 110, x + w / 2 + 50, top - 110, x + w / 2 + 50, top - 70);
    setColor(cr, kGrey);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
}

void drawHangingUtensils(cairo_t* cr, double x, double y) {
    roundRect(cr, x, y, 220, 12, 6);
    fillStroke(cr, kWoodDark, kOutline, kThin);
    // Ladle, spatula, whisk.
    line(cr, x + 40, y + 12, x + 40, y + 110, kGrey, 7);
    circle(cr, x + 40, y + 124, 18);
    fillStroke(cr, kGrey, kOutline, kThin);
    line(cr, x + 110, y + 12, x + 110, y + 96, kWoodDark, 7);
    roundRect(cr, x + 92, y + 96, 36, 50, 8);
    fillStroke(cr, kWood, kOutline, kThin);
    line(cr, x + 180, y + 12, x + 180, y + 70, kGrey, 6);
    ellipse(cr, x + 180, y + 110, 20, 42);
    setColor(cr, kGrey);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void drawKitchen(cairo_t* cr, double, double) {
    drawWall(cr, kKitchenWall, W);
    drawCheckerFloor(cr, hex(0xF6F1E7), hex(0xE3C9A0), 76, W, H);
    const double counterTop = 560;
    // Splash-back tiles between the cabinets and the counter.
    cairo_rectangle(cr, 0, 300, W, counterTop - 300);
    setColor(cr, kWhite);
    cairo_fill(cr);
    for (double tx = 0; tx <= W; tx += 52) line(cr, tx, 300, tx, counterTop, hex(0xB9DCC6), 2);
    for (double ty = 300; ty <= counterTop; ty += 52) line(cr, 0, ty, W, ty, hex(0xB9DCC6), 2);
    // Wall cabinets with knobs.
    for (double cx = -10; cx < W; cx += 190) {
        roundRect(cr, cx, 120, 180, 170, 10);
        fillStroke(cr, kMustard, kOutline, kLine);
        circle(cr, cx + 160, 260, 8);
        fillStroke(cr, kWoodDark, kOutline, kThin);
    }
    drawHangingUtensils(cr, 290, 305);
    // Counter and lower cabinets.
    cairo_rectangle(cr, -kLine, counterTop + 20, W + 2 * kLine, kFloorY - counterTop - 20);
    fillStroke(cr, kMustard, kOutline, kLine);
    for (double cx = 20; cx < W; cx += 170) {
        roundRect(cr, cx, counterTop + 40, 150, kFloorY - counterTop - 60, 8);
        fillStroke(cr, shade(kMustard, 0.12), kOutline, kThin);
    }
    roundRect(cr, -kLine, counterTop, W + 2 * kLine, 26, 4);
    fillStroke(cr, hex(0xF0EDE6), kOutline, kLine);
    drawSink(cr, 20, counterTop, 150);
    drawStove(cr, 280, counterTop, 200);
    drawFridge(cr, 560, 250, 180, 600);
    drawPottedPlant(cr, 650, 240, 70);  // a herb pot on the fridge
}

// --- bathroom: tiles, a toilet, a bathtub with a shower, a mirror over a basin, a towel ---

void drawToilet(cairo_t* cr, double x, double floor) {
    // Low enough that the stall's roof, when the stall shows, is above the cistern.
    drawFloorShadow(cr, x + 90, floor + 4, 100, 14);
    roundRect(cr, x + 20, floor - 216, 140, 96, 16);  // cistern
    fillStroke(cr, kWhite, kOutline, kLine);
    roundRect(cr, x + 110, floor - 200, 36, 14, 6);  // flush lever
    fillStroke(cr, kGrey, kOutline, kThin);
    cairo_move_to(cr, x + 40, floor - 100);  // pedestal
    cairo_line_to(cr, x + 140, floor - 100);
    cairo_line_to(cr, x + 126, floor);
    cairo_line_to(cr, x + 54, floor);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, kOutline, kLine);
    ellipse(cr, x + 90, floor - 130, 100, 40);  // bowl with seat
    fillStroke(cr, kWhite, kOutline, kLine);
    ellipse(cr, x + 90, floor - 138, 70, 22);
    fillStroke(cr, kBathTile, kOutline, kThin);
}

void drawBathtub(cairo_t* cr, double x, double floor, double w) {
    drawFloorShadow(cr, x + w / 2, floor + 4, w * 0.55, 16);
    // Shower: pipe down the wall to a head over the tub.
    const double px = x + w - 60;
    line(cr, px, 160, px, floor - 250, kGrey, 12);
    line(cr, px, 180, px - 110, 180, kGrey, 12);
    cairo_move_to(cr, px - 150, 170);
    cairo_line_to(cr, px - 70, 170);
    cairo_line_to(cr, px - 90, 220);
    cairo_line_to(cr, px - 130, 220);
    cairo_close_path(cr);
    fillStroke(cr, kGrey, kOutline, kLine);
    for (int i = 0; i < 4; ++i) line(cr, px - 126 + i * 12, 232, px - 134 + i * 14, 262, kSky, 4);
    // Tub with feet and bubbles over the rim.
    for (double fx : {x + 40, x + w - 60}) {
        roundRect(cr, fx, floor - 40, 24, 40, 8);
        fillStroke(cr, kGold, kOutline, kThin);
    }
    for (int i = 0; i < 6; ++i) {
        circle(cr, x + 50 + i * (w - 100) / 5, floor - 240 + (i % 2) * 10, 34);
        fillStroke(cr, kWhite, kOutline, kThin);
    }
    roundRect(cr, x, floor - 240, w, 200, 60);
    fillStroke(cr, kWhite, kOutline, kLine);
    roundRect(cr, x - 10, floor - 250, w + 20, 28, 14);
    fillStroke(cr, shade(kBathTile, 0.4), kOutline, kLine);
    // A yellow duck on the rim.
    const double dx = x + 70, dy = floor - 262;
    ellipse(cr, dx, dy, 30, 20);
    fillStroke(cr, kSun, kOutline, kThin);
    circle(cr, dx + 20, dy - 24, 15);
    fillStroke(cr, kSun, kOutline, kThin);
    cairo_move_to(cr, dx + 33, dy - 26);
    cairo_line_to(cr, dx + 48, dy - 20);
    cairo_line_to(cr, dx + 33, dy - 16);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xF39C3C), kOutline, 2);
    circle(cr, dx + 24, dy - 28, 3);
    fillStroke(cr, kOutline, kOutline, 0);
}

void drawMirrorAndBasin(cairo_t* cr, double cx) {
    ellipse(cr, cx, 330, 90, 110);
    fillStroke(cr, kGold, kOutline, kLine);
    ellipse(cr, cx, 330, 74, 94);
    fillStroke(cr, hex(0xE4F4FC), kOutline, kThin);
    line(cr, cx - 30, 290, cx + 10, 250, kWhite, 8);  // glint
    line(cr, cx - 30, 330, cx + 30, 270, kWhite, 6);
    // The basin hangs on the wall, clear of the toilet stall's roof below it: its drain pipe goes
    // into the wall under the bowl.
    line(cr, cx, 520, cx, 584, kOutline, 16);
    line(cr, cx, 520, cx, 584, kChromePipe, 10);
    ellipse(cr, cx, 590, 22, 9);
    fillStroke(cr, kGrey, kOutline, kThin);
    roundRect(cr, cx - 80, 480, 160, 50, 20);
    fillStroke(cr, kWhite, kOutline, kLine);
    line(cr, cx, 480, cx, 446, kGrey, 10);
    line(cr, cx, 446, cx + 24, 446, kGrey, 10);
}

void drawTowel(cairo_t* cr, double x, double y) {
    line(cr, x - 10, y, x + 110, y, kGrey, 8);
    roundRect(cr, x, y - 4, 100, 150, 8);
    fillStroke(cr, kCoral, kOutline, kLine);
    for (double sy : {y + 110, y + 126}) line(cr, x, sy, x + 100, sy, kWhite, 6);
}

void drawBathroom(cairo_t* cr, double, double) {
    drawWall(cr, kBathWall, W);
    // Tiles on the lower wall, plain paint above.
    cairo_rectangle(cr, 0, 420, W, kFloorY - 420);
    setColor(cr, kBathTile);
    cairo_fill(cr);
    for (double tx = 0; tx <= W; tx += 60) line(cr, tx, 420, tx, kFloorY, kWhite, 3);
    for (double ty = 420; ty <= kFloorY; ty += 60) line(cr, 0, ty, W, ty, kWhite, 3);
    line(cr, 0, 420, W, 420, kOutline, kLine);
    drawCheckerFloor(cr, hex(0xE7F1F8), hex(0xC6DDEB), 64, W, H);
    drawSkirting(cr, kWhite, W);
    drawMirrorAndBasin(cr, 350);
    drawTowel(cr, 30, 230);
    // A bath mat in front of the basin, between the toilet and the tub and above the room tabs
    // (whose tops and percentages reach up to about y = 940), so that nothing of it shows between
    // the tabs.
    roundRect(cr, 295, 876, 180, 48, 22);
    fillStroke(cr, kLeaf, kOutline, kLine);
    roundRect(cr, 309, 887, 152, 26, 13);
    setColor(cr, shade(kLeaf, 0.3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The toilet stands where the stall ("wc" in "Room3.csb") closes round it.
    drawToilet(cr, 88, 930);
    drawBathtub(cr, 430, 960, 320);
}

// --- bedroom: night window, a bed with pillow and blanket, a bedside table with lamp, stars ---

void drawBed(cairo_t* cr, double x, double floor, double w) {
    drawFloorShadow(cr, x + w / 2, floor + 6, w * 0.55, 18);
    roundRect(cr, x + w - 60, floor - 400, 60, 400, 20);  // headboard at the right
    fillStroke(cr, kWoodDark, kOutline, kLine);
    roundRect(cr, x, floor - 200, 40, 200, 14);  // footboard
    fillStroke(cr, kWoodDark, kOutline, kLine);
    roundRect(cr, x + 20, floor - 110, w - 60, 60, 8);  // base rail between the boards
    fillStroke(cr, kWood, kOutline, kLine);
    roundRect(cr, x + 20, floor - 190, w - 60, 110, 16);  // mattress
    fillStroke(cr, kWhite, kOutline, kLine);
    roundRect(cr, x + w - 180, floor - 250, 120, 80, 30);  // pillow
    fillStroke(cr, kCream, kOutline, kLine);
    // Blanket with a heart pattern, folded back at the top.
    roundRect(cr, x + 30, floor - 210, w - 230, 150, 22);
    fillStroke(cr, kBedBlanket, kOutline, kLine);
    roundRect(cr, x + w - 230, floor - 210, 40, 150, 12);
    fillStroke(cr, shade(kBedBlanket, 0.3), kOutline, kThin);
    for (int i = 0; i < 3; ++i) {
        const double hx = x + 90 + i * 70, hy = floor - 150 + (i % 2) * 30;
        cairo_move_to(cr, hx, hy + 12);
        cairo_curve_to(cr, hx - 22, hy - 4, hx - 10, hy - 20, hx, hy - 8);
        cairo_curve_to(cr, hx + 10, hy - 20, hx + 22, hy - 4, hx, hy + 12);
        fillStroke(cr, kWhite, kOutline, 0, 0.8);
    }
    for (double lx : {x + 10, x + w - 40}) {
        roundRect(cr, lx, floor - 20, 24, 24, 4);
        fillStroke(cr, kWoodDark, kOutline, kThin);
    }
}

void drawBedsideTable(cairo_t* cr, double x, double floor) {
    drawFloorShadow(cr, x + 80, floor + 4, 90, 12);
    roundRect(cr, x, floor - 170, 160, 170, 10);
    fillStroke(cr, kWood, kOutline, kLine);
    roundRect(cr, x + 16, floor - 150, 128, 56, 8);
    fillStroke(cr, shade(kWood, 0.15), kOutline, kThin);
    circle(cr, x + 80, floor - 122, 7);
    fillStroke(cr, kWoodDark, kOutline, kThin);
    // Lamp: base, stem, shade.
    ellipse(cr, x + 80, floor - 178, 34, 10);
    fillStroke(cr, kGold, kOutline, kThin);
    line(cr, x + 80, floor - 180, x + 80, floor - 250, kOutline, 6);
    cairo_move_to(cr, x + 50, floor - 250);
    cairo_line_to(cr, x + 110, floor - 250);
    cairo_line_to(cr, x + 128, floor - 310);
    cairo_line_to(cr, x + 32, floor - 310);
    cairo_close_path(cr);
    fillStroke(cr, kSun, kOutline, kLine);
    // An alarm clock next to the lamp.
    circle(cr, x + 134, floor - 198, 22);
    fillStroke(cr, kCoral, kOutline, kThin);
    circle(cr, x + 134, floor - 198, 15);
    fillStroke(cr, kWhite, kOutline, 2);
    line(cr, x + 134, floor - 198, x + 134, floor - 208, kOutline, 2.5);
    line(cr, x + 134, floor - 198, x + 141, floor - 198, kOutline, 2.5);
}

void drawBedroom(cairo_t* cr, double, double) {
    drawWall(cr, kBedWall, W);
    for (int i = 0; i < 14; ++i) {  // star wallpaper
        const double sx = 40 + (i * 137) % 700, sy = 90 + (i * 211) % 600;
        drawStar(cr, sx, sy, 10, shade(kBedWall, 0.45));
    }
    drawWoodFloor(cr, shade(kWood, -0.1), kWoodDark, W, H);
    drawSkirting(cr, kCream, W);
    drawWindow(cr, 100, 240, 220, 240, true);
    drawCurtains(cr, 100, 240, 220, 240, hex(0x8E7CC3));
    // A round rug.
    ellipse(cr, W / 2 - 40, 1010, 260, 66);
    fillStroke(cr, hex(0xB9A3DD), kOutline, kLine);
    drawBedsideTable(cr, 20, 880);
    drawBed(cr, 300, 900, 460);
}

const Registrar rooms([](Registry& r) {
    r.atlas("Plist_Image", "Pet2_Button.plist", {{"Pet2_R1_BG.png", kRoomWidth, kRoomHeight, drawLivingRoom}});
    r.atlas("Plist_Image", "Pet2_R2.plist", {{"Pet2_R2_BG.png", kRoomWidth, kRoomHeight, drawKitchen}});
    r.atlas("Plist_Image", "Pet2_R3_1.plist", {{"Pet2_R3_BG.png", kRoomWidth, kRoomHeight, drawBathroom}});
    r.atlas("Plist_Image", "Pet2_R4.plist", {{"Pet2_R4_BG.png", kRoomWidth, kRoomHeight, drawBedroom}});
});

}  // namespace
