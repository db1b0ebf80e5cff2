// Swing chicken's world: the chick in its propeller hat, the propeller's five frames and its broken
// blade, the girders, the hammers, the ground pieces, the labels ("swing.plist" in swing_res), the
// tower's two backgrounds ("sw_theme1.jpg" by day, "sw_theme2.jpg" at dusk, each tiling
// vertically), the sounds and the propeller's hum.

#include <cmath>
#include <string>

#include "Draw.h"
#include "FlappyArt.h"
#include "Palette.h"
#include "Registry.h"
#include "Synth.h"

namespace {

using namespace qab;
using namespace art;

// Paints the chick, propeller, girders, hammer, ground and tower of a second mini game, and
// synthesises its five sounds. Shapes are layered in call order, later ones hiding the joints of
// earlier ones, and many offsets are fixed numbers that suit the sizes given at registration. The
// registrar at the end pairs the functions with names and sizes: the two tower pictures share one
// function with different colours, and the propeller frames are made in a loop from one function
// and a phase.
constexpr Rgb kSteel = hex(0xE8743B);
constexpr Rgb kSteelDark = hex(0xB4502A);
constexpr Rgb kHatRed = hex(0xE4473C);
// Shared by the cap's brim, the propeller and the loose blade, so a change here recolours them
// together.
constexpr Rgb kHatBlue = hex(0x3F7FD0);

// The chick facing left, its body low in the picture and the cap on top: the blink picture sits
// over its eye at (23, 56) from the bottom-left corner, the propeller at the top centre.
void drawSwingChick(cairo_t* cr, double w, double h) {
    // cap: a striped dome with a little stem for the propeller
    cairo_rectangle(cr, w / 2 - 2, 4, 4, 12);
    fillStroke(cr, kGrey, kOutline, 1.5);
    cairo_save(cr);
    // These three calls mirror the drawing about the vertical centre line, x becoming w - x: at w
    // = 54, 10 goes to 44. The fourth then moves the chick down 10 to make room for the stem.
    cairo_translate(cr, w / 2, 0);
    cairo_scale(cr, -1, 1);
    cairo_translate(cr, -w / 2, 0);
    cairo_translate(cr, 0, 10);
    drawChick(cr, w, h - 10, 0.3, true);
    // Ends the mirroring and the shift; without it the cap would be drawn flipped and 10 too low.
    cairo_restore(cr);
    // With y pointing down, the angles from pi to two pi run over the top, giving a dome. Its top,
    // at y = 15, covers the stem's foot at 16.
    cairo_arc(cr, w / 2, 30, 15, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fillStroke(cr, kHatRed, kOutline, 2);
    cairo_arc(cr, w / 2, 30, 15, M_PI * 1.33, M_PI * 1.66);
    cairo_line_to(cr, w / 2, 30);
    cairo_close_path(cr);
    setColor(cr, kSun);
    cairo_fill(cr);
    // The brim hides the dome's flat edge and sticks out 4 beyond it on each side.
    line(cr, w / 2 - 19, 30, w / 2 + 19, 30, kHatBlue, 4);
}

void drawBlink(cairo_t* cr, double w, double h) {
    // The disc covers the open eye; the arc below, through the lower half of a circle, draws the
    // closed lid.
    circle(cr, w / 2, h / 2, w / 2 - 1);
    setColor(cr, hex(0xFBD34D));
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h / 2 - 1, w / 2 - 2, 0.15 * M_PI, 0.85 * M_PI);
    cairo_set_line_width(cr, 2);
    setColor(cr, kShadow);
    cairo_stroke(cr);
}

// Two blades seen from the side at `phase` (0 to 1 of a half turn).
void drawPropeller(cairo_t* cr, double w, double h, double phase) {
    // The cosine foreshortens the blades as they turn. At w = 60 the five registered phases, 0 to
    // 0.8, give reaches of about 27, 21.8, 8.3, 8.3 and 21.8; phase 1 would repeat phase 0.
    const double reach = (w / 2 - 3) * std::fabs(std::cos(phase * M_PI));
    for (int side = -1; side <= 1; side += 2) {
        // Centre and half-width are both half the reach, so a blade runs from the hub to its tip.
        // The minimum of 3 keeps it visible when nearly edge-on.
        ellipse(cr, w / 2 + side * reach / 2, h / 2, std::max(3.0, reach / 2), h / 2 - 2);
        fillStroke(cr, side < 0 ? kHatBlue : shade(kHatBlue, 0.25), kOutline, 1.5);
    }
    circle(cr, w / 2, h / 2, 3.5);
    fillStroke(cr, kSun, kOutline, 1.5);
}

void drawBlade(cairo_t* cr, double w, double h) {
    ellipse(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 1);
    fillStroke(cr, kHatBlue, kOutline, 1.5);
    line(cr, w * 0.7, 2, w * 0.85, h - 2, kOutline, 1.5);
}

void drawGirder(cairo_t* cr, double w, double h) {
    // A steel beam with a truss; its inner end (right) is capped and riveted.
    cairo_rectangle(cr, 0, 2, w - 2, h - 4);
    fillStroke(cr, kSteel, kOutline, kThin);
    line(cr, 0, 8, w - 2, 8, shade(kSteel, 0.35), 3);
    // At w = 420 this gives 12 triangles, the last spanning 378 to 404. The end cap starts at 400
    // and is drawn afterwards, so it hides that corner.
    for (double x = 0; x < w - 20; x += 34) {
        cairo_move_to(cr, x + 4, h - 8);
        cairo_line_to(cr, x + 17, 12);
        cairo_line_to(cr, x + 30, h - 8);
        cairo_close_path(cr);
        setColor(cr, kSteelDark);
        cairo_fill(cr);
    }
    roundRect(cr, w - 20, 0, 18, h, 4);
    fillStroke(cr, kSteelDark, kOutline, kThin);
    for (int i = 0; i < 3; ++i) {
        // Spreads three rivets evenly, the outer two 9 from the edges: 9, 22 and 35 at h = 44.
        circle(cr, w - 11, 9 + i * (h - 18) / 2, 2.5);
        setColor(cr, kCream);
        cairo_fill(cr);
    }
}

void drawArm(cairo_t* cr, double w, double h) {
    // Links repeat every 14 and their strokes overlap slightly, so the chain looks unbroken. At h
    // = 160 the twelfth starts at 154 and is cut by the lower edge.
    for (double y = 0; y < h; y += 14) {
        ellipse(cr, w / 2, y + 7, w / 2 - 1, 6.5);
        cairo_set_line_width(cr, 2.5);
        setColor(cr, kGrey);
        cairo_stroke(cr);
    }
}

void drawHammer(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, w / 2 - 5, 0, 10, h * 0.4);
    fillStroke(cr, kWood, kOutline, 2);
    // The head starts at 0.35 of the height, above the handle's end at 0.4, and so covers it.
    roundRect(cr, 3, h * 0.35, w - 6, h * 0.62, 10);
    cairo_pattern_t* metal = cairo_pattern_create_linear(0, h * 0.35, 0, h);
    cairo_pattern_add_color_stop_rgb(metal, 0, 0.75, 0.78, 0.82);
    cairo_pattern_add_color_stop_rgb(metal, 1, 0.42, 0.45, 0.5);
    cairo_set_source(cr, metal);
    // Keeps the path, because the outline below strokes the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(metal);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, kThin);
    cairo_stroke(cr);
    for (int side = 0; side < 2; ++side) {
        cairo_rectangle(cr, side == 0 ? 3 : w - 13, h * 0.35, 10, h * 0.62);
        setColor(cr, kRed, 0.85);
        cairo_fill(cr);
    }
}

