// Pictures, sparkles and sounds of the events dialog ("EventVC.csb") and the sharing dialog
// ("ShareVC.csb"), plus the shop's sounds. Neither dialog has an atlas of its own, so these are
// single pictures found through the search paths. The claim sparkles "Daily_Hit1.plist" to
// "Daily_Hit7.plist" are seven bursts of one star picture in different colours and shapes.

#include <array>
#include <cmath>
#include <string>

#include "DialogsArt.h"
#include "Palette.h"
#include "ParticlePlist.h"
#include "Registry.h"
#include "Synth.h"

namespace {

using namespace qab;
using namespace art;
using namespace qab::synth;

void drawCell(cairo_t* cr, double w, double h) {
    roundRect(cr, 4, 8, w - 8, h - 12, 26);
    fillStroke(cr, shade(kPanelRim, 0.2), kOutline, 0, 0.6);
    roundRect(cr, 4, 4, w - 8, h - 12, 26);
    fillStroke(cr, kWhite, kPanelRim, 4);
}

// The events panel with its four cells' cards drawn in (the cells of "EventVC.csb" are centred at
// x 280 and y 560, 420, 280, 140 points up from the panel's bottom).
void drawEventsPanel(cairo_t* cr, double w, double h) {
    drawDialogPanel(cr, w, h, 84);
    for (double y : {560.0, 420.0, 280.0, 140.0}) {
        cairo_save(cr);
        cairo_translate(cr, w / 2 - 260, h - y - 63);
        drawCell(cr, 520, 126);
        cairo_restore(cr);
    }
}

void drawIconDisc(cairo_t* cr, double w, double h, Rgb c) {
    circle(cr, w / 2, h / 2, w / 2 - 4);
    fillStroke(cr, c, kOutline, kThin);
}

void drawVideoIcon(cairo_t* cr, double w, double h) {
    drawIconDisc(cr, w, h, kCoral);
    roundRect(cr, w * 0.2, h * 0.34, w * 0.42, h * 0.32, 6);
    fillStroke(cr, kWhite, kOutline, kThin);
    cairo_move_to(cr, w * 0.62, h * 0.5);
    cairo_line_to(cr, w * 0.82, h * 0.36);
    cairo_line_to(cr, w * 0.82, h * 0.64);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, kOutline, kThin);
}

void drawGiftIcon(cairo_t* cr, double w, double h) {
    drawIconDisc(cr, w, h, kPigPink);
    roundRect(cr, w * 0.24, h * 0.42, w * 0.52, h * 0.36, 4);
    fillStroke(cr, kRed, kOutline, kThin);
    roundRect(cr, w * 0.2, h * 0.32, w * 0.6, h * 0.14, 4);
    fillStroke(cr, kRed, kOutline, kThin);
    cairo_rectangle(cr, w * 0.45, h * 0.32, w * 0.1, h * 0.46);
    fillStroke(cr, kGold, kOutline, 2);
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, w / 2 + side * w * 0.1, h * 0.26, w * 0.1, h * 0.06);
        fillStroke(cr, kGold, kOutline, 2);
    }
}

void drawCalendarIcon(cairo_t* cr, double w, double h) {
    drawIconDisc(cr, w, h, kTeal);
    roundRect(cr, w * 0.24, h * 0.26, w * 0.52, h * 0.5, 6);
    fillStroke(cr, kWhite, kOutline, kThin);
    roundRect(cr, w * 0.24, h * 0.26, w * 0.52, h * 0.14, 6);
    fillStroke(cr, kRed, kOutline, kThin);
    centredText(cr, "1", w / 2, h * 0.6, h * 0.26, kOutline);
}

void drawShareIcon(cairo_t* cr, double w, double h) {
    drawIconDisc(cr, w, h, kTwitter);
    const std::array<std::pair<double, double>, 3> dots = {{{0.34, 0.5}, {0.66, 0.32}, {0.66, 0.68}}};
    line(cr, w * 0.34, h * 0.5, w * 0.66, h * 0.32, kWhite, 5);
    line(cr, w * 0.34, h * 0.5, w * 0.66, h * 0.68, kWhite, 5);
    for (auto [x, y] : dots) {
        circle(cr, w * x, h * y, w * 0.09);
        fillStroke(cr, kWhite, kOutline, 2);
    }
}

// The claim button: a gold pill with a coin at its left; the reward ("   50") is its caption,
// the three spaces leaving room for the coin.
void drawClaimButton(cairo_t* cr, double w, double h) {
    drawPillButton(cr, w, h, kGreen);
    const double r = h * 0.26;
    circle(cr, 34, h / 2 - 3, r);
    fillStroke(cr, kGold, kOutline, kThin);
    centredText(cr, "$", 34, h / 2 - 3, r * 1.1, shade(kGold, -0.45));
}

void drawCaptioned(cairo_t* cr, double w, double h, Rgb colour, const char* caption, bool play) {
    drawPillButton(cr, w, h, colour);
    double x = w / 2;
    if (play) {
        cairo_move_to(cr, 24, h * 0.28);
        cairo_line_to(cr, 48, h * 0.44);
        cairo_line_to(cr, 24, h * 0.6);
        cairo_close_path(cr);
        fillStroke(cr, kWhite, kOutline, 2);
        x += 14;
    }
    centredText(cr, caption, x, h / 2 - 3, h * 0.32, kWhite);
}

