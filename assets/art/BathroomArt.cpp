// The bathroom's toilet stall ("Pet2_R3_WcTuong.png", its frame, in front of the pet) and the half
// door that slides shut in front of the pet on the toilet ("Pet2_R3_WcCua.png"), in "Pet2_R3_1.plist".

#include "Palette.h"
#include "Registry.h"
#include "RoomParts.h"

namespace {

using namespace qab;
using namespace art;

void drawStallFrame(cairo_t* cr, double w, double h) {
    // Two tiled side posts and a beam across the top with a little sign; the middle stays open.
    for (double x : {6.0, w - 46.0}) {
        roundRect(cr, x, 40, 40, h - 46, 10);
        fillStroke(cr, kBathTile, kOutline, kLine);
        for (double y = 90; y < h - 20; y += 70) line(cr, x + 4, y, x + 36, y, kWhite, 3);
    }
    roundRect(cr, 0, 6, w, 46, 14);
    fillStroke(cr, kTeal, kOutline, kLine);
    roundRect(cr, w / 2 - 44, 12, 88, 34, 10);
    fillStroke(cr, kWhite, kOutline, kThin);
    centredText(cr, "WC", w / 2, 30, 24, kOutline);
}

void drawHalfDoor(cairo_t* cr, double w, double h) {
    // A wooden saloon-like half door with two panels and a round handle.
    roundRect(cr, 4, 4, w - 8, h - 8, 18);
    fillStroke(cr, kWood, kOutline, kLine);
    for (double x : {24.0, w / 2 + 8}) {
        roundRect(cr, x, 26, w / 2 - 32, h - 52, 12);
        fillStroke(cr, kWoodDark, kOutline, kThin, 0.6);
    }
    circle(cr, w / 2, h / 2, 10);
    fillStroke(cr, kGold, kOutline, kThin);
}

const Registrar bathroomArt([](Registry& r) {
    r.atlas("Plist_Image", "Pet2_R3_1.plist",
            {{"Pet2_R3_WcTuong.png", 420, 600, drawStallFrame}, {"Pet2_R3_WcCua.png", 330, 230, drawHalfDoor}});
});

}  // namespace