void drawGroundBack(cairo_t* cr, double w, double h) {
    // the tower's floor: a lawn and the launch pad under the chick
    cairo_rectangle(cr, 0, 30, w, h - 30);
    fillVertical(cr, 30, h, hex(0x7CC47A), hex(0x4E9A55));
    cairo_move_to(cr, 0, 40);
    // Each curve rises from y = 40 to a crest at 25. The flat fill that follows covers the
    // gradient beneath it, which stays visible only in the notches between the humps.
    for (double x = 0; x <= w; x += 40) cairo_curve_to(cr, x + 10, 20, x + 30, 20, x + 40, 40);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    setColor(cr, hex(0x6DBE6A));
    cairo_fill(cr);
    roundRect(cr, w / 2 - 70, 44, 140, 22, 8);
    fillStroke(cr, kGrey, kOutline, kThin);
    centredText(cr, "H", w / 2, 55, 16, kWhite);
}

void drawGroundFront(cairo_t* cr, double w, double h) {
    for (int i = 0; i < 9; ++i) {
        // Dividing by 8 puts the first and last of the nine bushes on the picture's edges, so the
        // row spans the full width.
        const double x = i * w / 8.0;
        circle(cr, x, h * 0.55, 44 + 10 * std::sin(i * 1.7));
        setColor(cr, i % 2 ? hex(0x3F8F4A) : hex(0x4FA45A));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, h * 0.6, w, h * 0.4);
    setColor(cr, hex(0x3A7F43));
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
        circle(cr, 40 + i * 92, h * 0.45, 5);
        setColor(cr, i % 2 ? kPigPink : kSun);
        cairo_fill(cr);
    }
}

