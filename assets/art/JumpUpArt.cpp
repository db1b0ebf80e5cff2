// Jump Up's world ("JumpUp/"): the meadow sky ("images/game_bg.jpg"), the kite that distracts from
// a score of 5 ("images/annoying_layer.png"), the ground ("images/gameplay.png"), the running and
// jumping pig and chick frame by frame ("object/pig_run/00.png" ...), the runners' bodies
// ("object/bodies.plist"), the score sparkle and the crash burst, the sounds and the tune.

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "FlappyArt.h"
#include "Palette.h"
#include "ParticlePlist.h"
#include "Registry.h"
#include "Synth.h"

namespace {

using namespace qab;
using namespace art;

// Each runner frame, pig or chick, is registered at this size. drawRunningPig mixes fractions of
// it with fixed pixel offsets, and bodyPlist's corners are pixels from the picture's centre (so
// within 130 by 120), which means a new size needs both revisited.
constexpr int kRunnerW = 260, kRunnerH = 240;
constexpr double kPi = 3.14159265358979;

void drawSky(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    // The gradient stops at 0.62h because the hills painted last rise to between 0.55h and 0.61h,
    // so whatever lies below its end is covered.
    fillVertical(cr, 0, h * 0.62, hex(0x7CC8F2), hex(0xDDF3FF));
    circle(cr, w * 0.18, h * 0.12, 70);
    fillStroke(cr, kSun, hex(0xF6B93B), 5);
    auto cloud = [cr](double x, double y, double s) {
        // Each triple is a puff's offset and radius before scaling. Only the first names its type:
        // the loop deduces the element type from it, and the bare braces after it could not supply
        // one.
        for (auto [dx, dy, r] : {std::array<double, 3>{0, 0, 40}, {45, -18, 50}, {95, 0, 38}, {50, 12, 42}}) {
            circle(cr, x + dx * s, y + dy * s, r * s);
            // The puffs get no outline, so the overlapping circles merge into one cloud instead of
            // showing their seams.
            fillStroke(cr, kWhite, kOutline, 0, 0.92);
        }
    };
    cloud(w * 0.55, h * 0.16, 1.0);
    cloud(w * 0.1, h * 0.34, 0.8);
    cloud(w * 0.7, h * 0.42, 0.7);
    // Far hills on the horizon.
    cairo_move_to(cr, 0, h * 0.64);
    // The sine of a fixed step stands in for randomness, so the ridge comes out the same each
    // time. In the 800 x 1320 picture, i = 1 gives x = 100 and 0.58 + 0.03 * sin(1.9) = 0.608, a
    // crest at about y = 803.
    for (int i = 0; i <= 8; ++i) cairo_line_to(cr, w * i / 8.0, h * (0.58 + 0.03 * std::sin(i * 1.9)));
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    setColor(cr, hex(0x9BD48A));
    cairo_fill(cr);
}

void drawKite(cairo_t* cr, double w, double h) {
    // A kite with a ribbon tail: big enough to get in the way of the eye.
    const double cx = w * 0.5, cy = h * 0.42;
    cairo_move_to(cr, cx, cy - h * 0.38);
    cairo_line_to(cr, cx + w * 0.2, cy);
    cairo_line_to(cr, cx, cy + h * 0.38);
    cairo_line_to(cr, cx - w * 0.2, cy);
    cairo_close_path(cr);
    fillStroke(cr, kCoral, kOutline, kLine);
    line(cr, cx, cy - h * 0.38, cx, cy + h * 0.38, kOutline, 3);
    line(cr, cx - w * 0.2, cy, cx + w * 0.2, cy, kOutline, 3);
    cairo_move_to(cr, cx, cy + h * 0.38);
    cairo_curve_to(cr, cx + w * 0.1, cy + h * 0.5, cx - w * 0.15, cy + h * 0.52, cx + w * 0.35, h - 6);
    cairo_set_source_rgb(cr, 0.29, 0.18, 0.15);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        // The bows sit on a straight slant that only approximates the tail's curve, so they must
        // be moved by hand if the curve changes. In the 360 x 420 picture the tail starts at (180,
        // 336); t = 0.25 puts the first bow at about (187, 357) and t = 0.85 the last at about
        // (274, 407).
        const double t = 0.25 + i * 0.2, bx = cx + (t - 0.2) * w * 0.4, by = cy + h * 0.38 + t * (h * 0.2);
        // The order of the corners makes the path cross itself, which gives two triangles meeting
        // at the knot. Taken around the edge, the same four points would make a plain rectangle.
        cairo_move_to(cr, bx - 12, by - 8);
        cairo_line_to(cr, bx + 12, by + 8);
        cairo_line_to(cr, bx + 12, by - 8);
        cairo_line_to(cr, bx - 12, by + 8);
        cairo_close_path(cr);
        fillStroke(cr, i % 2 ? kSun : kTeal, kOutline, 2);
    }
}

