// Ninja Jump's world: the ninja pig's poses ("nj_*.png" in "pigJump1.plist", with the score board
// and the tutorial hint), the columns and the wave tiles ("pigJump2.plist"), the scenery behind
// (sun, mountains, houses, bushes, clouds in "asset.plist"), and the game's three music loops.
// The menu loads the three atlases before it opens the game.

#include <array>

#include "Palette.h"
#include "Registry.h"
#include "Synth.h"

namespace {

using namespace qab;
using namespace art;

constexpr Rgb kSuit = hex(0x2F3550);
constexpr Rgb kSuitLight = hex(0x454D70);
constexpr Rgb kBand = hex(0xE4473C);

// --- the ninja -----------------------------------------------------------------------------------

enum class Pose { Stand, Blink, Crouch, DeepCrouch, Fly, Tuck, Land };

// The ninja pig, drawn in a 60 x 76 box, feet on the bottom edge, facing right. `squash` flattens
// the body (crouching), `stretch` lengthens it (flying).
void drawNinja(cairo_t* cr, double w, double h, Pose pose) {
    double squash = 1.0;
    bool legsUp = false;
    bool eyesShut = false;
    double tail = 0;  // how far the headband's tails fly back
    switch (pose) {
        case Pose::Stand:
            break;
        case Pose::Blink:
            eyesShut = true;
            break;
        case Pose::Crouch:
            squash = 0.9;
            break;
        case Pose::DeepCrouch:
            squash = 0.82;
            eyesShut = true;
            break;
        case Pose::Fly:
            legsUp = true;
            tail = 1;
            break;
        case Pose::Tuck:
            legsUp = true;
            tail = 0.6;
            break;
        case Pose::Land:
            squash = 0.88;
            tail = 0.3;
            break;
    }
    const double cx = w / 2;
    const double ground = h - 2;
    const double bodyH = 36 * squash;
    const double bodyTop = ground - 10 - bodyH;
    const double headR = 17;
    const double headCy = bodyTop - headR + 8;

    // Feet.
    for (int side = -1; side <= 1; side += 2) {
        const double fx = cx + side * 9 + (legsUp ? 4 : 0);
        const double fy = legsUp ? ground - 12 : ground - 5;
        roundRect(cr, fx - 6, fy - 5, 12, 10, 4);
        fillStroke(cr, kSuit, kOutline, 2);
    }
    // Body in the suit, a belt across.
    roundRect(cr, cx - 15, bodyTop, 30, bodyH + 4, 12);
    fillStroke(cr, kSuit, kOutline, 2.5);
    cairo_rectangle(cr, cx - 14, bodyTop + bodyH * 0.55, 28, 5);
    fillStroke(cr, kBand, kOutline, 0);
    // Arms: forward and up in flight, at the sides otherwise.
    for (int side = -1; side <= 1; side += 2) {
        const double ax = cx + side * 15;
        const double ay = legsUp ? bodyTop + 4 : bodyTop + bodyH * 0.45;
        circle(cr, ax, ay, 5);
        fillStroke(cr, kPigPink, kOutline, 2);
    }
    // Headband tails behind the head.
    cairo_move_to(cr, cx - 12, headCy - 6);
    cairo_curve_to(cr, cx - 20, headCy - 4 - tail * 6, cx - 26, headCy + 4 - tail * 10, cx - 29,
                   headCy + 2 - tail * 14);
    cairo_line_to(cr, cx - 25, headCy + 8 - tail * 8);
    cairo_curve_to(cr, cx - 20, headCy + 4, cx - 16, headCy + 2, cx - 12, headCy);
    cairo_close_path(cr);
    fillStroke(cr, kBand, kOutline, 1.5);
    // Head: pink pig face, ears, the hood's mask across the eyes.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 6, headCy - headR + 4);
        cairo_line_to(cr, cx + side * 15, headCy - headR - 4);
        cairo_line_to(cr, cx + side * 15, headCy - headR + 8);
        cairo_close_path(cr);
        fillStroke(cr, kPigPinkDark, kOutline, 2);
    }
    circle(cr, cx + 1, headCy, headR);
    fillStroke(cr, kPigPink, kOutline, 2.5);
    roundRect(cr, cx - headR + 1, headCy - 9, 2 * headR, 11, 5);
    fillStroke(cr, kSuit, kOutline, 0);
    roundRect(cr, cx - headR + 1, headCy - 14, 2 * headR, 5, 2);
    fillStroke(cr, kBand, kOutline, 0);
    for (int side = -1; side <= 1; side += 2) {
        const double ex = cx + 4 + side * 6;
        if (eyesShut) {
            line(cr, ex - 3, headCy - 3, ex + 3, headCy - 3, kWhite, 2);
        } else {
            circle(cr, ex, headCy - 3, 3);
            fillStroke(cr, kWhite, kOutline, 0);
            circle(cr, ex + 1, headCy - 3, 1.5);
            fillStroke(cr, kOutline, kOutline, 0);
        }
    }
    // Snout, pointing the way the ninja jumps.
    ellipse(cr, cx + 8, headCy + 8, 7, 5);
    fillStroke(cr, kPigSnout, kOutline, 2);
    circle(cr, cx + 6, headCy + 8, 1.3);
    circle(cr, cx + 10, headCy + 8, 1.3);
    fillStroke(cr, kOutline, kOutline, 0);
    (void)kSuitLight;
}

