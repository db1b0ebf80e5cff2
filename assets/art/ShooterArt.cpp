// Shooter's world: a dusk sky over a hill ("Shooter_BG.jpg"), the gun, its bullet, the four monsters
// swinging and their hit poses, the time bar and the score boards ("shootermini.plist"), the four
// explosions ("Shooter_1.plist" to "Shooter_4.plist", one colour a kind), its sounds (the crash "chamdat.mp3" is Flappy
// chicken's) and its tune.

#include <array>
#include <cmath>
#include <string>

#include "Palette.h"
#include "ParticlePlist.h"
#include "Registry.h"
#include "Synth.h"

namespace {

using namespace qab;
using namespace art;

// Indexed by kind - 1. Monster bodies and explosions both read it, so a burst has the colour of
// the monster it belongs to.
constexpr std::array<Rgb, 4> kMonsterColours = {hex(0x8FD36B), hex(0xB07CE0), hex(0xF28C5A), hex(0x5EC3E8)};

void drawBackground(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h * 0.85, hex(0x2B2E63), hex(0xF29E7B));
    // The dots are scattered by wrapping fixed steps with fmod, not by a random source, so the
    // picture is the same on each run. At 640 by 1136, dot 5 lands at x = 658.5 - 640 = 18.5 and y
    // = 356.5. Wrapping y at h * 0.5 keeps them in the upper half.
    for (int i = 0; i < 50; ++i) {
        circle(cr, std::fmod(i * 131.7, w), std::fmod(i * 71.3, h * 0.5), 1.2 + (i % 3) * 0.6);
        fillStroke(cr, kWhite, kOutline, 0, 0.35 + (i % 4) * 0.12);
    }
    circle(cr, w * 0.78, h * 0.18, 54);
    fillStroke(cr, hex(0xFFF1C9), kOutline, 0, 0.9);
    // Two hills and the grass the gun stands on.
    cairo_move_to(cr, 0, h);
    // The far hill climbs from the bottom left corner to 0.74 h at the right edge. The grass
    // painted next covers its lower part.
    cairo_curve_to(cr, w * 0.2, h * 0.72, w * 0.5, h * 0.78, w, h * 0.74);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setColor(cr, hex(0x4E3B6E));
    cairo_fill(cr);
    cairo_move_to(cr, 0, h * 0.86);
    cairo_curve_to(cr, w * 0.3, h * 0.82, w * 0.7, h * 0.84, w, h * 0.85);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillStroke(cr, hex(0x5DA35F), shade(hex(0x5DA35F), -0.3), 4);
}

// Painted from back to front: the turret must come after the barrel, whose lower end it hides. At
// 96 by 170 the barrel ends at y = 125, while the turret's circle begins near 93.
void drawGun(cairo_t* cr, double w, double h) {
    // The barrel points up; the turret sits at the bottom.
    roundRect(cr, w * 0.34, 6, w * 0.32, h * 0.7, 10);
    fillStroke(cr, hex(0x6C7A89), kOutline, kThin);
    roundRect(cr, w * 0.3, 4, w * 0.4, 18, 6);
    fillStroke(cr, hex(0x4A5563), kOutline, kThin);
    line(cr, w * 0.44, 26, w * 0.44, h * 0.62, shade(hex(0x6C7A89), 0.35), 5);
    circle(cr, w * 0.5, h * 0.76, w * 0.38);
    fillStroke(cr, kPigPink, kOutline, kThin);
    circle(cr, w * 0.5, h * 0.76, w * 0.16);
    fillStroke(cr, kPigSnout, kOutline, kThin);
    circle(cr, w * 0.45, h * 0.76, 3);
    fillStroke(cr, kOutline, kOutline, 0);
    circle(cr, w * 0.55, h * 0.76, 3);
    fillStroke(cr, kOutline, kOutline, 0);
}

void drawBullet(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w * 0.5, 2);
    // The two curves mirror each other about the middle and the second ends where the first began,
    // so the shape closes without cairo_close_path. The 2 pixel inset leaves room for the outline.
    cairo_curve_to(cr, w - 2, h * 0.3, w - 2, h - 4, w * 0.5, h - 2);
    cairo_curve_to(cr, 2, h - 4, 2, h * 0.3, w * 0.5, 2);
    fillStroke(cr, kGold, kOutline, kThin);
    ellipse(cr, w * 0.4, h * 0.35, w * 0.12, h * 0.16);
    fillStroke(cr, kWhite, kOutline, 0, 0.7);
}

