// The kitchen's pictures and sounds: the foods on their plates ("Pet2_R2_Food%d.png", drawn by
// Foods.h like the shop's), the carousel's arrow, the table in front of the pet ("Pet2_R2_Ban.png"),
// the pills' sparkles and the sounds of eating and of a pill; and the level-up and size-up dialogs:
// their panels, the garment pictures of the unlock cells, the rays and ring, and the size-up
// animation "Pet_SizeUp.gaf", in which the pig grows in three bounces.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DialogsArt.h"
#include "Foods.h"
#include "Palette.h"
#include "ParticlePlist.h"
#include "PetArt.h"
#include "Pig.h"
#include "Registry.h"
#include "Synth.h"

namespace {

using namespace qab;
using namespace qab::synth;
using namespace art;

// A width of this file's own. Being declared in this namespace, it is found before any kLine that
// the using-directives bring in from the headers.
constexpr double kLine = 4;

// --- the kitchen -------------------------------------------------------------------------------

void drawBrowseArrow(cairo_t* cr, double w, double h) {
    circle(cr, w / 2, h / 2, w / 2 - 3);
    fillStroke(cr, kMustard, kOutline, kLine);
    // The triangle's corners average 0.493w, so it looks centred on the disc even though its
    // bounding box is shifted to the right.
    cairo_move_to(cr, w * 0.4, h * 0.27);
    cairo_line_to(cr, w * 0.68, h * 0.5);
    cairo_line_to(cr, w * 0.4, h * 0.73);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, kOutline, 3);
}

// A wooden table seen from the front: its top edge and apron, wide enough to hide the sitting
// pig's legs, with a checked cloth hanging over the front.
void drawTable(cairo_t* cr, double w, double h) {
    roundRect(cr, 6, h * 0.08, w - 12, h * 0.2, 14);
    fillStroke(cr, kWood, kOutline, kLine);
    // The apron starts at 0.26h, slightly above the table top's lower edge at 0.28h, so no gap can
    // show between them.
    roundRect(cr, 22, h * 0.26, w - 44, h * 0.7, 10);
    fillStroke(cr, kWoodDark, kOutline, kLine);
    // The cloth.
    const double top = h * 0.2, bottom = h * 0.62, left = w * 0.12, right = w * 0.88;
    cairo_move_to(cr, left, top);
    cairo_line_to(cr, right, top);
    cairo_line_to(cr, right + 10, bottom);
    // The path reaches the hem at its right end, so the points run from right to left; the other
    // way round the outline would cross itself. The x term widens the hem by 5 pixels at either
    // end, and odd points hang 10 lower.
    for (int i = 8; i >= 0; --i) {
        const double x = left + (right - left) * i / 8.0;
        cairo_line_to(cr, x + 10 * (i / 8.0) - 5, bottom + (i % 2 ? 10 : 0));
    }
    cairo_close_path(cr);
    fillStroke(cr, hex(0xF8F2E6), kOutline, 3);
    cairo_save(cr);
    // The checks are clipped to the straight part of the cloth, so the scalloped hem stays plain.
    // The clip also trims the last column, which starts at 556.8 when the cloth ends at 563.2.
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_clip(cr);
    for (double x = left; x < right; x += 40) {
        cairo_rectangle(cr, x, top, 20, bottom - top);
        setColor(cr, kRed, 0.35);
        cairo_fill(cr);
    }
    // The rows are translucent like the columns, so their crossings come out darker: 1 - 0.65 *
    // 0.7 gives about 0.55 coverage against 0.35 and 0.3, and that makes the check pattern.
    for (double y = top; y < bottom; y += 40) {
        cairo_rectangle(cr, left, y, right - left, 20);
        setColor(cr, kRed, 0.3);
        cairo_fill(cr);
    }
    // A cairo clip can only shrink until the state is restored. Without this the grain below,
    // which lies above the cloth's top edge, would not appear.
    cairo_restore(cr);
    // Wood grain on the top edge.
    for (double x = 60; x < w - 60; x += 110) line(cr, x, h * 0.14, x + 60, h * 0.14, shade(kWood, -0.2), 2);
}

