// Pictures, particles and the sound of the daily-missions dialog ("DailyVC.csb"). The games'
// icons ("DailyVC_Icon%d.png") are the menu's cards (GameMenu.cpp).

#include <array>
#include <cmath>
#include <cstdio>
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

void drawSpark(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4, r = i % 2 == 0 ? w / 2 - 1 : w / 6;
        if (i == 0)
            cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
        else
            cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
        const double b = a + M_PI / 8;
        cairo_line_to(cr, w / 10 * std::cos(b), w / 10 * std::sin(b));
    }
    cairo_close_path(cr);
    cairo_restore(cr);
    setColor(cr, kWhite);
    cairo_fill(cr);
}

// A burst of sparks, one colour a file.
std::string hitParticles(double r, double g, double b, int count, double speed) {
    char text[4096];
    std::snprintf(text, sizeof text,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                  "<plist version=\"1.0\">\n<dict>\n"
                  "    <key>maxParticles</key><integer>%d</integer>\n"
                  "    <key>duration</key><real>0.15</real>\n"
                  "    <key>particleLifespan</key><real>0.7</real>\n"
                  "    <key>particleLifespanVariance</key><real>0.2</real>\n"
                  "    <key>emitterType</key><real>0</real>\n"
                  "    <key>angle</key><real>90</real>\n"
                  "    <key>angleVariance</key><real>180</real>\n"
                  "    <key>speed</key><real>%g</real>\n"
                  "    <key>speedVariance</key><real>60</real>\n"
                  "    <key>gravityx</key><real>0</real>\n"
                  "    <key>gravityy</key><real>-300</real>\n"
                  "    <key>sourcePositionx</key><real>0</real>\n"
                  "    <key>sourcePositiony</key><real>0</real>\n"
                  "    <key>sourcePositionVariancex</key><real>10</real>\n"
                  "    <key>sourcePositionVariancey</key><real>10</real>\n"
                  "    <key>startColorRed</key><real>%g</real>\n"
                  "    <key>startColorGreen</key><real>%g</real>\n"
                  "    <key>startColorBlue</key><real>%g</real>\n"
                  "    <key>startColorAlpha</key><real>1</real>\n"
                  "    <key>finishColorRed</key><real>1</real>\n"
                  "    <key>finishColorGreen</key><real>1</real>\n"
                  "    <key>finishColorBlue</key><real>0.8</real>\n"
                  "    <key>finishColorAlpha</key><real>0</real>\n"
                  "    <key>startParticleSize</key><real>28</real>\n"
                  "    <key>startParticleSizeVariance</key><real>8</real>\n"
                  "    <key>finishParticleSize</key><real>6</real>\n"
                  "    <key>rotationStart</key><real>0</real>\n"
                  "    <key>rotationStartVariance</key><real>180</real>\n"
                  "    <key>rotationEnd</key><real>360</real>\n"
                  "    <key>blendFuncSource</key><integer>770</integer>\n"
                  "    <key>blendFuncDestination</key><integer>1</integer>\n"
                  "    <key>textureFileName</key><string>Daily_Spark.png</string>\n"
                  "</dict>\n</plist>\n",
                  count, speed, r, g, b);
    return text;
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
    r.picture("Plist_Image", "Daily_Spark.png", 32, 32, drawSpark);
    const std::array<std::array<double, 3>, 7> colours{{
        {1.0, 0.85, 0.2},
        {1.0, 0.5, 0.6},
        {0.4, 0.8, 1.0},
        {0.5, 1.0, 0.5},
        {1.0, 0.6, 0.2},
        {0.8, 0.6, 1.0},
        {1.0, 1.0, 0.6},
    }};
    for (std::size_t i = 0; i < colours.size(); ++i)
        r.text("Plist_Image", "Daily_Hit" + std::to_string(i + 1) + ".plist",
               hitParticles(colours[i][0], colours[i][1], colours[i][2], 30 + 5 * static_cast<int>(i),
                            180 + 20 * static_cast<double>(i)));
    r.sound("sounds", "eff_quest.mp3", questChime);
});

}  // namespace
