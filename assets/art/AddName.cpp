// The atlas "AddNameVC.plist": the naming scene's pig, panels, text box, picker and buttons, also
// used by the renaming dialog ("EditName.csb"). The scene's sky is the layout's own gradient.

#include "DialogsArt.h"
#include "Palette.h"
#include "Pig.h"
#include "Registry.h"

namespace {

using namespace qab;
using namespace art;

// The new pig on a grassy hill, with a blank name tag on a ribbon round its neck.
void drawNamingPig(cairo_t* cr, double w, double h) {
    ellipse(cr, w / 2, h - 40, w / 2 - 6, 36);
    fillStroke(cr, kLeaf, kOutline, kThin);
    drawPig(cr, w / 2, h / 2 + 4, h * 0.74);
    const double tx = w / 2 + w * 0.16, ty = h * 0.62;
    line(cr, w / 2 - w * 0.1, h * 0.55, tx, ty - 8, kRed, 5);
    roundRect(cr, tx - 22, ty - 10, 44, 30, 8);
    fillStroke(cr, kGold, kOutline, kThin);
    circle(cr, tx, ty - 2, 3.5);
    fillStroke(cr, kOutline, kOutline, 0);
}

// Hearts and flowers along the bottom of the scene.
void drawMeadow(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, 0, h * 0.45);
    cairo_curve_to(cr, w * 0.3, h * 0.1, w * 0.6, h * 0.7, w, h * 0.3);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillStroke(cr, kLeaf, kOutline, kThin);
    const double flowers[][2] = {{0.08, 0.7}, {0.22, 0.55}, {0.4, 0.8}, {0.62, 0.66}, {0.8, 0.82}, {0.93, 0.6}};
    for (const auto& f : flowers) {
        const double fx = w * f[0], fy = h * f[1];
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * M_PI / 5;
            circle(cr, fx + 9 * std::cos(a), fy + 9 * std::sin(a), 7);
            fillStroke(cr, kWhite, kOutline, 1.5);
        }
        circle(cr, fx, fy, 6);
        fillStroke(cr, kSun, kOutline, 1.5);
    }
}

// The picker's frame: deep rose, with a lighter band and gold edges marking the middle row (the
// layout's row height is a third of the area inside the frame's 10-point border).
void drawPicker(cairo_t* cr, double w, double h) {
    roundRect(cr, 2, 2, w - 4, h - 4, 22);
    fillStroke(cr, kPickerFace, kOutline, kThin);
    const double inner = h - 20, row = inner / 3, top = 10 + row;
    cairo_rectangle(cr, 10, top, w - 20, row);
    fillStroke(cr, shade(kPickerFace, 0.22), kOutline, 0);
    line(cr, 14, top, w - 14, top, kGold, 4);
    line(cr, 14, top + row, w - 14, top + row, kGold, 4);
}

void drawUpButton(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w, h, kTeal);
    drawArrow(cr, w, h, true);
}

void drawDownButton(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w, h, kTeal);
    drawArrow(cr, w, h, false);
}

const Registrar addName([](Registry& r) {
    r.atlas(
        "Plist_Image", "AddNameVC.plist",
        {
            {"AddNameVC_Pig.png", 300, 300, drawNamingPig},
            {"AddNameVC_Meadow.png", 760, 220, drawMeadow},
            {"AddNameVC_Panel.png", 560, 500, [](cairo_t* cr, double w, double h) { drawDialogPanel(cr, w, h, 90); }},
            {"AddNameVC_Field.png", 480, 100, drawTextBox},
            {"AddNameVC_BtOk.png", 230, 92, [](cairo_t* cr, double w, double h) { drawPillButton(cr, w, h, kGreen); }},
            {"AddNameVC_Picker.png", 260, 260, drawPicker},
            {"AddNameVC_Up.png", 96, 96, drawUpButton},
            {"AddNameVC_Down.png", 96, 96, drawDownButton},
            {"AddNameVC_Close.png", 84, 84, drawCloseButton},
        });
});

}  // namespace