std::string plateFood(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "Pet2_R2_Food%d.png", n);
    return name;
}

// --- the dialogs -------------------------------------------------------------------------------

void drawStar(cairo_t* cr, double cx, double cy, double r, Rgb fill) {
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up, alternate between the full radius and
        // 0.45 of it. The first must be a tip, or the star would stand upside down.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 ? r * 0.45 : r;
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    fillStroke(cr, fill, kOutline, 3);
}

void drawLevelBadge(cairo_t* cr, double w, double h) {
    // A five-pointed star reaches less far below its centre than above it, so it is placed 6
    // pixels low to even out the margins. The disc's radius, 52.8 at 220 pixels, exceeds the
    // star's inner radius of 46.8 and so covers the inner corners.
    drawStar(cr, w / 2, h / 2 + 6, w / 2 - 6, kGold);
    circle(cr, w / 2, h / 2 + 8, w * 0.24);
    fillStroke(cr, hex(0xF48FB1), kOutline, 3);
}

void drawBigCoin(cairo_t* cr, double w, double h) {
    circle(cr, w / 2, h / 2, w / 2 - 4);
    fillStroke(cr, kGold, kOutline, kLine);
    circle(cr, w / 2, h / 2, w * 0.32);
    fillStroke(cr, hex(0xFFD66B), shade(kGold, -0.25), 3);
    centredText(cr, "$", w / 2, h / 2, h * 0.4, shade(kGold, -0.4));
}

void drawUnlockPanel(cairo_t* cr, double w, double h) {
    roundRect(cr, 4, 4, w - 8, h - 8, 26);
    fillStroke(cr, hex(0xFFE8EF), kPanelRim, kLine);
}

void drawCell(cairo_t* cr, double w, double h) {
    roundRect(cr, 4, 4, w - 8, h - 8, 20);
    fillStroke(cr, kWhite, kPanelRim, kLine);
    roundRect(cr, w * 0.62, h * 0.72, w * 0.3, h * 0.2, 10);
    fillStroke(cr, kGreen, kOutline, 2);
    // The text is centred on the green tab: 0.62 + 0.3 / 2 = 0.77 across and 0.72 + 0.2 / 2 = 0.82
    // down. Move the two together.
    centredText(cr, "GO", w * 0.77, h * 0.82, h * 0.13, kWhite);
}

// Garment `code` (category × 10 + number: 1 dresses, 2 shoes, 3 glasses) fitted into the box.
void drawGarment(cairo_t* cr, double w, double h, int code) {
    // Code 24 splits into category 2 and number 4, the fourth pair of shoes. The number has one
    // digit only, and a category other than 1 or 2 is taken as glasses.
    const int category = code / 10, n = code % 10;
    const std::string name = category == 1   ? petart::dressName(n)
                             : category == 2 ? petart::shoeName(n)
                                             : petart::glassesName(n);
    const petart::PartPicture& part = petart::partPicture(name);
    // Shoes come as a pair, side by side.
    const int pieces = category == 2 ? 2 : 1;
    const double gap = part.width * 0.15;
    const double wide = part.width * pieces + gap * (pieces - 1);
    // The smaller ratio keeps the proportions and leaves at least 6 pixels on each side. For a
    // shoe 100 wide and 50 high in a 150 x 130 box, the pair is 215 wide, so the scale is the
    // smaller of 138 / 215 = 0.64 and 118 / 50 = 2.36.
    const double scale = std::min((w - 12) / wide, (h - 12) / part.height);
    cairo_save(cr);
    // The part draws itself around its pivot, so the origin goes where the pivot falls once the
    // garment is centred: the left and top edges of the scaled picture plus the scaled pivot
    // offsets.
    cairo_translate(cr, w / 2 - wide * scale / 2 + part.pivotX * scale,
                    h / 2 - (part.height / 2.0 - part.pivotY) * scale);
    cairo_scale(cr, scale, scale);
    for (int i = 0; i < pieces; ++i) {
        part.draw(cr);
        // This step is in the part's own units because the scale is already set. The one after the
        // last piece has no effect, since the restore discards it.
        cairo_translate(cr, part.width + gap, 0);
    }
    cairo_restore(cr);
}