// A tower's inner wall: bricks in rows that divide the height, so that two tiles stacked meet
// without a seam; girders' rivets and windows every few rows.
void drawTower(cairo_t* cr, double w, double h, Rgb wall, Rgb mortar, Rgb sky) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, mortar);
    cairo_fill(cr);
    const double rowH = h / 16;
    // The number of rows must stay even: the shifted row 15 then meets the unshifted row 0 of the
    // next tile and the brick pattern carries on. The 3 left above and below each brick also adds
    // up to the usual 6 of mortar at that join.
    for (int row = 0; row < 16; ++row) {
        const double offset = row % 2 ? 40 : 0;
        for (double x = -offset; x < w; x += 80) {
            roundRect(cr, x + 3, row * rowH + 3, 74, rowH - 6, 4);
            // Varies the bricks by a fixed formula, so both themes get the same pattern. Row 0 at
            // x = 80: 1.04 leaves 0.08, less 0.06 is a shift of 0.02.
            setColor(cr, shade(wall, std::fmod(row * 0.37 + x * 0.013, 0.12) - 0.06));
            cairo_fill(cr);
        }
    }
    for (int k = 0; k < 2; ++k) {
        // The windows reach 80 above and below these centres, well inside the tile, so neither is
        // cut where tiles meet.
        const double cx = k == 0 ? w * 0.22 : w * 0.78, cy = h * (k == 0 ? 0.27 : 0.72);
        roundRect(cr, cx - 55, cy - 80, 110, 160, 50);
        fillVertical(cr, cy - 80, cy + 80, sky, shade(sky, 0.3));
        // The path is laid again for the frame, which is stroked over the edge of the filled sky.
        roundRect(cr, cx - 55, cy - 80, 110, 160, 50);
        cairo_set_line_width(cr, 8);
        setColor(cr, shade(wall, -0.3));
        cairo_stroke(cr);
        line(cr, cx, cy - 80, cx, cy + 80, shade(wall, -0.3), 6);
        line(cr, cx - 55, cy, cx + 55, cy, shade(wall, -0.3), 6);
    }
}

void drawReady(cairo_t* cr, double w, double h) {
    roundRect(cr, 4, 4, w - 8, h - 8, 26);
    fillStroke(cr, kSun, kOutline, kLine);
    centredText(cr, "GET READY", w / 2, h / 2, 40, kOutline);
}

void drawSwingTap(cairo_t* cr, double w, double h) {
    for (int side = -1; side <= 1; side += 2) {
        // The sign of side mirrors one arrow into two pointing outwards, with bases 44 from the
        // centre, 10 clear of the disc.
        const double x = w / 2 + side * 64;
        cairo_move_to(cr, x - side * 20, h / 2 - 16);
        cairo_line_to(cr, x + side * 12, h / 2);
        cairo_line_to(cr, x - side * 20, h / 2 + 16);
        cairo_close_path(cr);
        fillStroke(cr, kWhite, kOutline, kThin);
    }
    circle(cr, w / 2, h / 2, 34);
    fillStroke(cr, kTeal, kOutline, kThin);
    centredText(cr, "TAP", w / 2, h / 2, 22, kWhite);
}

