// Flappy chicken's world: the chick and its crash overlays, the columns, the ground tile, the tap
// hint ("flappy.plist" in flappy_res), the sky ("theme.jpg"), the score panel's two frames (added to
// "GameOverVC.plist", shared by the games built in code), the sounds and the tune.

#include "FlappyArt.h"

#include <cmath>
#include <string>

#include "Draw.h"
#include "Palette.h"
#include "Registry.h"
#include "Synth.h"

namespace art {

using namespace qab;

// The chick is sized from one radius r, so a new part should be given in multiples of r around
// (cx, cy). In a 60 x 60 box without a hat, r is 25.2 and the centre is (30, 31.2); with one, r
// drops to 20.16 and the centre to y = 36, which frees the top. Parts are painted back to front.
void drawChick(cairo_t* cr, double w, double h, double wingUp, bool hat) {
    const double cx = w * 0.5, cy = h * (hat ? 0.6 : 0.52), r = std::min(w, h * (hat ? 0.8 : 1.0)) * 0.42;
    // tail
    cairo_move_to(cr, cx - r * 0.9, cy);
    // The tail goes first, so that the body covers its root.
    cairo_line_to(cr, cx - r * 1.25, cy - r * 0.35);
    cairo_line_to(cr, cx - r * 1.2, cy + r * 0.25);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xF2B134), kOutline, kThin * 0.7);
    // body
    circle(cr, cx, cy, r);
    // The inner circle of the gradient sits up and to the left of the body's centre, which puts
    // the highlight there.
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(body, 0, 1.0, 0.95, 0.55);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.98, 0.78, 0.2);
    cairo_set_source(cr, body);
    // The path is kept by the fill because the outline below strokes the same circle.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can be dropped once the fill is
    // done.
    cairo_pattern_destroy(body);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, kThin);
    cairo_stroke(cr);
    // belly
    ellipse(cr, cx + r * 0.15, cy + r * 0.45, r * 0.55, r * 0.35);
    setColor(cr, hex(0xFFF3B8), 0.9);
    cairo_fill(cr);
    // wing: up or down
    const double wy = cy + r * 0.1 - wingUp * r * 0.45;
    // From wingUp 0 to 1 the wing's centre climbs from 0.1 r below the body's centre to 0.35 r
    // above it, and its half-height grows from 0.28 r to 0.38 r.
    ellipse(cr, cx - r * 0.25, wy, r * 0.45, r * (0.28 + 0.1 * wingUp));
    fillStroke(cr, hex(0xF6C343), kOutline, kThin * 0.8);
    // eye
    circle(cr, cx + r * 0.42, cy - r * 0.3, r * 0.22);
    fillStroke(cr, kWhite, kOutline, kThin * 0.6);
    circle(cr, cx + r * 0.5, cy - r * 0.3, r * 0.1);
    setColor(cr, kShadow);
    cairo_fill(cr);
    // cheek
    circle(cr, cx + r * 0.35, cy + r * 0.12, r * 0.12);
    setColor(cr, kPigPink, 0.8);
    cairo_fill(cr);
    // beak
    cairo_move_to(cr, cx + r * 0.8, cy - r * 0.15);
    cairo_line_to(cr, cx + r * 1.25, cy);
    cairo_line_to(cr, cx + r * 0.8, cy + r * 0.18);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xF08A24), kOutline, kThin * 0.7);
    // feet
    for (int i = 0; i < 2; ++i) {
        const double fx = cx - r * 0.15 + i * r * 0.35;
        line(cr, fx, cy + r * 0.95, fx, cy + r * 1.12, hex(0xF08A24), 3);
    }
    // A hat would sit where the tuft is, so the tuft is drawn only on a bare head.
    if (!hat) {
        // a tuft on the head
        cairo_move_to(cr, cx - r * 0.1, cy - r * 0.95);
        cairo_curve_to(cr, cx - r * 0.2, cy - r * 1.35, cx + r * 0.2, cy - r * 1.3, cx + r * 0.05, cy - r * 0.95);
        fillStroke(cr, hex(0xF6C343), kOutline, kThin * 0.6);
    }
}