// --- the columns ---------------------------------------------------------------------------------

struct ColumnLook {
    Rgb body, dark, cap;
};
constexpr std::array<ColumnLook, 3> kColumnLooks = {{
    {hex(0x8CC152), hex(0x5E8F2E), hex(0xB5DD7A)},  // bamboo
    {hex(0xC98B55), hex(0x8E5A30), hex(0xE8B27A)},  // wooden post
    {hex(0xA9B3BD), hex(0x6F7984), hex(0xD3DAE0)},  // stone
}};

// A column 55 wide, its top at the top of the picture; it hangs down long enough to reach under
// the water from the highest top.
void drawColumn(cairo_t* cr, double w, double h, int theme) {
    const ColumnLook& c = kColumnLooks[static_cast<std::size_t>(theme)];
    cairo_rectangle(cr, 4, 10, w - 8, h - 10);
    cairo_pattern_t* p = cairo_pattern_create_linear(4, 0, w - 4, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, c.dark.r, c.dark.g, c.dark.b);
    cairo_pattern_add_color_stop_rgb(p, 0.35, c.body.r, c.body.g, c.body.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.dark.r, c.dark.g, c.dark.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Joints (bamboo), grain (wood) or blocks (stone), every 60 points.
    for (double y = 60; y < h; y += 60) {
        if (theme == 0) {
            roundRect(cr, 2, y - 3, w - 4, 6, 3);
            fillStroke(cr, c.dark, kOutline, 0);
        } else if (theme == 1) {
            line(cr, 16, y - 20, 18, y + 10, shade(c.dark, 0.1), 2);
        } else {
            line(cr, 4, y, w - 4, y, c.dark, 2);
        }
    }
    cairo_rectangle(cr, 4, 10, w - 8, h - 10);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The cap the ninja lands on.
    roundRect(cr, 1, 1, w - 2, 16, 5);
    fillStroke(cr, c.cap, kOutline, 3);
    roundRect(cr, 6, 4, w - 20, 4, 2);
    fillStroke(cr, shade(c.cap, 0.5), kOutline, 0);
}

// --- the water -----------------------------------------------------------------------------------

constexpr std::array<Rgb, 3> kWaterColours = {hex(0x00CCE8), hex(0x6E7D3C), hex(0xDCCF62)};

// A 170 x 250 wave tile: a rounded crest in the top 49 points, then plain water down to the bottom
// (the game stretches the body). Rows behind are lighter.
void drawWave(cairo_t* cr, double w, double h, int theme, int row) {
    const Rgb base = shade(kWaterColours[static_cast<std::size_t>(theme - 1)], -0.18 + 0.16 * (row - 1));
    cairo_move_to(cr, 0, 30);
    cairo_curve_to(cr, w * 0.2, 8, w * 0.3, 8, w * 0.5, 24);
    cairo_curve_to(cr, w * 0.7, 40, w * 0.8, 40, w, 30);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    setColor(cr, base);
    cairo_fill(cr);
    // Foam along the crest.
    cairo_move_to(cr, 0, 30);
    cairo_curve_to(cr, w * 0.2, 8, w * 0.3, 8, w * 0.5, 24);
    cairo_curve_to(cr, w * 0.7, 40, w * 0.8, 40, w, 30);
    setColor(cr, shade(base, 0.55));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        ellipse(cr, 30 + i * 55, 60 + (i % 2) * 12, 12, 3);
        fillStroke(cr, shade(base, 0.3), kOutline, 0, 0.7);
    }
}