// The meadow the runners cross, seen in section: grass with tufts and flowers on top, then two
// layers of soil with pebbles, a buried bone and roots. The runners' feet are at its top edge.
void drawGround(cairo_t* cr, double w, double h) {
    // Depth of the grass strip, 70 of the 500 pixels. The soil and roots are painted first and the
    // strip over them, so the order of the blocks below matters.
    const double grass = h * 0.14;
    // Soil: a lighter upper layer, a darker lower one under a wavy seam.
    cairo_rectangle(cr, 0, 0, w, h);
    // The rectangle covers the full height but the gradient begins at the grass line, since the
    // part above it disappears under the strip.
    fillVertical(cr, grass, h, hex(0xC08A55), hex(0x9C6A3E));
    cairo_move_to(cr, 0, h * 0.55);
    // The seam waves between 0.525h and 0.575h. The lower soil's gradient starts at 0.5h, above
    // the highest point of the wave, so the whole layer lies within the gradient.
    for (int i = 0; i <= 16; ++i) cairo_line_to(cr, w * i / 16.0, h * (0.55 + 0.025 * std::sin(i * 1.3)));
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillVertical(cr, h * 0.5, h, hex(0x8C5C35), hex(0x6E4529));
    // Roots hanging from the grass.
    for (int i = 0; i < 7; ++i) {
        const double x = w * (0.07 + i * 0.14) + (i % 2) * 20;
        cairo_move_to(cr, x, grass);
        // The roots hang 70, 84 or 98 pixels by i % 3. Their tops start on the grass line, where
        // the jagged edge drawn later covers the joint.
        cairo_curve_to(cr, x + 14, grass + 30, x - 12, grass + 50, x + 6, grass + 70 + (i % 3) * 14);
        cairo_set_source_rgb(cr, 0.45, 0.3, 0.18);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Pebbles, outlined, with a highlight.
    for (int i = 0; i < 26; ++i) {
        // fmod wraps a steady stride into the picture, a scatter that is repeatable without a
        // random generator. For i = 9, 9 * 97.3 + 31 = 906.7 wraps to x = 106.7 at width 800. The
        // y stays between 0.3h and 0.92h, clear of the grass.
        const double x = std::fmod(i * 97.3 + 31, w), y = h * 0.3 + std::fmod(i * 61.7, h * 0.62);
        const double rx = 11 + (i % 3) * 5, ry = 7 + (i % 2) * 4;
        const Rgb stone = i % 3 == 0 ? hex(0xB9A89A) : (i % 3 == 1 ? hex(0x9C8B7E) : hex(0xC7B8A8));
        ellipse(cr, x, y, rx, ry);
        fillStroke(cr, stone, kOutline, 2);
        ellipse(cr, x - rx * 0.3, y - ry * 0.35, rx * 0.35, ry * 0.3);
        fillStroke(cr, kWhite, kOutline, 0, 0.45);
    }
    // A bone, buried long ago.
    {
        const double bx = w * 0.72, by = h * 0.78;
        roundRect(cr, bx - 34, by - 6, 68, 12, 6);
        fillStroke(cr, kCream, kOutline, 2);
        for (int end : {-1, 1})
            for (int side : {-1, 1}) {
                circle(cr, bx + end * 36, by + side * 7, 8);
                fillStroke(cr, kCream, kOutline, 2);
            }
        // The shaft is painted a second time without an outline, to cover the parts of the knobs'
        // outlines that cut across it. Without this the bone would look like separate pieces.
        roundRect(cr, bx - 34, by - 6, 68, 12, 6);
        fillStroke(cr, kCream, kOutline, 0);
    }
    // The grass strip with its dark edge, a lighter top, tufts and flowers.
    cairo_rectangle(cr, 0, 0, w, grass);
    fillVertical(cr, 0, grass, hex(0x8AD468), hex(0x5DA33F));
    cairo_rectangle(cr, 0, 0, w, grass * 0.28);
    fillStroke(cr, hex(0xA5E283), kOutline, 0, 0.6);
    cairo_move_to(cr, 0, grass);
    // Odd points hang 7 pixels lower, which makes the teeth. The shape closes 2 pixels above the
    // grass line so that it still has some thickness where a tooth's height is 0.
    for (int i = 0; i <= 40; ++i) cairo_line_to(cr, w * i / 40.0, grass + (i % 2 ? 7 : 0));
    cairo_line_to(cr, w, grass - 2);
    cairo_line_to(cr, 0, grass - 2);
    cairo_close_path(cr);
    setColor(cr, hex(0x4E8F35));
    cairo_fill(cr);
    line(cr, 0, grass + 4, w, grass + 4, shade(hex(0x4E8F35), -0.25), 2);
    for (int i = 0; i < 60; ++i) {
        const double x = i * w / 60.0 + (i % 4) * 3;
        cairo_move_to(cr, x, grass * 0.75);
        // The tufts are 12, 17 or 22 pixels tall on a base at 52.5, so the highest tip is at 30.5.
        // They have to stay inside the strip, because the picture ends at the runners' feet and
        // anything above would be cut off.
        cairo_line_to(cr, x + 5, grass * 0.75 - 12 - (i % 3) * 5);
        cairo_line_to(cr, x + 10, grass * 0.75);
        cairo_close_path(cr);
        setColor(cr, hex(0x4E9A38));
        cairo_fill(cr);
    }
    const std::array<Rgb, 3> petals = {kWhite, kSun, kPigPink};
    for (int i = 0; i < 9; ++i) {
        // Height and petal colour both depend on i % 3, so they go together: white flowers at y =
        // 24.5, yellow at 35, pink at 45.5. Petals reach 10.5 pixels from the centre, which keeps
        // them on the grass.
        const double x = w * (0.05 + i * 0.11) + (i % 2) * 18, y = grass * (0.35 + (i % 3) * 0.15);
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * kPi / 5;
            circle(cr, x + std::cos(a) * 6, y + std::sin(a) * 6, 4.5);
            fillStroke(cr, petals[static_cast<std::size_t>(i % 3)], kOutline, 1);
        }
        circle(cr, x, y, 3.5);
        fillStroke(cr, kGold, kOutline, 1);
    }
}

