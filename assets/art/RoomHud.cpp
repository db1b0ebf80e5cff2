// The home rooms' heads-up pieces that the room layouts place: the four room tabs along the bottom
// (a frame with a large window in which the need bar rises over the need icon), the need icons,
// the level badge, the store button with its coin, the daily and event buttons and their star, the
// mini-game button, the bath button, the bedroom's lamp switch, hint and wake-up pill; the pet's
// invisible body ("sp_Pet.png", whose size gives the touch zones); and the slap sound.
//
// The shared pieces go into the living room's atlas "Pet2_Button.plist", which every room has loaded;
// the bath and bedroom buttons into their rooms' atlases. The tab, the icon under it and the bar
// between them are drawn to fit: the bar ("Pet2_Button_Percent.png" at scale 0.8, 102 x 100 points)
// is placed at the tab's anchor, which is the middle of the tab's window and of the icon.

#include <array>
#include <cmath>

#include "Palette.h"
#include "Registry.h"
#include "RoomParts.h"
#include "Synth.h"

namespace {

using namespace qab;
using namespace art;

// --- room tabs -------------------------------------------------------------------------------------

// A tab is a coloured frame round one large window. Behind the window lie the need icon (a cream
// panel with the need's symbol) and, in front of the icon, the need bar, which fills the window
// from the bottom: the level of the fill is what the eye reads. The tab's anchor, where the room
// places the bar and the icon, is the window's centre.
constexpr double kTabW = 124, kTabH = 136;
constexpr double kWindowX = 11, kWindowY = 9, kWindowW = 102, kWindowH = 100, kWindowR = 16;  // y down
constexpr double kCaptionY = 121;

constexpr Rgb kTabColours[4] = {kCoral, kLeaf, hex(0x5BA8D8), hex(0x9A7FD1)};
const char* const kTabCaptions[4] = {"LIVING", "KITCHEN", "BATH", "BED"};

// The frame: coloured all over except the window, which stays clear so that the icon and the bar
// show through.
void tabPath(cairo_t* cr, double w, double h, double dy) {
    roundRect(cr, 3, 3 + dy, w - 6, h - 9, 22);
    roundRect(cr, kWindowX, kWindowY, kWindowW, kWindowH, kWindowR);
}

void drawTab(cairo_t* cr, double w, double h, int room) {
    const Rgb c = kTabColours[room];
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    tabPath(cr, w, h, 3);  // a lip under the tab
    fillStroke(cr, shade(c, -0.35), kOutline, 0);
    tabPath(cr, w, h, 0);
    fillStroke(cr, c, kOutline, kThin);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // A dark rim round the window, so that a full bar and an empty one both end at a clear edge.
    roundRect(cr, kWindowX - 1.5, kWindowY - 1.5, kWindowW + 3, kWindowH + 3, kWindowR + 1.5);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Marks at a quarter, a half and three quarters on both sides of the window, a scale to read
    // the fill against; the half mark is longer.
    for (int q = 1; q <= 3; ++q) {
        const double y = kWindowY + kWindowH * (1.0 - q / 4.0);
        const double len = q == 2 ? 12 : 7;
        line(cr, kWindowX, y, kWindowX + len, y, kOutline, 3);
        line(cr, kWindowX + kWindowW - len, y, kWindowX + kWindowW, y, kOutline, 3);
    }
    centredText(cr, kTabCaptions[room], w / 2, kCaptionY, 13, kWhite);
}

// A need icon: a cream panel behind the whole window of the tab with the need's symbol in the
// middle. Cream takes the red tint of a low need as a plain, strong red.
constexpr int kIconW = 108, kIconH = 106;
void iconPanel(cairo_t* cr, double w, double h) {
    roundRect(cr, 0, 0, w, h, 18);
    fillStroke(cr, kCream, kOutline, 0);
    // The symbols are drawn round (w / 2, 42); the panel's middle is lower.
    cairo_translate(cr, 0, h / 2 - 42);
}

void drawHeartSmile(cairo_t* cr, double w) {  // mood
    const double cx = w / 2, cy = 42;
    cairo_move_to(cr, cx, cy + 26);
    cairo_curve_to(cr, cx - 40, cy, cx - 26, cy - 34, cx, cy - 16);
    cairo_curve_to(cr, cx + 26, cy - 34, cx + 40, cy, cx, cy + 26);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xF07A95), kOutline, kThin);
    circle(cr, cx - 9, cy - 6, 3.5);
    circle(cr, cx + 9, cy - 6, 3.5);
    fillStroke(cr, kOutline, kOutline, 0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy + 2, 9, 0.15 * M_PI, 0.85 * M_PI);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void drawApple(cairo_t* cr, double w) {  // fullness
    const double cx = w / 2, cy = 44;
    cairo_move_to(cr, cx, cy - 18);
    cairo_curve_to(cr, cx - 30, cy - 30, cx - 36, cy + 10, cx - 14, cy + 26);
    cairo_curve_to(cr, cx - 6, cy + 30, cx + 6, cy + 30, cx + 14, cy + 26);
    cairo_curve_to(cr, cx + 36, cy + 10, cx + 30, cy - 30, cx, cy - 18);
    cairo_close_path(cr);
    fillStroke(cr, kRed, kOutline, kThin);
    line(cr, cx, cy - 18, cx + 3, cy - 30, kWoodDark, 4);
    ellipse(cr, cx + 12, cy - 28, 9, 5);
    fillStroke(cr, kLeaf, kOutline, 2);
    ellipse(cr, cx - 12, cy - 6, 5, 8);
    fillStroke(cr, shade(kRed, 0.5), kOutline, 0);
}