// A round monster of one of four kinds: horns, spikes, one eye or antennas.
void drawMonster(cairo_t* cr, double w, double h, int kind, bool hit) {
    // The kind must be 1 to 4, as the array index is not checked.
    const Rgb body = kMonsterColours[static_cast<std::size_t>(kind - 1)];
    // The shorter side sets the radius, and every feature below is a multiple of it. For 200 by
    // 190, r is 72.2 and the centre is (100, 104.5). Sitting below the middle leaves headroom: the
    // horn tips at 1.35 r end about 7 pixels from the top.
    const double cx = w / 2, cy = h * 0.55, r = std::min(w, h) * 0.38;
    // These extras come before the body so that its circle hides their bases.
    switch (kind) {
        case 1:  // horns
            for (int s : {-1, 1}) {
                cairo_move_to(cr, cx + s * r * 0.5, cy - r * 0.7);
                cairo_line_to(cr, cx + s * r * 0.95, cy - r * 1.35);
                cairo_line_to(cr, cx + s * r * 0.2, cy - r * 0.9);
                cairo_close_path(cr);
                fillStroke(cr, kCream, kOutline, kThin);
            }
            break;
        case 2:  // spikes all round
            for (int i = 0; i < 10; ++i) {
                // 0.628 is about a tenth of a full turn, giving ten even spikes. Each base spans
                // 0.2 radians either side of its tip at 0.9 r, inside the body, and the tip
                // reaches 1.3 r.
                const double a = i * 0.628, b = a + 0.2;
                cairo_move_to(cr, cx + std::cos(a - 0.2) * r * 0.9, cy + std::sin(a - 0.2) * r * 0.9);
                cairo_line_to(cr, cx + std::cos(a) * r * 1.3, cy + std::sin(a) * r * 1.3);
                cairo_line_to(cr, cx + std::cos(b) * r * 0.9, cy + std::sin(b) * r * 0.9);
                cairo_close_path(cr);
                fillStroke(cr, shade(body, -0.25), kOutline, kThin);
            }
            break;
        case 4:  // antennas
            for (int s : {-1, 1}) {
                line(cr, cx + s * r * 0.3, cy - r * 0.8, cx + s * r * 0.6, cy - r * 1.3, kOutline, 3);
                circle(cr, cx + s * r * 0.6, cy - r * 1.3, 7);
                fillStroke(cr, kSun, kOutline, kThin);
            }
            break;
        // Kind 3 has no extras; its single eye is chosen further down.
        default:
            break;
    }
    circle(cr, cx, cy, r);
    fillStroke(cr, body, kOutline, kLine);
    ellipse(cr, cx, cy + r * 0.35, r * 0.6, r * 0.4);
    fillStroke(cr, shade(body, 0.3), kOutline, 0);
    // Draws one eye of radius er at a fixed height, 0.2 r above the centre. The pupil sits
    // slightly right and down; a hit monster gets only the cross and returns early.
    auto eye = [&](double ex, double er) {
        if (hit) {  // crossed out
            line(cr, ex - er, cy - r * 0.2 - er, ex + er, cy - r * 0.2 + er, kOutline, 4);
            line(cr, ex - er, cy - r * 0.2 + er, ex + er, cy - r * 0.2 - er, kOutline, 4);
            return;
        }
        circle(cr, ex, cy - r * 0.2, er);
        fillStroke(cr, kWhite, kOutline, kThin);
        circle(cr, ex + er * 0.2, cy - r * 0.15, er * 0.45);
        fillStroke(cr, kOutline, kOutline, 0);
    };
    // The single eye is larger, about 23 pixels against 14 for each of a pair when r is 72.2.
    if (kind == 3) {
        eye(cx, r * 0.32);
    } else {
        eye(cx - r * 0.35, r * 0.2);
        eye(cx + r * 0.35, r * 0.2);
    }
    // The mouth: a grin with teeth, or an "o" once hit.
    if (hit) {
        ellipse(cr, cx, cy + r * 0.35, r * 0.16, r * 0.2);
        fillStroke(cr, hex(0x7A2E3B), kOutline, kThin);
    } else {
        cairo_move_to(cr, cx - r * 0.4, cy + r * 0.25);
        cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.6, cx + r * 0.2, cy + r * 0.6, cx + r * 0.4, cy + r * 0.25);
        // Closing the path draws the straight upper lip between the two corners of the grin. The
        // curve sinks to about 0.51 r, so the teeth, whose tips stop at 0.42 r, stay inside the
        // mouth.
        cairo_close_path(cr);
        fillStroke(cr, hex(0x7A2E3B), kOutline, kThin);
        for (int s : {-1, 1}) {
            cairo_move_to(cr, cx + s * r * 0.25, cy + r * 0.28);
            cairo_line_to(cr, cx + s * r * 0.15, cy + r * 0.42);
            cairo_line_to(cr, cx + s * r * 0.05, cy + r * 0.3);
            cairo_close_path(cr);
            fillStroke(cr, kWhite, kOutline, 0);
        }
    }
}