void drawRays(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = w / 2;
    for (int i = 0; i < 16; ++i) {
        // Sixteen rays stand 22.5 degrees apart, each about 10 degrees wide, so the gaps are
        // slightly wider than the rays. Their colour fades to transparent at the radius, which
        // hides the curved ends.
        const double a = i * M_PI / 8;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a - 0.09, a + 0.09);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.85, 0.4, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void drawRing(cairo_t* cr, double w, double h) {
    // A stroke lies half on each side of its path, so the 10 pixel ring ends 3 pixels inside the
    // picture. The gold line starts 3.5 pixels further in, leaving a narrow gap between the two.
    circle(cr, w / 2, h / 2, w / 2 - 8);
    cairo_set_line_width(cr, 10);
    setColor(cr, hex(0xFFF1A8), 0.95);
    cairo_stroke(cr);
    circle(cr, w / 2, h / 2, w / 2 - 18);
    cairo_set_line_width(cr, 3);
    setColor(cr, kGold, 0.8);
    cairo_stroke(cr);
}

void drawGlow(cairo_t* cr, double w, double h) {
    // The radius follows the width alone. In the 600 x 900 picture the glow is a circle 300 in
    // radius, and the areas above and below it keep the last stop's zero alpha.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.93, 0.75, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.85, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// The size-up animation: the pig grows from 60 % to full size in three springy steps, with a glow
// behind it, over five seconds; a puff at each step.
std::string sizeUpGaf() {
    const int fps = 30, frames = 150;
    std::string keys;
    // Appends one key, with a comma before each except the first, since JSON allows none at the
    // end. The text must fit in the 96 bytes, or snprintf would cut it short and spoil the file.
    auto key = [&keys](int frame, double scale, bool tween) {
        char k[96];
        std::snprintf(k, sizeof k, "%s{\"frame\": %d, \"x\": 0, \"y\": 0, \"scale\": %.3f, \"tween\": %s}",
                      keys.empty() ? "" : ", ", frame, scale, tween ? "true" : "false");
        keys += k;
    };
    const double steps[] = {0.6, 0.72, 0.86, 1.0};
    key(0, steps[0], false);
    int f = 20;
    // Each step overshoots by 10 %, dips 4 % below the new size and settles. The first runs 0.6 at
    // frame 20, 0.792 at 26, 0.691 at 32 and 0.72 at 36, then holds until the next step starts at
    // frame 60 with the same scale. The last settles at frame 116, well before the end at 149.
    for (int i = 1; i <= 3; ++i) {
        key(f, steps[i - 1], true);
        key(f + 6, steps[i] * 1.1, true);
        key(f + 12, steps[i] * 0.96, true);
        key(f + 16, steps[i], false);
        f += 40;
    }
    key(frames - 1, 1.0, false);
    std::string glowKeys =
        "{\"frame\": 0, \"x\": 0, \"y\": 0, \"scale\": 0.6, \"opacity\": 0, \"tween\": true}, "
        "{\"frame\": 30, \"scale\": 1.0, \"opacity\": 255, \"tween\": true}, "
        "{\"frame\": 140, \"scale\": 1.3, \"opacity\": 255, \"tween\": true}, "
        "{\"frame\": 149, \"opacity\": 0}";
    char head[512];
    std::snprintf(head, sizeof head,
                  "{\n  \"format\": \"quillo-gaf\",\n  \"version\": 1,\n  \"fps\": %d,\n  \"frameCount\": %d,\n"
                  "  \"frameRect\": {\"x\": -260, \"y\": -260, \"width\": 520, \"height\": 520},\n"
                  "  \"sequences\": [{\"name\": \"grow\", \"start\": 0, \"end\": %d}],\n",
                  fps, frames, frames - 1);
    // The glow is listed before the pig so that it lies behind. The picture names must match those
    // registered under "Animation" below, and the key lists are joined here as strings because
    // they would not suit the fixed header buffer.
    return std::string(head) + "  \"objects\": [\n    {\"name\": \"glow\", \"picture\": \"SizeUp_Glow.png\", " +
           "\"anchor\": [0.5, 0.5], \"keys\": [" + glowKeys + "]},\n" +
           "    {\"name\": \"pig\", \"picture\": \"SizeUp_Pig.png\", \"anchor\": [0.5, 0.5], \"keys\": [" + keys +
           "]}\n  ]\n}\n";
}

std::string sparklePlist(double r, double g, double b, int count, double speed, double gravity, double life) {
    return ParticlePlist{.maxParticles = count,
                         .life = {life, 2},
                         .speed = speed,
                         .gravityY = gravity,
                         .startColour = {r, g, b},
                         .texture = "Daily_Spark.png"}
        .text();
}

// --- sounds ------------------------------------------------------------------------------------

// Three soft munches.
Samples munch() {
    Samples out = silence(0.9);
    for (int i = 0; i < 3; ++i)
        out = mix(out, gain(envelope(lowPass(noise(0.12, 31 + i), 0.25), 0.005, 0.08), 0.55), 0.05 + i * 0.28);
    // The bites start at 0.05, 0.33 and 0.61 seconds and last 0.12 each, so the last ends at 0.73,
    // within the 0.9 seconds of silence laid down first.
    return out;
}

// A pill: a bright fizz rising.
Samples fizz() {
    Samples out = gain(envelope(sweep(500, 1400, 0.35, Wave::Triangle), 0.01, 0.15), 0.4);
    return mix(out, gain(envelope(lowPass(noise(0.5, 91), 0.7), 0.02, 0.3), 0.2), 0.05);
}

double noteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A quieter triangle tone an octave up brightens the note. The decay scales with the length, so a
// long note rings on: 0.1 for a note of 0.25 seconds, 0.28 for one of 0.7.
Samples note(int semitones, double seconds) {
    return envelope(
        decay(mix(tone(noteHz(semitones), seconds), gain(tone(noteHz(semitones + 12), seconds, Wave::Triangle), 0.25)),
              seconds / 2.5),
        0.004, 0.06);
}

// A rising fanfare: C E G C'.
Samples fanfare() {
    Samples out = silence(1.3);
    // Semitones above A4, so 3 is the C at about 523 Hz. The notes start 0.16 seconds apart but
    // last 0.25, so they overlap, and the final one ends at 1.18 of the 1.3 seconds.
    const int notes[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i) out = mix(out, gain(note(notes[i], i == 3 ? 0.7 : 0.25), 0.45), i * 0.16);
    return out;
}

// Growing: a long rising sweep under three chimes, then the fanfare.
Samples growing() {
    Samples out = gain(envelope(sweep(180, 720, 4.3, Wave::Sine), 0.3, 0.4), 0.25);
    // The chimes come 1.33 seconds apart, matching the 40 frames at 30 per second between the
    // growth steps in sizeUpGaf, and each falls close to a step's overshoot. If the timing of one
    // changes, the other has to follow.
    for (int i = 0; i < 3; ++i) out = mix(out, gain(note(8 + 4 * i, 0.4), 0.4), 0.8 + i * 1.33);
    return mix(out, fanfare(), 4.4);
}

const Registrar kitchen([](Registry& r) {
    std::vector<FrameDef> frames;
    for (int n = 1; n <= kFoodCount; ++n)
        frames.push_back({plateFood(n), 100, 100, [n](cairo_t* cr, double w, double h) { drawFood(cr, n, w, h); }});
    frames.push_back({"R2_BtNextBack.png", 90, 90, drawBrowseArrow});
    frames.push_back({"Pet2_R2_Ban.png", 640, 240, drawTable});
    r.atlas("Plist_Image", "Pet2_R2.plist", std::move(frames));

    r.text("Plist_Image", "unsleep1.plist", sparklePlist(1.0, 0.85, 0.3, 60, 160, 40, 1.4));
    r.text("Plist_Image", "sizeupeff.plist", sparklePlist(1.0, 0.7, 0.85, 120, 320, -60, 0.9));
    r.sound("sounds/sound_Effect", "eff_eat.mp3", munch);
    r.sound("sounds/sound_Effect", "eff_thuoc.mp3", fizz);
    r.sound("sounds/sound_Effect", "eff_levelup.mp3", fanfare);
    r.sound("sounds/sound_Effect", "eff_sizeup.mp3", growing);

    // The level-up dialog.
    r.picture("Plist_Image", "LevelVC_Panel.png", 560, 860,
              [](cairo_t* cr, double w, double h) { drawDialogPanel(cr, w, h, 110); });
    r.picture("Plist_Image", "LevelVC_Badge.png", 220, 220, drawLevelBadge);
    r.picture("Plist_Image", "LevelVC_Coin.png", 150, 150, drawBigCoin);
    r.picture("Plist_Image", "LevelVC_Unlock.png", 500, 340, drawUnlockPanel);
    r.picture("Plist_Image", "LevelVC_Cell.png", 210, 210, drawCell);
    r.picture("Plist_Image", "LevelVC_PetFun.png", 300, 300, [](cairo_t* cr, double w, double h) {
        drawStar(cr, w * 0.15, h * 0.2, 20, kGold);
        drawStar(cr, w * 0.85, h * 0.3, 16, kGold);
        drawPig(cr, w / 2, h / 2 + 6, h * 0.85, PigLook{.hat = true, .hatColor = kTeal});
    });
    std::vector<FrameDef> cells;
    // Each row holds the number used in the picture's name and then two garment codes. {10, 12,
    // 22} yields "LevelVC_unlock_101.png" with dress 2 and "LevelVC_unlock_102.png" with shoes 2;
    // the last digit is the position in the row, so the names stay distinct.
    const int unlocks[7][3] = {{2, 11, 21},  {5, 31, 32},  {10, 12, 22}, {15, 13, 23},
                               {20, 14, 33}, {25, 24, 34}, {30, 15, 25}};
    for (const auto& u : unlocks)
        for (int i = 1; i <= 2; ++i) {
            char name[40];
            std::snprintf(name, sizeof name, "LevelVC_unlock_%d%d.png", u[0], i);
            // Copied so that the lambda can capture the code by value and does not depend on the
            // loop variables when it draws.
            const int code = u[i];
            cells.push_back({name, 150, 130, [code](cairo_t* cr, double w, double h) { drawGarment(cr, w, h, code); }});
        }
    r.atlas("Plist_Image", "LevelVC.plist", std::move(cells));

    // The size-up dialog.
    r.picture("Plist_Image", "SizeUpVC_Glow.png", 600, 900, drawGlow);
    r.picture("Plist_Image", "SizeUpVC_Rays.png", 620, 620, drawRays);
    r.picture("Plist_Image", "SizeUpVC_Ring.png", 160, 160, drawRing);
    // Drawn at the final size, since the animation ends at scale 1.0 and the earlier steps only
    // shrink it.
    r.picture("Animation", "SizeUp_Pig.png", 380, 380,
              [](cairo_t* cr, double w, double h) { drawPig(cr, w / 2, h / 2, h * 0.95); });
    r.picture("Animation", "SizeUp_Glow.png", 520, 520, drawGlow);
    r.text("Animation", "Pet_SizeUp.gaf", sizeUpGaf());
});

}  // namespace