void drawToilet(cairo_t* cr, double w) {  // toilet
    const double cx = w / 2, cy = 40;
    roundRect(cr, cx - 22, cy - 28, 26, 30, 5);  // tank
    fillStroke(cr, kWhite, kOutline, kThin);
    cairo_move_to(cr, cx - 24, cy + 2);
    cairo_line_to(cr, cx + 24, cy + 2);
    cairo_curve_to(cr, cx + 24, cy + 20, cx + 10, cy + 24, cx + 6, cy + 26);
    cairo_line_to(cr, cx + 8, cy + 32);
    cairo_line_to(cr, cx - 12, cy + 32);
    cairo_line_to(cr, cx - 10, cy + 26);
    cairo_curve_to(cr, cx - 20, cy + 22, cx - 24, cy + 14, cx - 24, cy + 2);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, kOutline, kThin);
    roundRect(cr, cx - 28, cy - 3, 56, 8, 4);  // seat
    fillStroke(cr, hex(0x8FC9EC), kOutline, kThin);
}

void drawMoon(cairo_t* cr, double w) {  // rest
    const double cx = w / 2 - 4, cy = 42;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 24, 0.32 * M_PI, 1.68 * M_PI);
    cairo_arc_negative(cr, cx + 12, cy - 6, 20, 1.45 * M_PI, 0.62 * M_PI);
    cairo_close_path(cr);
    fillStroke(cr, kSun, kOutline, kThin);
    centredText(cr, "z", cx + 24, cy - 16, 18, kNight);
    centredText(cr, "Z", cx + 30, cy - 30, 14, kNight);
}

// --- buttons -----------------------------------------------------------------------------------------

// A round button face: coloured disc with a lip and a light centre, the symbol drawn on top.
void buttonFace(cairo_t* cr, double w, double h, Rgb colour) {
    const double r = std::min(w, h) / 2 - 4;
    circle(cr, w / 2, h / 2 + 3, r);
    fillStroke(cr, shade(colour, -0.35), kOutline, 0);
    circle(cr, w / 2, h / 2, r);
    fillStroke(cr, colour, kOutline, kThin);
    circle(cr, w / 2, h / 2, r - 8);
    fillStroke(cr, shade(colour, 0.15), kOutline, 0);
}