// --- the scenery ---------------------------------------------------------------------------------

void drawSun(cairo_t* cr, double w, double h) {
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        line(cr, w / 2 + std::cos(a) * 44, h / 2 + std::sin(a) * 44, w / 2 + std::cos(a) * 62, h / 2 + std::sin(a) * 62,
             kSun, 6);
    }
    circle(cr, w / 2, h / 2, 38);
    fillStroke(cr, kSun, hex(0xF2B440), 4);
    circle(cr, w / 2 - 10, h / 2 - 10, 12);
    fillStroke(cr, shade(kSun, 0.5), kOutline, 0);
}

constexpr std::array<std::array<Rgb, 2>, 3> kMountainColours = {{
    {hex(0x7FB8C9), hex(0xE8F6FA)},  // blue hills by the sea
    {hex(0x7FAE6E), hex(0xCFE7B5)},  // green hills
    {hex(0x7E8790), hex(0xF3F6F8)},  // grey peaks with snow
}};

// A range of two peaks, as wide as the picture, its foot on the bottom edge.
void drawMountain(cairo_t* cr, double w, double h, int theme) {
    const auto& c = kMountainColours[static_cast<std::size_t>(theme)];
    const Rgb back = shade(c[0], 0.25);
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, w * 0.62, h * 0.2);
    cairo_line_to(cr, w, h * 0.7);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fillStroke(cr, back, kOutline, 0);
    cairo_move_to(cr, 0, h * 0.8);
    cairo_line_to(cr, w * 0.3, h * 0.05);
    cairo_line_to(cr, w * 0.75, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillStroke(cr, c[0], kOutline, 0);
    // Snow caps (or light tops).
    cairo_move_to(cr, w * 0.3, h * 0.05);
    cairo_line_to(cr, w * 0.38, h * 0.25);
    cairo_line_to(cr, w * 0.33, h * 0.22);
    cairo_line_to(cr, w * 0.29, h * 0.28);
    cairo_line_to(cr, w * 0.24, h * 0.2);
    cairo_close_path(cr);
    fillStroke(cr, c[1], kOutline, 0);
    cairo_move_to(cr, w * 0.62, h * 0.2);
    cairo_line_to(cr, w * 0.69, h * 0.33);
    cairo_line_to(cr, w * 0.62, h * 0.3);
    cairo_line_to(cr, w * 0.56, h * 0.32);
    cairo_close_path(cr);
    fillStroke(cr, c[1], kOutline, 0);
}

void drawHouse(cairo_t* cr, double w, double h) {
    roundRect(cr, w * 0.15, h * 0.45, w * 0.7, h * 0.55 - 2, 4);
    fillStroke(cr, kCream, kOutline, kThin);
    cairo_move_to(cr, w * 0.05, h * 0.5);
    cairo_line_to(cr, w * 0.5, h * 0.08);
    cairo_line_to(cr, w * 0.95, h * 0.5);
    cairo_close_path(cr);
    fillStroke(cr, kCoral, kOutline, kThin);
    roundRect(cr, w * 0.42, h * 0.68, w * 0.16, h * 0.32 - 2, 3);
    fillStroke(cr, kWood, kOutline, 2);
    roundRect(cr, w * 0.22, h * 0.58, w * 0.14, w * 0.14, 2);
    fillStroke(cr, kSky, kOutline, 2);
    roundRect(cr, w * 0.64, h * 0.58, w * 0.14, w * 0.14, 2);
    fillStroke(cr, kSky, kOutline, 2);
}

void drawBush(cairo_t* cr, double w, double h) {
    circle(cr, w * 0.3, h * 0.62, h * 0.36);
    circle(cr, w * 0.55, h * 0.45, h * 0.44);
    circle(cr, w * 0.78, h * 0.65, h * 0.32);
    cairo_rectangle(cr, w * 0.2, h * 0.6, w * 0.62, h * 0.4 - 1);
    fillStroke(cr, kLeaf, kOutline, 0);
    circle(cr, w * 0.5, h * 0.35, h * 0.12);
    fillStroke(cr, shade(kLeaf, 0.35), kOutline, 0);
}