// The side-view pig facing right. `phase` 0 to 1 swings the legs; `lift` tucks them in (a jump).
void drawRunningPig(cairo_t* cr, double w, double h, double phase, double lift) {
    // The body bobs twice per leg cycle, once for each swing. Bob and swing both fade with 1 -
    // lift, so at the top of a jump only the pose set by lift is left.
    const double bob = std::sin(phase * 2 * kPi * 2) * 4 * (1 - lift);
    // The 22 pixels down make room for the ear, which reaches 95 above the centre. The hooves end
    // 90 below it, at 232 of 240, or 236 at the lowest bob, so there is little room to move the
    // pig further down.
    const double cx = w * 0.48, cy = h * 0.5 + 22 + bob;
    const double swing = std::sin(phase * 2 * kPi) * 0.5 * (1 - lift);
    for (int i = 0; i < 4; ++i) {
        // Legs 0 and 1 are the hind pair and 2 and 3 the front one. The odd leg of each pair is
        // shifted, lighter and drawn second, so it reads as the nearer one.
        const double x = cx + (i < 2 ? -50 : 45) + (i % 2) * 14;
        // The two legs of a pair swing in opposite directions. With y down, a positive angle turns
        // a foot towards the tail, so lift sends the hind legs back and the front legs forward by
        // 0.8 radians, while the next line shortens them from 48 to 34.
        const double a = (i % 2 ? swing : -swing) + lift * (i < 2 ? 0.8 : -0.8);
        const double len = 48 - lift * 14;
        cairo_save(cr);
        // Moving the origin to the hip before rotating makes the leg turn about its top end. The
        // body is drawn after the legs and hides the hips.
        cairo_translate(cr, x, cy + 40);
        cairo_rotate(cr, a);
        roundRect(cr, -10, 0, 20, len, 8);
        fillStroke(cr, i % 2 ? kPigPink : kPigPinkDark, kOutline, kThin);
        roundRect(cr, -10, len - 10, 20, 12, 5);
        fillStroke(cr, kOutline, kOutline, 0);
        cairo_restore(cr);
    }
    // Curly tail.
    cairo_arc(cr, cx - 98, cy - 8, 10, 0, 1.6 * kPi);
    cairo_set_source_rgb(cr, 0.88, 0.48, 0.58);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    ellipse(cr, cx, cy, 95, 68);
    fillStroke(cr, kPigPink, kOutline, kLine);
    // Ear, snout, eye, cheek.
    cairo_move_to(cr, cx + 40, cy - 58);
    cairo_line_to(cr, cx + 62, cy - 95);
    cairo_line_to(cr, cx + 75, cy - 50);
    cairo_close_path(cr);
    fillStroke(cr, kPigPinkDark, kOutline, kThin);
    ellipse(cr, cx + 96, cy + 4, 22, 26);
    fillStroke(cr, kPigSnout, kOutline, kThin);
    for (int s : {-1, 1}) {
        ellipse(cr, cx + 100, cy + 4 + s * 9, 4, 5);
        fillStroke(cr, kOutline, kOutline, 0);
    }
    circle(cr, cx + 55, cy - 18, 9);
    fillStroke(cr, kWhite, kOutline, kThin);
    circle(cr, cx + 58, cy - 18, 4.5);
    fillStroke(cr, kOutline, kOutline, 0);
    ellipse(cr, cx + 55, cy + 18, 13, 8);
    fillStroke(cr, hex(0xF48CA4), kOutline, 0, 0.7);
}

