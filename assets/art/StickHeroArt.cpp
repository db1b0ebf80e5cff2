// Stick Hero's world: the ninja pig's poses ("pig_ninja.plist"), the ledges, the stick and the
// top panel ("Stickyasset.plist"), three backgrounds ("background_01.jpg" dusk, "_02" night, "_03"
// bamboo mist), its sounds and the two tunes.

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

// Paints the scenery, props and hero frames of one mini game with cairo, and synthesises its
// effects and music from tones, sweeps and noise. The drawing functions take a context and a size
// and paint back to front, so the order of calls decides what stays visible. The sound functions
// return sample buffers built by nesting generators, gains and fades, then mixing them at offsets
// in seconds. The registrar at the end ties these functions to folders and file names; no state is
// shared between them.
constexpr int kHeroW = 70, kHeroH = 90;

// --- backgrounds ---------------------------------------------------------------------------------

void mountains(cairo_t* cr, double w, double h, double base, double height, Rgb colour, int seed) {
    // One closed outline: up the left edge, across five peaks and valleys, down the right edge. At
    // w = 640 the valleys fall at 0, 128 and so on to 640 and the peaks 64 before each, so the
    // first peak lies off the picture at -64.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, base);
    const int peaks = 5;
    for (int i = 0; i <= peaks; ++i) {
        const double x = w * i / peaks;
        // The sine keeps each peak between 0.55 and 1 of the height above the base. It depends
        // only on seed and i, so a seed gives the same ridge every time.
        const double peak = base - height * (0.55 + 0.45 * std::fabs(std::sin(seed * 1.7 + i * 2.3)));
        cairo_line_to(cr, x - w / peaks * 0.5, peak);
        cairo_line_to(cr, x, base - height * 0.2);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setColor(cr, colour);
    cairo_fill(cr);
}

void drawDusk(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h * 0.75, hex(0x5B3A7A), hex(0xF6A96B));
    circle(cr, w * 0.68, h * 0.42, 90);
    fillStroke(cr, hex(0xFFD27A), kOutline, 0, 0.95);
    // Back to front: each range has a lower base, less height and a darker colour. They come after
    // the sun so that the farthest ridge can hide its lower part.
    mountains(cr, w, h, h * 0.62, 260, hex(0xB8627D), 1);
    mountains(cr, w, h, h * 0.72, 200, hex(0x7E4466), 2);
    mountains(cr, w, h, h * 0.82, 140, hex(0x4E2E4F), 3);
}

void drawNight(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h * 0.8, hex(0x101735), hex(0x3A4C8C));
    for (int i = 0; i < 60; ++i) {
        // The remainders scatter the stars without a random source and keep them in the upper 55%
        // of the sky. Star 7 at w = 640: 681.17 wraps to x = 41.17.
        const double x = std::fmod(i * 97.31, w), y = std::fmod(i * 53.7, h * 0.55);
        circle(cr, x, y, 1 + (i % 3) * 0.7);
        fillStroke(cr, kWhite, kOutline, 0, 0.5 + (i % 4) * 0.12);
    }
    circle(cr, w * 0.25, h * 0.2, 60);
    fillStroke(cr, hex(0xFFF6D5), kOutline, 0);
    // The crescent is a full moon with a smaller disc in a flat sky colour laid over it. That
    // colour matches the gradient only near this height, so moving the moon or changing the sky
    // means choosing it again.
    circle(cr, w * 0.25 + 24, h * 0.2 - 10, 52);
    setColor(cr, hex(0x18214A));
    cairo_fill(cr);
    mountains(cr, w, h, h * 0.7, 220, hex(0x2A3566), 4);
    mountains(cr, w, h, h * 0.82, 150, hex(0x1B2248), 5);
}

void drawBamboo(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0xD9F0D3), hex(0x8CC7A1));
    for (int layer = 0; layer < 2; ++layer) {
        const Rgb stem = layer == 0 ? hex(0xA6D3A0) : hex(0x5E9E6E);
        for (int i = 0; i < 7; ++i) {
            // The remainder wraps a stem that would start past the right edge: in the front layer
            // the last one, at 606 + 47 = 653, lands at x = 13 when w is 640.
            const double x = std::fmod(i * 101.0 + layer * 47.0, w);
            const double sw = layer == 0 ? 14 : 22;
            cairo_rectangle(cr, x, 0, sw, h);
            setColor(cr, stem);
            cairo_fill(cr);
            // Joints sit 140 apart, and each stem starts 17 lower than the one before, so
            // neighbouring joints don't line up.
            for (double y = 60 + i * 17; y < h; y += 140) {
                cairo_rectangle(cr, x - 2, y, sw + 4, 5);
                setColor(cr, shade(stem, -0.2));
                cairo_fill(cr);
            }
        }
    }
    // Mist rising from the foot, clear at the top.
    cairo_pattern_t* mist = cairo_pattern_create_linear(0, h * 0.4, 0, h);
    cairo_pattern_add_color_stop_rgba(mist, 0, 0.92, 0.97, 0.92, 0.0);
    cairo_pattern_add_color_stop_rgba(mist, 0.5, 0.92, 0.97, 0.92, 0.85);
    cairo_pattern_add_color_stop_rgba(mist, 1, 0.75, 0.88, 0.78, 1.0);
    cairo_rectangle(cr, 0, h * 0.4, w, h * 0.6);
    cairo_set_source(cr, mist);
    cairo_fill(cr);
    // Cairo holds its own reference to a pattern set as source, so this releases only the one
    // taken at creation.
    cairo_pattern_destroy(mist);
}