// A puffy cloud, round on top and underneath alike: the game turns some clouds upside down.
void drawCloud(cairo_t* cr, double w, double h, int kind) {
    const double cy = h / 2;
    const int puffs = kind + 2;
    for (int i = 0; i < puffs; ++i) {
        const double t = (i + 0.5) / puffs;
        const double r = h * (0.3 + 0.12 * std::sin(t * M_PI));
        circle(cr, w * (0.12 + 0.76 * t), cy - h * 0.06 * std::sin(t * M_PI * 2 + kind), r);
    }
    ellipse(cr, w / 2, cy, w * 0.42, h * 0.3);
    fillStroke(cr, kWhite, kOutline, 0);
    ellipse(cr, w * 0.42, cy - h * 0.1, w * 0.18, h * 0.1);
    fillStroke(cr, hex(0xEEF7FB), kOutline, 0);
}

// The sky of a background theme: its gradient from the start colour at the bottom to the end
// colour at the top, as the game's panel would shade it.
struct SkyTheme {
    Rgb start, end;
};
constexpr std::array<SkyTheme, 3> kSkies = {{
    {{130 / 255.0, 230 / 255.0, 245 / 255.0}, {195 / 255.0, 240 / 255.0, 250 / 255.0}},
    {{242 / 255.0, 247 / 255.0, 211 / 255.0}, {188 / 255.0, 229 / 255.0, 198 / 255.0}},
    {{230 / 255.0, 244 / 255.0, 251 / 255.0}, {161 / 255.0, 215 / 255.0, 227 / 255.0}},
}};

void drawSky(cairo_t* cr, double w, double h, int theme) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, kSkies[static_cast<std::size_t>(theme)].end, kSkies[static_cast<std::size_t>(theme)].start);
}

// --- the board and the hint ----------------------------------------------------------------------

void drawBoard(cairo_t* cr, double w, double h) {
    roundRect(cr, 3, 6, w - 6, h - 9, 22);
    fillStroke(cr, shade(kSuit, -0.2), kOutline, 0, 0.35);
    roundRect(cr, 3, 3, w - 6, h - 9, 22);
    fillStroke(cr, kCream, kOutline, kThin);
}