void drawCoin(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy, r);
    fillStroke(cr, kGold, kOutline, kThin);
    circle(cr, cx, cy, r * 0.7);
    fillStroke(cr, shade(kGold, 0.35), shade(kGold, -0.3), 2);
    centredText(cr, "$", cx, cy, r * 0.95, shade(kGold, -0.45));
}

// The store: a plank with a coin on the left (the coin label sits right of it) and a plus badge.
void drawStore(cairo_t* cr, double w, double h) {
    roundRect(cr, 4, 9, w - 8, h - 12, (h - 12) / 2);
    fillStroke(cr, shade(kWoodDark, -0.3), kOutline, 0);
    roundRect(cr, 4, 5, w - 8, h - 12, (h - 12) / 2);
    fillStroke(cr, kCream, kOutline, kThin);
    drawCoin(cr, h / 2 + 2, h / 2 - 1, h / 2 - 10);
    circle(cr, w - h / 2 + 2, h / 2 - 1, h / 2 - 16);
    fillStroke(cr, kGreen, kOutline, kThin);
    line(cr, w - h / 2 - 8, h / 2 - 1, w - h / 2 + 12, h / 2 - 1, kWhite, 5);
    line(cr, w - h / 2 + 2, h / 2 - 11, w - h / 2 + 2, h / 2 + 9, kWhite, 5);
}

// The level badge: a pink medal with "LV" over the level number (a label of the room). It is
// smaller than the growth ring drawn round it.
void drawLevelBadge(cairo_t* cr, double w, double h) {
    circle(cr, w / 2, h / 2, w / 2 - 3);
    fillStroke(cr, kPigPinkDark, kOutline, kThin);
    circle(cr, w / 2, h / 2, w / 2 - 10);
    fillStroke(cr, kPigPink, kOutline, 0);
    centredText(cr, "LV", w / 2, 22, 15, kWhite);
}

void drawDaily(cairo_t* cr, double w, double h) {
    buttonFace(cr, w, h, kMustard);
    roundRect(cr, w * 0.3, h * 0.24, w * 0.4, h * 0.52, 5);
    fillStroke(cr, kWhite, kOutline, kThin);
    roundRect(cr, w * 0.4, h * 0.2, w * 0.2, h * 0.09, 3);
    fillStroke(cr, kWoodDark, kOutline, 2);
    for (int i = 0; i < 3; ++i) {
        const double y = h * (0.38 + 0.12 * i);
        line(cr, w * 0.35, y, w * 0.4, y + 4, kGreen, 3);
        line(cr, w * 0.4, y + 4, w * 0.45, y - 4, kGreen, 3);
        line(cr, w * 0.5, y, w * 0.64, y, kGrey, 3);
    }
}

void drawGift(cairo_t* cr, double w, double h) {
    buttonFace(cr, w, h, kCoral);
    roundRect(cr, w * 0.27, h * 0.42, w * 0.46, h * 0.34, 4);
    fillStroke(cr, hex(0x7FC8F8), kOutline, kThin);
    roundRect(cr, w * 0.23, h * 0.32, w * 0.54, h * 0.12, 4);
    fillStroke(cr, hex(0x9DD6FA), kOutline, kThin);
    cairo_rectangle(cr, w * 0.46, h * 0.32, w * 0.08, h * 0.44);
    fillStroke(cr, kGold, kOutline, 2);
    ellipse(cr, w * 0.41, h * 0.27, w * 0.08, h * 0.05);
    ellipse(cr, w * 0.59, h * 0.27, w * 0.08, h * 0.05);
    fillStroke(cr, kGold, kOutline, 2);
}

void drawStarBadge(cairo_t* cr, double w, double h) {
    drawStar(cr, w / 2, h / 2, w / 2 - 2, kOutline);
    drawStar(cr, w / 2, h / 2, w / 2 - 5, kGold);
    drawStar(cr, w / 2, h / 2 - 1, w / 4, shade(kGold, 0.5));
}