// --- the world's pieces --------------------------------------------------------------------------

// A stone column: a lighter top band (inside the 20-point caps, so it stays as thick at any size).
void drawLedge(cairo_t* cr, double w, double h) {
    // Both bands have fixed heights, 14 + 3 = 17, and don't scale with h; growing them past 20
    // would carry them out of the cap.
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, kLedgeStone);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, w, 14);
    setColor(cr, kLedgeTop);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 14, w, 3);
    setColor(cr, shade(kLedgeStone, -0.3));
    cairo_fill(cr);
}

void drawStick(cairo_t* cr, double w, double h) {
    // The half-unit inset leaves room for the one-unit outline, which straddles the path and would
    // otherwise be cut at the picture's edge.
    roundRect(cr, 0.5, 0.5, w - 1, h - 1, 2);
    fillStroke(cr, kWoodDark, kOutline, 1);
    cairo_rectangle(cr, 2, 3, 1.5, h - 6);
    setColor(cr, shade(kWood, 0.3));
    cairo_fill(cr);
}

void drawScoreBox(cairo_t* cr, double w, double h) {
    // Serves both score boxes, so the corner radius must suit the lower one: at h = 64 the box is
    // 58 high and half of that, 29, still exceeds 24.
    roundRect(cr, 3, 3, w - 6, h - 6, 24);
    fillStroke(cr, kWhite, kOutline, 0, 0.55);
}

void drawPause(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w, h, kTeal);
    cairo_rectangle(cr, w * 0.36, h * 0.3, w * 0.1, h * 0.4);
    cairo_rectangle(cr, w * 0.54, h * 0.3, w * 0.1, h * 0.4);
    fillStroke(cr, kWhite, kOutline, 0);
}

FrameDef pose(const std::string& name, double stride, double crouch = 0, double kick = 0) {
    // The lambda copies the three numbers because it outlives this call inside the returned frame.
    return {name, kHeroW, kHeroH, [stride, crouch, kick](cairo_t* cr, double w, double h) {
                drawNinjaPig(cr, 0, 0, w, h, stride, crouch, kick);
            }};
}

// --- sounds --------------------------------------------------------------------------------------

using namespace qab::synth;

// Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 Hz.
double note(int semitones) { return 440.0 * std::exp2(semitones / 12.0); }
Samples pluck(double hz, double seconds, Wave wave = Wave::Triangle, double halfLife = 0.12) {
    return decay(envelope(tone(hz, seconds, wave), 0.004, 0.02), halfLife);
}

Samples stickGrow() {  // a creaking rise, looped while the finger holds
    // Short fades at both ends bring the clip down to silence where it repeats, which avoids a
    // click at the join.
    return envelope(gain(sweep(220, 330, 0.4, Wave::Saw), 0.25), 0.02, 0.02);
}
// This decay multiplies the one already in pluck, so the note dies away faster than either would
// make it alone.
Samples stickDone() { return decay(gain(pluck(note(-5), 0.15, Wave::Square), 0.5), 0.04); }
Samples stickFall() {  // wood on stone
    return mix(decay(sweep(180, 70, 0.22), 0.04), decay(gain(lowPass(noise(0.1, 5), 0.2), 0.8), 0.02));
}
Samples runLoop() {  // quick footsteps
    Samples out = silence(0.3);
    // Steps at 0 and 0.15 s in a 0.3 s clip stay evenly spaced when it loops. The seeds differ, 11
    // and 12, so the two steps aren't identical.
    for (int i = 0; i < 2; ++i)
        out =
            mix(out, decay(gain(lowPass(noise(0.05, 11u + static_cast<std::uint32_t>(i)), 0.3), 0.6), 0.015), 0.15 * i);
    out.resize(sampleCount(0.3));
    return out;
}
Samples perfect() {
    Samples out;
    // A major chord, 880, 1109 and 1319 Hz, its notes entering 0.06 s apart and ringing over each
    // other.
    const std::array<int, 3> steps = {12, 16, 19};
    for (std::size_t i = 0; i < steps.size(); ++i)
        out = mix(out, gain(pluck(note(steps[i]), 0.3, Wave::Sine, 0.1), 0.5), 0.06 * static_cast<double>(i));
    return out;
}
Samples point() { return gain(pluck(note(14), 0.25, Wave::Sine, 0.08), 0.6); }
Samples flip() {
    return envelope(mix(gain(lowPass(noise(0.18, 3), 0.4), 0.6), gain(sweep(500, 1100, 0.18), 0.2)), 0.02, 0.08);
}
Samples bonus() {
    Samples out;
    // C6, E6, G6 and C7: the last note is an octave above the first.
    const std::array<int, 4> steps = {15, 19, 22, 27};
    for (std::size_t i = 0; i < steps.size(); ++i)
        out = mix(out, gain(pluck(note(steps[i]), 0.2, Wave::Sine, 0.06), 0.45), 0.05 * static_cast<double>(i));
    return out;
}
Samples fallDown() { return envelope(gain(sweep(1100, 180, 0.6), 0.5), 0.02, 0.15); }