void drawHand(cairo_t* cr, double w, double h) {
    // A pressing finger over rings that show "hold".
    for (int i = 0; i < 2; ++i) {
        circle(cr, w * 0.42, h * 0.3, 18.0 + i * 14);
        setColor(cr, kWhite, 0.8 - i * 0.3);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    roundRect(cr, w * 0.34, h * 0.26, w * 0.16, h * 0.5, w * 0.08);
    fillStroke(cr, kPigPink, kOutline, kThin);
    roundRect(cr, w * 0.34, h * 0.5, w * 0.44, h * 0.45, w * 0.16);
    fillStroke(cr, kPigPink, kOutline, kThin);
}

// --- music -----------------------------------------------------------------------------------------

using namespace qab::synth;

double note(int semitones) { return 440.0 * std::exp2(semitones / 12.0); }

Samples pluck(double hz, double seconds, Wave wave, double halfLife) {
    return decay(envelope(tone(hz, seconds, wave), 0.004, 0.02), halfLife);
}

// Eight bars of a bouncy tune over a bass line, a hi-hat tick on every off-beat; each loop has its
// own key, tempo and melody. The length is cut to the bars so the loop has no seam.
Samples playLoop(int which) {
    struct Tune {
        double beat;
        std::array<int, 16> melody;  // eighth... in half beats; 99 is a rest
        std::array<int, 4> bass;
        Wave lead;
    };
    static const std::array<Tune, 3> tunes = {{
        {0.42, {3, 7, 10, 7, 12, 10, 7, 99, 5, 8, 12, 8, 10, 7, 3, 99}, {-21, -16, -14, -19}, Wave::Square},
        {0.38, {0, 4, 7, 12, 11, 7, 4, 99, 2, 5, 9, 12, 11, 7, 2, 99}, {-24, -19, -17, -20}, Wave::Triangle},
        {0.45, {5, 9, 12, 9, 14, 12, 9, 7, 5, 7, 9, 12, 10, 9, 5, 99}, {-19, -14, -12, -17}, Wave::Saw},
    }};
    const Tune& t = tunes[static_cast<std::size_t>(which)];
    const double bars = 8;
    const double length = bars * 4 * t.beat;
    Samples out = silence(length);
    const double step = t.beat / 2;
    for (int i = 0; i < static_cast<int>(bars * 8); ++i) {
        const int n = t.melody[static_cast<std::size_t>(i % 16)];
        if (n != 99) out = mix(out, gain(pluck(note(n), step * 1.6, t.lead, 0.12), 0.16), step * i);
        if (i % 2 == 1)
            out = mix(out, gain(decay(lowPass(noise(0.05, 100u + static_cast<std::uint32_t>(i)), 0.8), 0.01), 0.12),
                      step * i);
    }
    for (int bar = 0; bar < static_cast<int>(bars); ++bar)
        for (int b = 0; b < 4; ++b)
            out = mix(out,
                      gain(pluck(note(t.bass[static_cast<std::size_t>(bar % 4)] + (b % 2 ? 7 : 0)), t.beat * 0.9,
                                 Wave::Sine, 0.2),
                           0.3),
                      t.beat * (bar * 4 + b));
    out.resize(sampleCount(length));
    return out;
}

const Registrar ninjaJump([](Registry& r) {
    struct P {
        const char* name;
        Pose pose;
    };
    const std::array<P, 7> poses = {{{"nj_stay_1.png", Pose::Stand},
                                     {"nj_stay_2.png", Pose::Blink},
                                     {"nj_crouch_1.png", Pose::Crouch},
                                     {"nj_crouch_2.png", Pose::DeepCrouch},
                                     {"nj_fly_1.png", Pose::Fly},
                                     {"nj_fly_2.png", Pose::Tuck},
                                     {"nj_land.png", Pose::Land}}};
    std::vector<FrameDef> hero;
    for (const P& p : poses) {
        const Pose pose = p.pose;
        hero.push_back({p.name, 60, 76, [pose](cairo_t* cr, double w, double h) { drawNinja(cr, w, h, pose); }});
    }
    hero.push_back({"nj_board.png", 200, 96, drawBoard});
    hero.push_back({"nj_hand.png", 120, 120, drawHand});
    r.atlas("NinjaJumpResource/res", "pigJump1.plist", hero);

    std::vector<FrameDef> world;
    for (int theme = 0; theme < 3; ++theme) {
        char name[32];
        std::snprintf(name, sizeof name, "pillow_%02d.png", theme);
        world.push_back({name, 55, 760, [theme](cairo_t* cr, double w, double h) { drawColumn(cr, w, h, theme); }});
    }
    for (int theme = 1; theme <= 3; ++theme)
        for (int row = 1; row <= 3; ++row) {
            char name[32];
            std::snprintf(name, sizeof name, "water_%02d_%02d.png", theme, row);
            world.push_back(
                {name, 170, 250, [theme, row](cairo_t* cr, double w, double h) { drawWave(cr, w, h, theme, row); }});
        }
    r.atlas("NinjaJumpResource/res", "pigJump2.plist", world);

    std::vector<FrameDef> scenery;
    scenery.push_back({"sun.png", 140, 140, drawSun});
    for (int theme = 0; theme < 3; ++theme) {
        char name[32];
        std::snprintf(name, sizeof name, "mountain_%02d.png", theme);
        scenery.push_back(
            {name, 420, 260, [theme](cairo_t* cr, double w, double h) { drawMountain(cr, w, h, theme); }});
    }
    scenery.push_back({"house.png", 110, 100, drawHouse});
    scenery.push_back({"bush.png", 110, 56, drawBush});
    for (int kind = 1; kind <= 3; ++kind) {
        char name[32];
        std::snprintf(name, sizeof name, "cloud_%d.png", kind);
        scenery.push_back({name, 180, 90, [kind](cairo_t* cr, double w, double h) { drawCloud(cr, w, h, kind); }});
    }
    r.atlas("NinjaJumpResource/my_res", "asset.plist", scenery);
    for (int theme = 0; theme < 3; ++theme) {
        char name[32];
        std::snprintf(name, sizeof name, "nj_sky_%d.png", theme);
        r.picture("NinjaJumpResource/my_res", name, 640, 1136,
                  [theme](cairo_t* cr, double w, double h) { drawSky(cr, w, h, theme); });
    }

    for (int i = 0; i < 3; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "bg_play_%02d.mp3", i);
        r.sound("NinjaJumpResource/sounds", name, [i] { return playLoop(i); });
    }
});

}  // namespace