void drawBoard(cairo_t* cr, double w, double h, Rgb colour) {
    roundRect(cr, 3, 3, w - 6, h - 6, h * 0.35);
    fillStroke(cr, colour, kOutline, kThin);
    roundRect(cr, 10, 8, w - 20, h * 0.35, h * 0.15);
    fillStroke(cr, kWhite, kOutline, 0, 0.3);
}

void drawBarBack(cairo_t* cr, double w, double h) {
    // The radius is half of the inner height h - 4, which makes the ends full half circles: 18 for
    // a 40 pixel frame.
    roundRect(cr, 2, 2, w - 4, h - 4, h / 2 - 2);
    fillStroke(cr, hex(0x3B2C4A), kOutline, kThin);
}

void drawBar(cairo_t* cr, double w, double h) {
    // Unlike its backing, the bar fills its frame to the edge. At 408 by 28 against 420 by 40 it
    // leaves a 6 pixel border when centred.
    roundRect(cr, 0, 0, w, h, h / 2);
    cairo_save(cr);
    // Clips to the rounded shape but keeps the path, which the gradient fill still needs. The
    // restore afterwards removes the clip, not the path.
    cairo_clip_preserve(cr);
    fillVertical(cr, 0, h, hex(0xFFE27A), hex(0xF28C28));
    cairo_restore(cr);
    roundRect(cr, 6, 3, w - 12, h * 0.3, h * 0.15);
    fillStroke(cr, kWhite, kOutline, 0, 0.45);
}

void drawSymbolButton(cairo_t* cr, double w, double h, bool cross) {
    circle(cr, w / 2, h / 2, w / 2 - 3);
    fillStroke(cr, cross ? kCoral : kGreen, kOutline, kThin);
    if (cross) {
        line(cr, w * 0.33, h * 0.33, w * 0.67, h * 0.67, kWhite, 7);
        line(cr, w * 0.67, h * 0.33, w * 0.33, h * 0.67, kWhite, 7);
    } else {
        // The arc runs from 0.6 to 5.6 radians, leaving a gap of about 1.28 radians on the right
        // that turns the ring into a refresh sign.
        cairo_arc(cr, w / 2, h / 2, w * 0.2, 0.6, 5.6);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    }
}

void drawSpark(cairo_t* cr, double w, double h) {
    // A white glow that fades from the centre to nothing at w / 2. The last stop has zero alpha
    // and radial gradients extend it outwards, so the corners stay transparent.
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.4, 1, 1, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this releases only the one taken at
    // creation.
    cairo_pattern_destroy(glow);
}

// Only the start colour differs between the four explosions. The texture name must match the spark
// picture registered below, and the named fields must keep the order in which ParticlePlist
// declares them.
std::string explosionPlist(Rgb colour) {
    return ParticlePlist{.doctype = false,
                         .duration = 0.2,
                         .life = 0.6,
                         .lifeVariance = 0.2,
                         .speed = 380,
                         .speedVariance = 160,
                         .gravityY = -400,
                         .positionVarianceX = 12,
                         .positionVarianceY = 12,
                         .startColour = colour,
                         .finishColour = {1, 0.9, 0.5},
                         .startSize = 58,
                         .startSizeVariance = 20,
                         .finishSize = 12,
                         .texture = "Shooter_Spark.png"}
        .text();
}

// --- sounds --------------------------------------------------------------------------------------

using namespace qab::synth;

// Converts semitones from 440 Hz into a frequency: 12 gives 880, -12 gives 220 and 7 about 659.3.
double note(int semitones) { return 440.0 * std::exp2(semitones / 12.0); }