// A tune of 16 beats over a bass, looped without a seam.
Samples tune(const std::array<int, 16>& melody, const std::array<int, 4>& bass, double beat, Wave wave) {
    Samples out = silence(16 * beat);
    // One note a beat. The value -99 marks a rest: nothing is mixed in and the silence underneath
    // stays.
    for (std::size_t i = 0; i < melody.size(); ++i)
        if (melody[i] > -99)
            out = mix(out, gain(pluck(note(melody[i]), beat, wave, 0.18), 0.3), beat * static_cast<double>(i));
    // Each bass note fills a bar of four beats less 0.05 s, so it ends before the next begins:
    // 1.23 s of 1.28 s at a beat of 0.32.
    for (std::size_t bar = 0; bar < bass.size(); ++bar)
        out = mix(out, gain(envelope(tone(note(bass[bar]), 4 * beat - 0.05), 0.05, 0.3), 0.22),
                  4 * beat * static_cast<double>(bar));
    // Fixes the length at exactly 16 beats, 5.12 s at a beat of 0.32; extra samples would make the
    // loop drag at each repeat.
    out.resize(sampleCount(16 * beat));
    return out;
}

const Registrar stickHero([](Registry& r) {
    r.picture("StickyResource", "background_01.jpg", 640, 1136, drawDusk);
    r.picture("StickyResource", "background_02.jpg", 640, 1136, drawNight);
    r.picture("StickyResource", "background_03.jpg", 640, 1136, drawBamboo);
    // The run frames swing the stride 1, 0.3, -1, -0.3, so that playing them in a circle carries
    // the legs across and back.
    r.atlas("StickyResource", "pig_ninja.plist",
            {
                pose("ninja_stay_1.png", 0),
                pose("ninja_stay_2.png", 0, 0.12),
                pose("ninja_prepare_1.png", 0, 0.45),
                pose("ninja_prepare_2.png", 0, 0.55),
                pose("ninja_run_1.png", 1),
                pose("ninja_run_2.png", 0.3),
                pose("ninja_run_3.png", -1),
                pose("ninja_run_4.png", -0.3),
                pose("ninja_kick_1.png", 0, 0.2, 0.4),
                pose("ninja_kick_2.png", 0, 0, 1),
            });
    r.atlas("StickyResource", "Stickyasset.plist",
            {
                {"Ledge.png", 100, 100, drawLedge},
                {"stick.png", 8, 40, drawStick},
                {"Sticky_ScoreBG.png", 190, 120, drawScoreBox},
                {"Sticky_BestBG.png", 170, 64, drawScoreBox},
                {"Sticky_Pause.png", 72, 72, drawPause},
                {"Sticky_Coin.png", 44, 44, [](cairo_t* cr, double w, double) { drawShurikenCoin(cr, 0, 0, w); }},
            });
    r.sound("StickyResource", "fx_stickX.mp3", stickGrow);
    r.sound("StickyResource", "fx_stick_doneX.mp3", stickDone);
    r.sound("StickyResource", "fx_stick_fallX.mp3", stickFall);
    r.sound("StickyResource", "fx_runX.mp3", runLoop);
    r.sound("StickyResource", "fx_perfectX.mp3", perfect);
    r.sound("StickyResource", "fx_pointX.mp3", point);
    r.sound("StickyResource", "fx_flipX.mp3", flip);
    r.sound("StickyResource", "fx_bonusX.mp3", bonus);
    r.sound("StickyResource", "fx_fallX.mp3", fallDown);
    // Wrapped in a lambda because tune needs arguments, while the effects above take none and are
    // passed by name.
    r.sound("StickyResource", "bg_01.mp3", [] {
        return tune({3, 7, 10, 12, 10, 7, 5, 7, 3, 7, 10, 15, 14, 12, 10, 7}, {-21, -16, -18, -14}, 0.32,
                    Wave::Triangle);
    });
    r.sound("StickyResource", "bg_03.mp3", [] {
        return tune({0, -99, 3, 5, 7, -99, 5, 3, 0, -99, 3, 7, 10, 7, 5, 3}, {-24, -19, -21, -17}, 0.42, Wave::Sine);
    });
});

}  // namespace