// A five-pointed star with a soft glow: the one picture of every claim sparkle.
void drawSpark(cairo_t* cr, double w, double h) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    const double R = w * 0.42, r = R * 0.42;
    starPath(cr, R, r);
    cairo_restore(cr);
    setColor(cr, kWhite);
    cairo_fill(cr);
}

struct Burst {
    Rgb colour;
    double speed;
    double gravity;
    double spread;  // degrees either side of straight up
    int count;
};
// Gold, pink, teal, green, coral, sky and violet bursts; some fountains, some rings.
constexpr std::array<Burst, 7> kBursts = {{
    {kGold, 260, -300, 180, 40},
    {kPigPink, 220, -200, 180, 36},
    {kTeal, 300, -420, 40, 30},
    {kGreen, 240, -250, 180, 40},
    {kCoral, 320, -500, 30, 28},
    {kSky, 200, -150, 180, 44},
    {hex(0x9B6BD8), 280, -350, 60, 34},
}};

std::string burstPlist(const Burst& b) {
    return ParticlePlist{.maxParticles = b.count,
                         .duration = 0.25,
                         .life = 1.1,
                         .angleVariance = b.spread,
                         .speed = b.speed,
                         .speedVariance = 80,
                         .gravityY = b.gravity,
                         .positionVarianceX = 10,
                         .positionVarianceY = 10,
                         .startColour = b.colour,
                         .startSize = 34,
                         .startSizeVariance = 12,
                         .finishSize = 10,
                         .rotates = true,
                         .texture = "Daily_Spark.png"}
        .text();
}

double noteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

Samples chime(int semitones, double seconds) {
    return envelope(
        decay(mix(tone(noteHz(semitones), seconds), gain(tone(noteHz(semitones + 12), seconds), 0.3)), seconds / 3),
        0.003, 0.05);
}

// A cash register: a short noise click and two bright notes.
Samples buy() {
    Samples out = gain(envelope(lowPass(noise(0.05, 77), 0.5), 0.001, 0.03), 0.5);
    out = mix(out, gain(chime(15, 0.18), 0.5), 0.04);
    out = mix(out, gain(chime(22, 0.3), 0.5), 0.12);
    return out;
}

// A rising arpeggio of four notes: a reward.
Samples reward() {
    Samples out = silence(0.7);
    const std::array<int, 4> notes = {3, 7, 10, 15};
    for (std::size_t i = 0; i < notes.size(); ++i)
        out = mix(out, gain(chime(notes[i], 0.35), 0.45), 0.09 * static_cast<double>(i));
    return out;
}

// The shop's music: a bouncy eight-bar loop, square-wave melody over a plucked bass.
Samples shopLoop() {
    constexpr double kBeat = 0.25;
    const std::array<int, 32> melody = {3, 7, 10, 7, 12, 10, 7, 5, 3, 7, 10, 15, 14, 10, 12, 10,
                                        5, 8, 12, 8, 14, 12, 8, 7, 3, 7, 10, 7,  5,  2,  3,  3};
    const std::array<int, 8> bass = {-21, -21, -16, -16, -14, -14, -21, -21};
    Samples out = silence(32 * kBeat);
    for (std::size_t i = 0; i < melody.size(); ++i)
        out = mix(out, gain(envelope(decay(tone(noteHz(melody[i]), kBeat, Wave::Square), 0.12), 0.005, 0.04), 0.12),
                  kBeat * static_cast<double>(i));
    for (std::size_t bar = 0; bar < bass.size(); ++bar)
        out = mix(out, gain(envelope(decay(tone(noteHz(bass[bar]), 4 * kBeat, Wave::Triangle), 0.3), 0.01, 0.1), 0.35),
                  4 * kBeat * static_cast<double>(bar));
    out.resize(sampleCount(32 * kBeat));
    return out;
}

const Registrar events([](Registry& r) {
    r.picture("Plist_Image", "EventVC_Panel.png", 560, 820, drawEventsPanel);
    r.picture("Plist_Image", "EventVC_Icon1.png", 100, 100, drawVideoIcon);
    r.picture("Plist_Image", "EventVC_Icon2.png", 100, 100, drawGiftIcon);
    r.picture("Plist_Image", "EventVC_Icon3.png", 100, 100, drawCalendarIcon);
    r.picture("Plist_Image", "EventVC_Icon4.png", 100, 100, drawShareIcon);
    r.picture("Plist_Image", "EventVC_BtClaim.png", 170, 80, drawClaimButton);
    r.picture("Plist_Image", "EventVC_BtVideo.png", 170, 80,
              [](cairo_t* cr, double w, double h) { drawCaptioned(cr, w, h, kCoral, "WATCH", true); });
    r.picture("Plist_Image", "EventVC_BtShare.png", 170, 80,
              [](cairo_t* cr, double w, double h) { drawCaptioned(cr, w, h, kTwitter, "SHARE", false); });
    r.picture("Plist_Image", "ShareVC_Panel.png", 480, 400,
              [](cairo_t* cr, double w, double h) { drawDialogPanel(cr, w, h, 84); });
    r.picture("Plist_Image", "Daily_Spark.png", 48, 48, drawSpark);
    for (std::size_t i = 0; i < kBursts.size(); ++i)
        r.text("Plist_Image", "Daily_Hit" + std::to_string(i + 1) + ".plist", burstPlist(kBursts[i]));

    r.sound("sounds/sound_Effect", "eff_buy.mp3", buy);
    r.sound("sounds/sound_Effect", "eff_event.mp3", reward);
    r.sound("sounds/sound_BG", "sound_bg_shop.mp3", shopLoop);
});

}  // namespace