void drawGame(cairo_t* cr, double w, double h) {
    buttonFace(cr, w, h, hex(0x7E8CE0));
    roundRect(cr, w * 0.2, h * 0.36, w * 0.6, h * 0.3, h * 0.15);
    fillStroke(cr, kWhite, kOutline, kThin);
    line(cr, w * 0.3, h * 0.51, w * 0.42, h * 0.51, kOutline, 4);
    line(cr, w * 0.36, h * 0.45, w * 0.36, h * 0.57, kOutline, 4);
    circle(cr, w * 0.62, h * 0.47, 4.5);
    fillStroke(cr, kRed, kOutline, 1.5);
    circle(cr, w * 0.7, h * 0.55, 4.5);
    fillStroke(cr, kGreen, kOutline, 1.5);
}

void drawBath(cairo_t* cr, double w, double h) {
    buttonFace(cr, w, h, hex(0x5BA8D8));
    for (const auto& b : {std::array<double, 3>{0.38, 0.36, 0.07}, {0.52, 0.3, 0.09}, {0.64, 0.38, 0.06}}) {
        circle(cr, w * b[0], h * b[1], w * b[2]);
        fillStroke(cr, kWhite, hex(0x7DB8DB), 2);
    }
    cairo_move_to(cr, w * 0.22, h * 0.5);
    cairo_line_to(cr, w * 0.78, h * 0.5);
    cairo_curve_to(cr, w * 0.78, h * 0.68, w * 0.66, h * 0.72, w * 0.5, h * 0.72);
    cairo_curve_to(cr, w * 0.34, h * 0.72, w * 0.22, h * 0.68, w * 0.22, h * 0.5);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, kOutline, kThin);
    line(cr, w * 0.32, h * 0.72, w * 0.3, h * 0.78, kOutline, 3);
    line(cr, w * 0.68, h * 0.72, w * 0.7, h * 0.78, kOutline, 3);
}

// The lamp switch: a bulb, lit (the lamp is on, the pet is awake) or dark (the pet sleeps).
void drawLamp(cairo_t* cr, double w, double h, bool lit) {
    buttonFace(cr, w, h, lit ? kMustard : kNight);
    if (lit)
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            line(cr, w / 2 + std::cos(a) * w * 0.27, h * 0.44 + std::sin(a) * w * 0.27, w / 2 + std::cos(a) * w * 0.34,
                 h * 0.44 + std::sin(a) * w * 0.34, kWhite, 3);
        }
    circle(cr, w / 2, h * 0.44, w * 0.18);
    fillStroke(cr, lit ? hex(0xFFF3B0) : kGrey, kOutline, kThin);
    roundRect(cr, w * 0.42, h * 0.58, w * 0.16, h * 0.14, 3);
    fillStroke(cr, kGrey, kOutline, 2);
}

// The sleepy hint over the lamp: a speech bubble with "Zzz".
void drawSleepHint(cairo_t* cr, double w, double h) {
    roundRect(cr, 4, 4, w - 8, h - 22, 16);
    fillStroke(cr, kWhite, kOutline, kThin);
    cairo_move_to(cr, w * 0.3, h - 20);
    cairo_line_to(cr, w * 0.22, h - 4);
    cairo_line_to(cr, w * 0.45, h - 20);
    fillStroke(cr, kWhite, kOutline, kThin);
    centredText(cr, "Zzz", w / 2, (h - 18) / 2 + 2, 24, kNight);
}

void drawPill(cairo_t* cr, double w, double h) {
    buttonFace(cr, w, h, kTeal);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, -M_PI / 4);
    roundRect(cr, -w * 0.28, -h * 0.11, w * 0.56, h * 0.22, h * 0.11);
    fillStroke(cr, kWhite, kOutline, kThin);
    cairo_rectangle(cr, 0, -h * 0.11, w * 0.28 - h * 0.11, h * 0.22);
    cairo_new_sub_path(cr);
    cairo_arc(cr, w * 0.28 - h * 0.11, 0, h * 0.11, -M_PI / 2, M_PI / 2);
    fillStroke(cr, kRed, kOutline, 0);
    roundRect(cr, -w * 0.28, -h * 0.11, w * 0.56, h * 0.22, h * 0.11);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, kThin);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The pet's body, never seen (the room shows it at opacity 0): its size makes the touch zones. The