// Layers filtered noise over a sweep falling from 700 to 160, both 0.12 long and starting
// together.
Samples gunShot() {
    return mix(envelope(gain(lowPass(noise(0.12, 41), 0.5), 0.7), 0.001, 0.08),
               decay(gain(sweep(700, 160, 0.12), 0.4), 0.03));
}
Samples hit() {
    // A falling square sweep gives the thud. The tone at note(19), about 1318.5 Hz, enters 0.05
    // later so that it rings out after the first impact.
    return mix(decay(gain(sweep(300, 80, 0.25, Wave::Square), 0.35), 0.06),
               decay(gain(tone(note(19), 0.25, Wave::Sine), 0.4), 0.08), 0.05);
}
Samples gameOverJingle() {
    Samples out;
    // Four falling notes, about 659, 523, 440 and 330 Hz, start at 0, 0.18, 0.36 and 0.54. Each
    // lasts 0.3, so neighbours overlap by 0.12.
    const std::array<int, 4> steps = {7, 3, 0, -5};
    for (std::size_t i = 0; i < steps.size(); ++i)
        out = mix(out, gain(decay(envelope(tone(note(steps[i]), 0.3, Wave::Triangle), 0.01, 0.05), 0.15), 0.5),
                  0.18 * static_cast<double>(i));
    return out;
}
Samples tune() {
    const double beat = 0.22;
    // One entry a beat, in semitones for note(); -99 marks a rest and is skipped, yet still takes
    // its beat.
    const std::array<int, 16> melody = {0, 3, 7, 3, 10, 7, 3, 7, 5, 8, 12, 8, 7, 3, 2, -99};
    // One note for each group of four beats, so this array needs a quarter as many entries as the
    // melody. -24 is 110 Hz, two octaves below note(0).
    const std::array<int, 4> bass = {-24, -21, -19, -17};
    Samples out = silence(16 * beat);
    for (std::size_t i = 0; i < melody.size(); ++i)
        if (melody[i] > -99)
            out = mix(out, gain(decay(envelope(tone(note(melody[i]), beat, Wave::Square), 0.004, 0.02), 0.1), 0.18),
                      beat * static_cast<double>(i));
    // Bass notes start at 0, 0.88, 1.76 and 2.64 and last 0.83, which leaves a 0.05 gap before the
    // next one.
    for (std::size_t bar = 0; bar < bass.size(); ++bar)
        out = mix(out, gain(envelope(tone(note(bass[bar]), 4 * beat - 0.05, Wave::Triangle), 0.03, 0.2), 0.25),
                  4 * beat * static_cast<double>(bar));
    // Fixes the length at 16 beats, 3.52 seconds, whatever the mixing left. A longer melody would
    // be cut here unless both uses of 16 change with it.
    out.resize(sampleCount(16 * beat));
    return out;
}

const Registrar shooter([](Registry& r) {
    r.picture("Plist_Image", "Shooter_BG.jpg", 640, 1136, drawBackground);
    r.picture("Plist_Image", "Shooter_Spark.png", 32, 32, drawSpark);
    // Each entry is a frame name, its size and a painter taking only context, width and height.
    // Painters that need more, such as a colour or the cross flag, are wrapped in lambdas that
    // supply it.
    std::vector<FrameDef> frames = {
        {"Shooter_Gun.png", 96, 170, drawGun},
        {"Shooter_Bullet.png", 30, 46, drawBullet},
        {"Shooter_ScoreBG.png", 200, 70, [](cairo_t* cr, double w, double h) { drawBoard(cr, w, h, kMustard); }},
        {"Shooter_HighBG.png", 200, 70, [](cairo_t* cr, double w, double h) { drawBoard(cr, w, h, kTeal); }},
        {"Shooter_BarBG.png", 420, 40, drawBarBack},
        {"Shooter_Bar.png", 408, 28, drawBar},
        {"Shooter_Close.png", 80, 80, [](cairo_t* cr, double w, double h) { drawSymbolButton(cr, w, h, true); }},
        {"Shooter_Refresh.png", 80, 80, [](cairo_t* cr, double w, double h) { drawSymbolButton(cr, w, h, false); }},
    };
    // Each kind adds a normal frame, a hit frame and its explosion. Both poses have the same size,
    // so the body stays in the same place when one replaces the other.
    for (int kind = 1; kind <= 4; ++kind) {
        // The kind is captured by value, since a reference would dangle once the loop variable is
        // gone.
        frames.push_back({"Shooter_Monster" + std::to_string(kind) + ".png", 200, 190,
                          [kind](cairo_t* cr, double w, double h) { drawMonster(cr, w, h, kind, false); }});
        frames.push_back({"Shooter_Hit" + std::to_string(kind) + ".png", 200, 190,
                          [kind](cairo_t* cr, double w, double h) { drawMonster(cr, w, h, kind, true); }});
        r.text("Plist_Image", "Shooter_" + std::to_string(kind) + ".plist",
               explosionPlist(kMonsterColours[static_cast<std::size_t>(kind - 1)]));
    }
    // The list is moved away here, so every frame must be added before this call.
    r.atlas("Plist_Image", "shootermini.plist", std::move(frames));
    r.sound("sounds/sound_Effect", "eff_shooter_gun.mp3", gunShot);
    r.sound("sounds/sound_Effect", "eff_shooter_hit.mp3", hit);
    r.sound("sounds/sound_Effect", "eff_shooter_gameover.mp3", gameOverJingle);
    r.sound("sounds/sound_BG", "sound_bg_shootergame.mp3", tune);
});

}  // namespace
