// Pictures of the mini-game menu ("GameMiniVC.csb"), of the result dialog ("GameOver.csb", atlas
// "GameOverVC.plist", loaded by every game start) and of the daily missions' game icons.

#include <cmath>
#include <string>

#include "DialogsArt.h"
#include "MiniGamesArt.h"
#include "Palette.h"
#include "Registry.h"

namespace {

using namespace qab;
using namespace art;

// A ribbon with "NEW BEST!" and two stars.
void drawNewBest(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, 4, 14);
    cairo_line_to(cr, w - 4, 14);
    cairo_line_to(cr, w - 22, h / 2 + 4);
    cairo_line_to(cr, w - 4, h - 6);
    cairo_line_to(cr, 4, h - 6);
    cairo_line_to(cr, 22, h / 2 + 4);
    cairo_close_path(cr);
    fillStroke(cr, kRed, kOutline, kThin);
    centredText(cr, "NEW BEST!", w / 2, h / 2 + 4, h * 0.27, kWhite);
    for (double sx : {w * 0.12, w * 0.88}) {
        cairo_save(cr);
        cairo_translate(cr, sx, 12);
        starPath(cr, 12, 5);
        cairo_restore(cr);
        fillStroke(cr, kSun, kOutline, 2);
    }
}

// The replay button: a big green disc with a round arrow.
void drawReplay(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w, h, kGreen);
    const double r = w * 0.22;
    cairo_arc(cr, w / 2, h / 2, r, -M_PI * 0.35, M_PI * 1.45);
    cairo_set_line_width(cr, w * 0.09);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, kWhite);
    cairo_stroke(cr);
    const double a = -M_PI * 0.35;
    const double tx = w / 2 + r * std::cos(a), ty = h / 2 + r * std::sin(a);
    cairo_move_to(cr, tx + w * 0.1, ty - w * 0.02);
    cairo_line_to(cr, tx - w * 0.04, ty - w * 0.13);
    cairo_line_to(cr, tx - w * 0.03, ty + w * 0.08);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, kOutline, 0);
}

// Back home: a coral disc with a little house.
void drawHome(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w, h, kCoral);
    const double s = w / 100.0;
    cairo_move_to(cr, w / 2, h / 2 - 24 * s);
    cairo_line_to(cr, w / 2 + 24 * s, h / 2 - 2 * s);
    cairo_line_to(cr, w / 2 + 16 * s, h / 2 - 2 * s);
    cairo_line_to(cr, w / 2 + 16 * s, h / 2 + 20 * s);
    cairo_line_to(cr, w / 2 - 16 * s, h / 2 + 20 * s);
    cairo_line_to(cr, w / 2 - 16 * s, h / 2 - 2 * s);
    cairo_line_to(cr, w / 2 - 24 * s, h / 2 - 2 * s);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, kOutline, 2.5);
    cairo_rectangle(cr, w / 2 - 5 * s, h / 2 + 6 * s, 10 * s, 14 * s);
    fillStroke(cr, kCoral, kOutline, 0);
}

// The leaderboard: a gold disc with a three-step podium.
void drawLeaderboard(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w, h, kGold);
    const double s = w / 100.0, base = h / 2 + 20 * s;
    const double steps[3][2] = {{-24, 18}, {-8, 32}, {8, 24}};
    for (const auto& st : steps) {
        cairo_rectangle(cr, w / 2 + st[0] * s, base - st[1] * s, 16 * s, st[1] * s);
        fillStroke(cr, kWhite, kOutline, 2.5);
    }
    centredText(cr, "1", w / 2, base - 24 * s, 14 * s, kGold);
}

void drawStatBox(cairo_t* cr, double w, double h) {
    roundRect(cr, 3, 3, w - 6, h - 6, 18);
    fillStroke(cr, shade(kPigPink, 0.55), kPanelRim, 3);
}

// The menu's panel: a pink header, with a ninja pig and a chick peeking over its top corners.
void drawMenuPanel(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, 0, 30);
    drawDialogPanel(cr, w, h - 30, 90);
    cairo_restore(cr);
    drawNinjaPig(cr, 20, 0, 70, 90, 0.3);
    drawShurikenCoin(cr, w - 80, 6, 58);
}

const Registrar gameMenu([](Registry& r) {
    r.picture("Plist_Image", "GameMiniVC_Panel.png", 600, 860, drawMenuPanel);
    for (int i = 1; i <= 6; ++i) {
        r.picture("Plist_Image", "GameMiniVC_Game" + std::to_string(i) + ".png", 230, 190,
                  [i](cairo_t* cr, double w, double h) { drawGameCard(cr, w, h, i); });
        // The daily missions' shortcut shows the same card, smaller.
        r.picture("Plist_Image", "DailyVC_Icon" + std::to_string(i) + ".png", 170, 140,
                  [i](cairo_t* cr, double w, double h) { drawGameCard(cr, w, h, i); });
    }
    r.atlas(
        "Plist_Image", "GameOverVC.plist",
        {
            {"GameOverVC_Panel.png", 560, 720, [](cairo_t* cr, double w, double h) { drawDialogPanel(cr, w, h, 84); }},
            {"GameOverVC_Box.png", 200, 120, drawStatBox},
            {"GameOverVC_NewHigh.png", 190, 80, drawNewBest},
            {"GameOverVC_Coin.png", 64, 64, [](cairo_t* cr, double w, double) { drawShurikenCoin(cr, 0, 0, w); }},
            {"GameOverVC_Replay.png", 150, 150, drawReplay},
            {"GameOverVC_Home.png", 110, 110, drawHome},
            {"GameOverVC_Leaderboard.png", 110, 110, drawLeaderboard},
        });
});

}  // namespace