void drawRunningChick(cairo_t* cr, double w, double h, double phase, double lift) {
    const double bob = std::sin(phase * 2 * kPi * 2) * 4 * (1 - lift);
    const double swing = std::sin(phase * 2 * kPi) * 0.6 * (1 - lift);
    for (int i = 0; i < 2; ++i) {
        // The legs alternate while running. In a jump the swing dies out and both trail backwards
        // by up to 0.5 radians.
        const double a = (i ? swing : -swing) + lift * 0.5;
        cairo_save(cr);
        cairo_translate(cr, w * (0.44 + 0.1 * i), h * 0.78 + bob);
        cairo_rotate(cr, a);
        line(cr, 0, 0, 0, h * 0.16 - lift * 12, hex(0xF28C28), 8);
        line(cr, 0, h * 0.16 - lift * 12, 16, h * 0.16 - lift * 12, hex(0xF28C28), 8);
        cairo_restore(cr);
    }
    cairo_save(cr);
    // The body takes the same bob as the legs above, otherwise the chick would come apart from its
    // feet.
    cairo_translate(cr, w * 0.05, h * 0.02 + bob);
    // The third size-like argument is held at 1 during a jump and cycles between 0 and 1 twice per
    // stride in a run. The first jump frame has a lift of exactly 0, so it still takes the running
    // formula and passes 0.5.
    drawChick(cr, w * 0.9, h * 0.8, lift > 0 ? 1.0 : 0.5 + 0.5 * std::sin(phase * 2 * kPi * 2), false);
    cairo_restore(cr);
}

