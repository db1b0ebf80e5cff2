// Pictures and the sound of the daily-missions dialog ("DailyVC.csb"). The games' icons
// ("DailyVC_Icon%d.png") are the menu's cards (GameMenu.cpp); the claim sparkles
// ("Daily_Hit%d.plist"), shared with the events and level dialogs, are drawn in EventArt.cpp.

#include <array>
#include <cmath>
#include <string>

#include "DialogsArt.h"
#include "MiniGamesArt.h"
#include "Palette.h"
#include "Registry.h"
#include "Synth.h"

namespace {

using namespace qab;
using namespace art;

void drawTextBox(cairo_t* cr, double w, double h) {
    roundRect(cr, 3, 3, w - 6, h - 6, 22);
    fillStroke(cr, shade(kPigPink, 0.6), kPanelRim, 3);
}

// A mission's marker: a medal with a coin on it (its reward is a caption of the layout).
void drawMark(cairo_t* cr, double w, double h, Rgb ribbon) {
    cairo_move_to(cr, w * 0.3, h * 0.55);
    cairo_line_to(cr, w * 0.18, h - 4);
    cairo_line_to(cr, w * 0.36, h * 0.88);
    cairo_line_to(cr, w * 0.5, h - 4);
    cairo_line_to(cr, w * 0.64, h * 0.88);
    cairo_line_to(cr, w * 0.82, h - 4);
    cairo_line_to(cr, w * 0.7, h * 0.55);
    cairo_close_path(cr);
    fillStroke(cr, ribbon, kOutline, kThin);
    drawShurikenCoin(cr, w * 0.12, 2, w * 0.76);
}

void drawPlay(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w, h, kGreen);
    cairo_move_to(cr, w * 0.4, h * 0.3);
    cairo_line_to(cr, w * 0.72, h * 0.5);
    cairo_line_to(cr, w * 0.4, h * 0.7);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, kOutline, 2);
}

qab::synth::Samples questChime() {
    using namespace qab::synth;
    Samples out;
    const std::array<int, 5> steps = {7, 11, 14, 19, 23};
    for (std::size_t i = 0; i < steps.size(); ++i)
        out =
            mix(out,
                gain(decay(envelope(tone(440.0 * std::exp2(steps[i] / 12.0), 0.35, Wave::Triangle), 0.004, 0.05), 0.1),
                     0.45),
                0.06 * static_cast<double>(i));
    return out;
}

const Registrar daily([](Registry& r) {
    r.picture("Plist_Image", "DailyVC_Panel.png", 560, 760,
              [](cairo_t* cr, double w, double h) { drawDialogPanel(cr, w, h, 84); });
    r.picture("Plist_Image", "DailyVC_TextBG.png", 440, 130, drawTextBox);
    r.picture("Plist_Image", "DailyVC_Mark1.png", 110, 110,
              [](cairo_t* cr, double w, double h) { drawMark(cr, w, h, kTeal); });
    r.picture("Plist_Image", "DailyVC_Mark2.png", 110, 110,
              [](cairo_t* cr, double w, double h) { drawMark(cr, w, h, kCoral); });
    r.picture("Plist_Image", "DailyVC_Mark3.png", 110, 110,
              [](cairo_t* cr, double w, double h) { drawMark(cr, w, h, kRed); });
    r.picture("Plist_Image", "DailyVC_Claim.png", 240, 84,
              [](cairo_t* cr, double w, double h) { drawPillButton(cr, w, h, kGreen); });
    r.picture("Plist_Image", "DailyVC_Play.png", 70, 70, drawPlay);
    r.sound("sounds", "eff_quest.mp3", questChime);
});

}  // namespace