using namespace qab::synth;

double note(int semitones) { return 440.0 * std::exp2(semitones / 12.0); }

Samples whoosh() { return envelope(gain(lowPass(noise(0.16, 9u), 0.25), 0.7), 0.03, 0.1); }
Samples ding() {
    // Two notes a fifth apart, about 988 and 1480 Hz, the higher and quieter one entering 0.05 s
    // later.
    return mix(gain(decay(tone(note(14), 0.3), 0.07), 0.5), gain(decay(tone(note(21), 0.3), 0.06), 0.3), 0.05);
}
Samples crash() {
    return mix(decay(gain(noise(0.4, 21u), 0.7), 0.06),
               envelope(gain(sweep(900, 120, 0.4, Wave::Square), 0.3), 0.005, 0.2));
}
Samples thud() { return decay(gain(sweep(120, 45, 0.35), 0.9), 0.09); }
Samples hum() {
    // one second of the propeller's buzz, a whole number of cycles so that it loops cleanly
    Samples out = gain(tone(110, 1.0, Wave::Saw), 0.12);
    // Twice the lower pitch, so it also fits whole cycles into the second. A pitch such as 220.5
    // would stop half a cycle short and click at each repeat.
    out = mix(out, gain(tone(220, 1.0, Wave::Triangle), 0.08));
    return lowPass(out, 0.3);
}

const Registrar swing([](Registry& r) {
    r.picture("swing_res", "sw_theme1.jpg", 640, 1136,
              [](cairo_t* cr, double w, double h) { drawTower(cr, w, h, hex(0xE9C89B), hex(0xC9A67A), kSky); });
    r.picture("swing_res", "sw_theme2.jpg", 640, 1136, [](cairo_t* cr, double w, double h) {
        drawTower(cr, w, h, hex(0xB9A3C9), hex(0x8F7AA3), hex(0xF6A96B));
    });
    // Held in a vector so that the propeller frames can be appended before the whole list is
    // handed over.
    std::vector<FrameDef> frames = {
        {"sw_chimbay.png", 54, 96, drawSwingChick},
        {"sw_chim_chopmat.png", 12, 12, drawBlink},
        {"sw_manhCanhQuat.png", 30, 10, drawBlade},
        {"sw_play_block1.png", 420, 44, drawGirder},
        {"sw_play_block2.png", 12, 160, drawArm},
        {"sw_play_block3.png", 72, 68, drawHammer},
        {"sw_diem1.png", 20, 20,
         [](cairo_t* cr, double w, double) {
             circle(cr, w / 2, w / 2, w / 2 - 2);
             fillStroke(cr, kGold, kOutline, 2);
         }},
        {"sw_datnam1.png", 640, 170, drawGroundBack},
        {"sw_datnam2.png", 640, 90, drawGroundFront},
        {"sw_label_ready.png", 360, 96, drawReady},
        {"sw_chim_tap.png", 200, 100, drawSwingTap},
    };
    // Names count from 1 and phases from 0, hence i - 1. Dividing by 5.0 matters, as integer
    // division would make every phase 0. The lambda copies i because it outlives the loop.
    for (int i = 1; i <= 5; ++i)
        frames.push_back({"sw_canhquat" + std::to_string(i) + ".png", 60, 12,
                          [i](cairo_t* cr, double w, double h) { drawPropeller(cr, w, h, (i - 1) / 5.0); }});
    r.atlas("swing_res", "swing.plist", std::move(frames));
    r.sound("swing_res", "sw_vocanh.mp3", whoosh);
    r.sound("swing_res", "sw_andiem.mp3", ding);
    r.sound("swing_res", "sw_camdau.mp3", crash);
    r.sound("swing_res", "sw_chamdat.mp3", thud);
    r.sound("swing_res", "sw_canhquat.mp3", hum);
});

}  // namespace