// A rounded body inset from the picture (points, y up from the picture's centre), pointing right
// or, mirrored, left.
std::string bodyPlist() {
    auto polygon = [](bool mirrored, double halfW, double bottom, double top, double nose) {
        const double m = mirrored ? -1 : 1;
        // Eight corners, starting at the lower back and running along the bottom, up the nose and
        // back over the top. `nose` pushes only the front edge out, so for the pig (86, -96, 60,
        // 10) the back is at x = -86 and the front at 96.
        const std::array<std::array<double, 2>, 8> corners = {{{-halfW, bottom + 14},
                                                               {-halfW + 16, bottom},
                                                               {halfW - 16, bottom},
                                                               {halfW + nose, bottom + 30},
                                                               {halfW + nose, top - 30},
                                                               {halfW - 20, top},
                                                               {-halfW + 20, top},
                                                               {-halfW, top - 18}}};
        std::string out = "<array>";
        // Counter-clockwise either way round.
        for (std::size_t i = 0; i < corners.size(); ++i) {
            // Negating x reverses the direction of the outline, so the mirrored body reads the
            // corners backwards to undo that. pig_2 therefore starts with {86,42}, the mirror
            // image of pig_1's last corner.
            const auto& c = corners[mirrored ? corners.size() - 1 - i : i];
            char p[48];
            std::snprintf(p, sizeof p, "<string>{%.0f,%.0f}</string>", m * c[0], c[1]);
            out += p;
        }
        return out + "</array>";
    };
    auto body = [&](const char* name, bool mirrored, double halfW, double bottom, double top, double nose) {
        return std::string("<key>") + name +
               "</key><dict><key>anchorpoint</key><string>{0.5,0.5}</string>"
               "<key>is_dynamic</key><true/><key>affected_by_gravity</key><false/>"
               "<key>allows_rotation</key><false/><key>fixtures</key><array><dict>"
               "<key>fixture_type</key><string>POLYGON</string><key>density</key><real>1</real>"
               "<key>friction</key><real>0</real><key>polygons</key><array>" +
               polygon(mirrored, halfW, bottom, top, nose) + "</array></dict></array></dict>\n";
    };
    // The two bodies of an animal share one set of numbers, so that both directions collide alike.
    // Change them in pairs.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>bodies</key><dict>\n" +
           body("pig_1", false, 86, -96, 60, 10) + body("pig_2", true, 86, -96, 60, 10) +
           body("chick_1", false, 80, -100, 80, 8) + body("chick_2", true, 80, -100, 80, 8) +
           "</dict>\n<key>metadata</key><dict><key>format</key><integer>1</integer></dict>\n</dict>\n</plist>\n";
}

void drawSpark(cairo_t* cr, double w, double h) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.35, 1, 1, 0.8, 0.8);
    // The glow fades to nothing at radius w / 2, so the spark has no visible square edge. Past the
    // last stop cairo keeps its colour, which leaves the corners transparent too.
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    // cairo_set_source took its own reference, so the pattern can be released here.
    cairo_pattern_destroy(glow);
}

std::string particlePlist(int count, double duration, double speed, double gravity, Rgb colour, double size) {
    // Designated initializers must follow the order in which the struct declares its fields, so a
    // new one has to go in its place. The texture is the spark picture registered below; rename
    // both together.
    return ParticlePlist{.doctype = false,
                         .maxParticles = count,
                         .duration = {duration, 2},
                         .life = 0.8,
                         .speed = speed,
                         .gravityY = gravity,
                         .startColour = colour,
                         .startSize = size,
                         .finishSize = 6,
                         .texture = "jumpup_spark.png"}
        .text();
}

// --- sounds --------------------------------------------------------------------------------------

using namespace qab::synth;