// pig of the room animations stands 300 points wide and 500 tall around the sprite's centre.
void drawPetBody(cairo_t* cr, double w, double h) {
    ellipse(cr, w / 2, h * 0.64, w * 0.48, h * 0.34);
    ellipse(cr, w / 2, h * 0.28, w * 0.44, h * 0.25);
    fillStroke(cr, kPigPink, kOutline, 0, 0.5);
}

// --- the slap ---------------------------------------------------------------------------------------

synth::Samples slap() {
    using namespace synth;
    Samples hit = decay(lowPass(noise(0.12, 4242), 0.35), 0.025);
    Samples thump = decay(sweep(220, 90, 0.12), 0.04);
    return gain(envelope(mix(gain(hit, 0.8), gain(thump, 0.6)), 0.002, 0.03), 0.9);
}

const Registrar hud([](Registry& r) {
    r.atlas("Plist_Image", "Pet2_Button.plist",
            {
                {"Pet2_Button_Room1.png", static_cast<int>(kTabW), static_cast<int>(kTabH),
                 [](cairo_t* cr, double w, double h) { drawTab(cr, w, h, 0); }},
                {"Pet2_Button_Room2.png", static_cast<int>(kTabW), static_cast<int>(kTabH),
                 [](cairo_t* cr, double w, double h) { drawTab(cr, w, h, 1); }},
                {"Pet2_Button_Room3.png", static_cast<int>(kTabW), static_cast<int>(kTabH),
                 [](cairo_t* cr, double w, double h) { drawTab(cr, w, h, 2); }},
                {"Pet2_Button_Room4.png", static_cast<int>(kTabW), static_cast<int>(kTabH),
                 [](cairo_t* cr, double w, double h) { drawTab(cr, w, h, 3); }},
                {"Pet2_Button_IconR1.png", kIconW, kIconH,
                 [](cairo_t* cr, double w, double h) {
                     iconPanel(cr, w, h);
                     drawHeartSmile(cr, w);
                 }},
                {"Pet2_Button_IconR2.png", kIconW, kIconH,
                 [](cairo_t* cr, double w, double h) {
                     iconPanel(cr, w, h);
                     drawApple(cr, w);
                 }},
                {"Pet2_Button_IconR3.png", kIconW, kIconH,
                 [](cairo_t* cr, double w, double h) {
                     iconPanel(cr, w, h);
                     drawToilet(cr, w);
                 }},
                {"Pet2_Button_IconR4.png", kIconW, kIconH,
                 [](cairo_t* cr, double w, double h) {
                     iconPanel(cr, w, h);
                     drawMoon(cr, w);
                 }},
                {"Pet2_Button_Store.png", 240, 76, drawStore},
                {"Pet2_Button_LevelBG.png", 96, 96, drawLevelBadge},
                {"Pet2_Button_Daily.png", 84, 84, drawDaily},
                {"Pet2_Button_Event.png", 92, 92, drawGift},
                {"Pet2_Button_Star.png", 40, 40, drawStarBadge},
                {"Pet2_Button_Game.png", 96, 96, drawGame},
            });
    r.atlas("Plist_Image", "Pet2_R3_1.plist", {{"Pet2_R3_BtTam.png", 96, 96, drawBath}});
    r.atlas("Plist_Image", "Pet2_R4.plist",
            {
                {"Pet2_R4_BtLampOn.png", 96, 96, [](cairo_t* cr, double w, double h) { drawLamp(cr, w, h, true); }},
                {"Pet2_R4_BtLampOff.png", 96, 96, [](cairo_t* cr, double w, double h) { drawLamp(cr, w, h, false); }},
                {"Pet2_R4_Zzz.png", 100, 70, drawSleepHint},
                {"Pet2_R4_BtPill.png", 96, 96, drawPill},
            });
    r.picture("Plist_Image", "sp_Pet.png", 300, 500, drawPetBody);
    r.sound("sounds/sound_Effect", "eff_touch_tat.mp3", slap);
});

}  // namespace