// The outline has two corners per point, alternating between r and 0.45 r. With 6 points that is
// 12 corners, 30 degrees apart.
void drawStarBurst(cairo_t* cr, double cx, double cy, double r, int points, Rgb fill) {
    for (int i = 0; i < points * 2; ++i) {
        // Taking off a quarter turn puts the first point straight up, as y grows downwards. The
        // product with M_PI comes first, so the division by the integer `points` is not an integer
        // one.
        const double a = M_PI * i / points - M_PI / 2;
        const double rr = i % 2 == 0 ? r : r * 0.45;
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    fillStroke(cr, fill, kOutline, 2);
}

// Places and sizes come from remainders of multiples of i, not from random numbers, so the same
// arguments give the same sky. The call needs bottom above top in value, since their difference is
// the divisor for y.
void drawClouds(cairo_t* cr, double w, double, int count, double top, double bottom, double alpha) {
    for (int i = 0; i < count; ++i) {
        // x runs from -60 to w + 60, so that some clouds are cut by the picture's sides.
        const double x = std::fmod(i * 211.7 + 40, w + 120) - 60;
        const double y = top + std::fmod(i * 137.3, bottom - top);
        // The scale lies between 0.7 and 1.3; the puffs' radius and spacing both use it, which
        // keeps a cloud's shape.
        const double s = 0.7 + std::fmod(i * 0.37, 0.6);
        for (int k = 0; k < 4; ++k) circle(cr, x + (k - 1.5) * 30 * s, y - (k % 2) * 16 * s, 30 * s);
        // One fill for the four puffs: filling them one by one would apply alpha twice where they
        // overlap.
        setColor(cr, kWhite, alpha);
        cairo_fill(cr);
    }
}

}  // namespace art

namespace {

using namespace qab;
using namespace art;

// Painted from far to near: sky, clouds, two rows of hills, barns. The 128 taken off h here and
// for the barns is the height of the ground tile, "datnam.png"; change them together.
void drawTheme(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0x7CC9F0), hex(0xD8F1FB));
    drawClouds(cr, w, h, 9, 120, h * 0.6, 0.85);
    // far hills and a little town of barns
    for (int layer = 0; layer < 2; ++layer) {
        // The second row starts 20 lower and is painted over the first, so the first shows only as
        // a strip behind it. At h = 1136 the bases are 968 and 988.
        const double base = h - 128 - 40 + layer * 20;
        cairo_move_to(cr, 0, h);
        for (int i = 0; i <= 8; ++i) {
            const double x = w * i / 8.0;
            // The absolute sine keeps each corner 60 to 100 above the base, and adding `layer`
            // shifts the second row so that its peaks do not repeat the first's.
            cairo_line_to(cr, x, base - 60 - 40 * std::fabs(std::sin(i * 1.3 + layer)));
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        setColor(cr, layer == 0 ? hex(0xA5D9A0) : hex(0x7CC47A));
        cairo_fill(cr);
    }
    for (int i = 0; i < 3; ++i) {
        const double x = 90 + i * 210, y = h - 128 - 70;
        cairo_rectangle(cr, x, y, 56, 40);
        fillStroke(cr, hex(0xD9574A), kOutline, 2);
        // The roof overhangs the 56-wide wall by 6 on each side, with its ridge over the middle at
        // x + 28.
        cairo_move_to(cr, x - 6, y);
        cairo_line_to(cr, x + 28, y - 24);
        cairo_line_to(cr, x + 62, y);
        cairo_close_path(cr);
        fillStroke(cr, hex(0x8E4A3A), kOutline, 2);
        cairo_rectangle(cr, x + 20, y + 16, 16, 24);
        fillStroke(cr, kCream, kOutline, 1.5);
    }
}

// The post runs 6 under the cap at either end, and the cap is painted last to hide that join. At h
// = 700 with the cap on top, the cap covers 2 to 46 and the post 40 to 698; otherwise the post
// covers 2 to 660 and the cap 654 to 698.
void drawColumn(cairo_t* cr, double w, double h, bool capOnTop) {
    // a painted wooden post with a cap at the end facing the gap
    const double capH = 44, inset = 8;
    const double capY = capOnTop ? 2 : h - capH - 2;
    cairo_rectangle(cr, inset, capOnTop ? capH - 4 : 2, w - 2 * inset, h - capH + 2);
    // The light band at 35% of the width makes the flat post look round.
    cairo_pattern_t* wood = cairo_pattern_create_linear(inset, 0, w - inset, 0);
    cairo_pattern_add_color_stop_rgb(wood, 0, 0.36, 0.66, 0.33);
    cairo_pattern_add_color_stop_rgb(wood, 0.35, 0.55, 0.83, 0.45);
    cairo_pattern_add_color_stop_rgb(wood, 1, 0.28, 0.55, 0.27);
    cairo_set_source(cr, wood);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(wood);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, kThin);
    cairo_stroke(cr);
    // The rings start 40 past the cap or the top edge and stop before the cap at the bottom, so
    // none is drawn under it.
    for (double y = capOnTop ? capH + 40 : 40; y < (capOnTop ? h : h - capH); y += 80)
        line(cr, inset + 10, y, w - inset - 10, y, hex(0x3E7D39), 2);
    roundRect(cr, 2, capY, w - 4, capH, 8);
    fillStroke(cr, hex(0x6FCB63), kOutline, kThin);
    line(cr, 12, capY + 10, w - 12, capY + 10, hex(0xA6E59A), 4);
}