// Semitones are counted from 440 Hz: 12 gives 880 Hz and -24 gives 110 Hz.
double note(int semitones) { return 440.0 * std::exp2(semitones / 12.0); }
Samples boing() { return envelope(gain(sweep(300, 900, 0.22, Wave::Triangle), 0.5), 0.005, 0.06); }
// Two short notes, 880 Hz and then about 1319 Hz, the second entering 0.07 seconds after the
// first.
Samples pass() {
    return mix(decay(gain(tone(note(12), 0.2), 0.4), 0.06), decay(gain(tone(note(19), 0.25), 0.4), 0.08), 0.07);
}
Samples fail() {
    return mix(decay(gain(lowPass(noise(0.3, 17), 0.3), 0.8), 0.07),
               envelope(gain(sweep(420, 110, 0.5, Wave::Square), 0.25), 0.01, 0.1));
}
Samples music() {
    const double beat = 0.25;
    // -99 marks a rest and is skipped by the loop; passed to note() it would give a tone of about
    // 1.4 Hz. The array has one entry per beat, so its length must match the 16 beats of silence
    // below.
    const std::array<int, 16> melody = {0, 4, 7, 12, 7, 4, 5, 9, 12, 9, 7, 4, 2, 5, 7, -99};
    const std::array<int, 4> bass = {-24, -19, -22, -17};
    Samples out = silence(16 * beat);
    for (std::size_t i = 0; i < melody.size(); ++i)
        if (melody[i] > -99)
            out = mix(out, gain(decay(envelope(tone(note(melody[i]), beat, Wave::Triangle), 0.004, 0.02), 0.12), 0.3),
                      beat * static_cast<double>(i));
    // Each bass note holds for a bar of four beats less 0.05 seconds, so it ends before the next
    // begins.
    for (std::size_t bar = 0; bar < bass.size(); ++bar)
        out = mix(out, gain(envelope(tone(note(bass[bar]), 4 * beat - 0.05), 0.03, 0.2), 0.22),
                  4 * beat * static_cast<double>(bar));
    // Pins the tune to exactly 16 beats, 4 seconds, whatever length the mixing left, so that a
    // repeat starts on the beat.
    out.resize(sampleCount(16 * beat));
    return out;
}

void frames(Registry& r, const char* folder, int count, bool pig, bool jumping) {
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.png", i);
        // Dividing by count rather than count - 1 keeps the last frame short of phase 1, which
        // would look the same as frame 0 and make a running cycle stutter.
        const double phase = static_cast<double>(i) / count;
        // A jump's lift is half a sine wave: 0 at the first frame, 1 at frame 20 of the pig's 40,
        // and about 0.08 at frame 39.
        const double lift = jumping ? std::sin(phase * kPi) : 0.0;
        r.picture(std::string("JumpUp/object/") + folder, name, kRunnerW, kRunnerH,
                  [pig, phase, lift](cairo_t* cr, double w, double h) {
                      if (pig)
                          drawRunningPig(cr, w, h, phase, lift);
                      else
                          drawRunningChick(cr, w, h, phase, lift);
                  });
    }
}

const Registrar jumpUp([](Registry& r) {
    r.picture("JumpUp/images", "game_bg.jpg", 800, 1320, drawSky);
    r.picture("JumpUp/images", "annoying_layer.png", 360, 420, drawKite);
    r.picture("JumpUp/images", "gameplay.png", 800, 500, drawGround);
    frames(r, "pig_run", 31, true, false);
    frames(r, "pig_jump", 40, true, true);
    frames(r, "chick_run", 31, false, false);
    frames(r, "chick_jump", 31, false, true);
    r.text("JumpUp/object", "bodies.plist", bodyPlist());
    r.picture("JumpUp/object", "jumpup_spark.png", 32, 32, drawSpark);
    r.text("JumpUp/object", "score.plist", particlePlist(40, 0.4, 180, 0, kGold, 30));
    // The crash throws more sparks than the score, 70 against 40, in a shorter burst and at a
    // higher speed, and is the only one of the two with gravity.
    r.text("JumpUp/object", "collision.plist", particlePlist(70, 0.25, 260, -300, kCoral, 36));
    r.sound("JumpUp/sounds", "eff_jump.mp3", boing);
    r.sound("JumpUp/sounds", "eff_pass.mp3", pass);
    r.sound("JumpUp/sounds", "eff_fail.mp3", fail);
    r.sound("JumpUp/sounds", "game_music.mp3", music);
});

}  // namespace