// The teeth of grass are 32 wide, so a width of 640 holds exactly 20 and the edge matches when
// tiles are laid side by side. Keep the width a multiple of 32.
void drawGround(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0xD9A86C), hex(0xB07A44));
    cairo_rectangle(cr, 0, 0, w, 26);
    setColor(cr, hex(0x6DBE6A));
    cairo_fill(cr);
    for (double x = 0; x < w; x += 32) {
        cairo_move_to(cr, x, 26);
        cairo_line_to(cr, x + 16, 36);
        cairo_line_to(cr, x + 32, 26);
        cairo_close_path(cr);
        setColor(cr, hex(0x5AA957));
        cairo_fill(cr);
    }
    line(cr, 0, 2, w, 2, hex(0x9DE08F), 4);
    for (int i = 0; i < 20; ++i) {
        // Centres stay between 50 and h - 10, clear of the teeth, which end at 36, and of the
        // bottom edge. h must be more than 60 for the remainder to work.
        ellipse(cr, std::fmod(i * 71.3, w), 50 + std::fmod(i * 29.1, h - 60), 8, 4);
        setColor(cr, hex(0x9A6A3A), 0.7);
        cairo_fill(cr);
    }
}

void drawTapHint(cairo_t* cr, double w, double h) {
    // a pointing finger over two ripples
    for (int i = 0; i < 2; ++i) {
        ellipse(cr, w * 0.35, h * 0.25, 18 + i * 14, 8 + i * 6);
        cairo_set_line_width(cr, 3);
        setColor(cr, kWhite, 0.9 - i * 0.3);
        cairo_stroke(cr);
    }
    roundRect(cr, w * 0.28, h * 0.18, w * 0.16, h * 0.5, 10);
    fillStroke(cr, kCream, kOutline, kThin);
    // The hand is painted after the finger and covers its lower end.
    roundRect(cr, w * 0.28, h * 0.48, w * 0.52, h * 0.44, 22);
    fillStroke(cr, kCream, kOutline, kThin);
    centredText(cr, "TAP", w * 0.62, h * 0.3, 22, kWhite);
}

void drawPanelFrame(cairo_t* cr, double w, double h, const std::string& caption, Rgb colour) {
    roundRect(cr, 3, 3, w - 6, h - 6, 18);
    fillStroke(cr, kCream, kOutline, kThin);
    roundRect(cr, 10, 6, w - 20, 20, 8);
    setColor(cr, colour);
    cairo_fill(cr);
    // 16 is the middle of the caption bar, which runs from 6 to 26.
    centredText(cr, caption, w / 2, 16, 14, kWhite);
}

using namespace qab::synth;

// Equal-tempered pitch counted from A at 440 Hz: note(12) is 880, note(-24) is 110.
double note(int semitones) { return 440.0 * std::exp2(semitones / 12.0); }

// Two notes a fifth apart, about 880 and 1319 Hz, the higher one quieter and entering 0.06 later.
Samples ding() {
    return mix(gain(decay(tone(note(12), 0.3), 0.08), 0.5), gain(decay(tone(note(19), 0.3), 0.07), 0.35), 0.06);
}
Samples bump() { return envelope(gain(sweep(320, 80, 0.25, Wave::Square), 0.45), 0.005, 0.1); }
Samples smack() { return decay(gain(lowPass(noise(0.18, 77u), 0.5), 0.8), 0.03); }
Samples thud() { return then(decay(gain(sweep(140, 50, 0.3), 0.9), 0.08), silence(0.05)); }

// Sixteen melody steps played twice over a bass note every four steps. All times derive from
// `beat`, so changing it alters the speed without pulling the parts apart.
Samples tune() {
    const int melody[16] = {0, 4, 7, 12, 7, 4, 5, 9, 12, 9, 5, 7, 11, 14, 11, 7};
    const int bass[4] = {-24, -19, -22, -17};
    const double beat = 0.22;
    // The silent bed is 0.22 * 32 = 7.04 long. The last melody note (6.82 + 0.22) and the last
    // bass note (6.16 + 0.88) both end exactly there.
    Samples out = silence(beat * 16 * 2);
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 16; ++i) {
            // The start counts steps over both rounds: round 1, step 4 starts at 0.22 * 20 = 4.4.
            out =
                mix(out, gain(decay(tone(note(melody[i]), beat, Wave::Triangle), 0.1), 0.28), beat * (round * 16 + i));
            // A bass note lasts four beats, until the next takes over; i / 4 picks it, so step 8
            // plays bass[2].
            if (i % 4 == 0)
                out = mix(out, gain(decay(tone(note(bass[i / 4]), beat * 4, Wave::Sine), 0.3), 0.35),
                          beat * (round * 16 + i));
        }
    return out;
}

// Built at program start, as a namespace-scope object. The sizes given here are the w and h that
// the drawing functions lay themselves out in.
const Registrar flappy([](Registry& r) {
    r.picture("flappy_res", "theme.jpg", 640, 1136, drawTheme);
    r.atlas("flappy_res", "flappy.plist",
            {
                {"chimbay.png", 60, 60, [](cairo_t* cr, double w, double h) { drawChick(cr, w, h, 0, false); }},
                {"chimbay1.png", 60, 60, [](cairo_t* cr, double w, double h) { drawChick(cr, w, h, 1, false); }},
                {"collision.png", 44, 30,
                 [](cairo_t* cr, double w, double h) { drawStarBurst(cr, w / 2, h / 2, h / 2 - 2, 6, kWhite); }},
                {"falling.png", 40, 20,
                 [](cairo_t* cr, double, double h) {
                     for (int i = 0; i < 3; ++i) line(cr, 4 + i * 12, 4, 10 + i * 12, h - 4, kWhite, 3);
                 }},
                {"birdDie1.png", 50, 24,
                 [](cairo_t* cr, double, double h) {
                     // The stars alternate in height, and "birdDie2.png" below reverses the
                     // offsets: the outer ones sit at y = 10 here and 14 there, the middle one the
                     // other way round, so swapping the frames makes them bob.
                     for (int i = 0; i < 3; ++i) drawStarBurst(cr, 9 + i * 16, h / 2 + (i % 2) * 4 - 2, 8, 5, kSun);
                 }},
                {"birdDie2.png", 50, 24,
                 [](cairo_t* cr, double, double h) {
                     for (int i = 0; i < 3; ++i) drawStarBurst(cr, 9 + i * 16, h / 2 - (i % 2) * 4 + 2, 7, 5, kGold);
                 }},
                {"cotdung.png", 104, 700, [](cairo_t* cr, double w, double h) { drawColumn(cr, w, h, true); }},
                {"cotdoc.png", 104, 700, [](cairo_t* cr, double w, double h) { drawColumn(cr, w, h, false); }},
                {"diem1.png", 24, 24,
                 [](cairo_t* cr, double w, double) {
                     circle(cr, w / 2, w / 2, w / 2 - 2);
                     fillStroke(cr, kGold, kOutline, 2);
                 }},
                {"datnam.png", 640, 128, drawGround},
                {"chim_tap.png", 120, 120, drawTapHint},
            });
    r.atlas("Plist_Image", "GameOverVC.plist",
            {
                {"GameOverVC_Score.png", 170, 84,
                 [](cairo_t* cr, double w, double h) { drawPanelFrame(cr, w, h, "SCORE", kCoral); }},
                {"GameOverVC_HighScore.png", 170, 84,
                 [](cairo_t* cr, double w, double h) { drawPanelFrame(cr, w, h, "BEST", kTeal); }},
            });
    r.sound("flappy_sound", "andiem.mp3", ding);
    r.sound("flappy_sound", "camdau.mp3", bump);
    r.sound("flappy_sound", "vacham.mp3", smack);
    r.sound("flappy_sound", "chamdat.mp3", thud);
    r.sound("flappy_sound", "flappy_BG.mp3", tune);
});

}  // namespace
