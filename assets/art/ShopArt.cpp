// Pictures of the store ("StoreVC.csb"), the food shop ("FoodVC.csb") and the wardrobe
// ("ClothesVC.csb"). The store's own backdrop, tabs and coin box are single pictures; the food
// shop's frames are the atlas "Store_FoodVC.plist" and the wardrobe's "Store_ClothesVC.plist",
// which the openers load before the store. The foods come from Foods.h; the preview pig and its
// garments are the pet's own pieces (PetArt.h), so the wardrobe shows what the rooms show.

#include <cstdio>
#include <string>
#include <vector>

#include "DialogsArt.h"
#include "Foods.h"
#include "Palette.h"
#include "Registry.h"

namespace {

using namespace qab;
using namespace art;

constexpr Rgb kShopWall = hex(0xFFE3C2);
constexpr Rgb kShopStripe = hex(0xFFD3A8);
constexpr Rgb kAwningA = hex(0xE4473C);
constexpr Rgb kAwningB = hex(0xFFFFFF);
constexpr Rgb kPriceRed = hex(0xED145B);

// A striped shop wall, a red-and-white awning along the top, and a tiled floor.
void drawStoreBackground(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillStroke(cr, kShopWall, kOutline, 0);
    for (double x = 0; x < w; x += 64) {
        cairo_rectangle(cr, x, 0, 32, h);
        fillStroke(cr, kShopStripe, kOutline, 0);
    }
    // Floor.
    cairo_rectangle(cr, 0, h - 150, w, 150);
    fillStroke(cr, hex(0xD9B38C), kOutline, 0);
    for (double x = 0; x < w; x += 80) line(cr, x, h - 150, x - 40, h, hex(0xC49A72), 3);
    line(cr, 0, h - 150, w, h - 150, kOutline, 4);
    // Awning with scalloped edge.
    const int stripes = 10;
    const double sw = w / stripes;
    for (int i = 0; i < stripes; ++i) {
        cairo_move_to(cr, i * sw, 0);
        cairo_line_to(cr, (i + 1) * sw, 0);
        cairo_line_to(cr, (i + 1) * sw, 190);
        cairo_arc(cr, i * sw + sw / 2, 190, sw / 2, 0, M_PI);
        cairo_close_path(cr);
        fillStroke(cr, i % 2 == 0 ? kAwningA : kAwningB, kOutline, 3);
    }
}

void drawCoin(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy + 2, r);
    fillStroke(cr, shade(kGold, -0.3), kOutline, 0);
    circle(cr, cx, cy, r);
    fillStroke(cr, kGold, kOutline, kThin);
    circle(cr, cx, cy, r * 0.68);
    fillStroke(cr, kSun, shade(kGold, -0.25), 2);
    centredText(cr, "$", cx, cy, r * 1.0, shade(kGold, -0.45));
}

// The coin box of the store's top bar: a dark pill with a coin at its left; the number is a text.
void drawCoinBox(cairo_t* cr, double w, double h) {
    roundRect(cr, 30, 8, w - 34, h - 16, (h - 16) / 2);
    fillStroke(cr, shade(kOutline, 0.15), kOutline, kThin, 0.85);
    drawCoin(cr, h / 2, h / 2, h / 2 - 4);
}

// A tab: a rounded card with an icon and its caption.
void drawTab(cairo_t* cr, double w, double h, Rgb colour, const char* caption, int food) {
    drawPillButton(cr, w, h, colour);
    if (food > 0) {
        cairo_save(cr);
        cairo_translate(cr, 14, 6);
        drawFood(cr, food, h - 24, h - 24);
        cairo_restore(cr);
    } else {
        // A little dress on its hanger.
        cairo_save(cr);
        cairo_translate(cr, 20 + (h - 24) / 2, h / 2 - 4);
        const double s = (h - 24) / 100.0;
        cairo_scale(cr, s, s);
        line(cr, -18, -30, 18, -30, kOutline, 5);
        line(cr, 0, -30, 0, -42, kOutline, 5);
        cairo_move_to(cr, -16, -26);
        cairo_line_to(cr, 16, -26);
        cairo_line_to(cr, 36, 40);
        cairo_line_to(cr, -36, 40);
        cairo_close_path(cr);
        fillStroke(cr, kPigPink, kOutline, 4);
        cairo_restore(cr);
    }
    centredText(cr, caption, w / 2 + h * 0.3, h / 2 - 3, h * 0.26, kWhite);
}

// The food page's backdrop: two wooden shelves, one under each row of foods, and a sign board.
void drawFoodShelves(cairo_t* cr, double w, double h) {
    // The rows stand at 0.584 H and 0.318 H of the 1136-point screen; the picture's top is at
    // 520 + h / 2 = 920 points up, so a point y up is h - (y - (520 - h / 2)) down.
    const double base = 520 - h / 2;
    auto down = [&](double y) { return h - (y - base); };
    roundRect(cr, 10, down(900), w - 20, down(330) - down(900), 30);
    fillStroke(cr, kCream, kPanelRim, 6, 0.9);
    for (double y : {663.0, 361.0}) {
        roundRect(cr, 16, down(y) - 4, w - 32, 22, 6);
        fillStroke(cr, kWood, kOutline, kThin);
        cairo_rectangle(cr, 16, down(y) + 14, w - 32, 8);
        fillStroke(cr, kWoodDark, kOutline, 0);
    }
    // The sign board behind the title.
    roundRect(cr, w / 2 - 170, 2, 340, 64, 20);
    fillStroke(cr, kTeal, kOutline, kThin);
}

// The shopping cart: a wire basket on wheels, open at the top so the foods pile into it.
void drawCart(cairo_t* cr, double w, double h) {
    const double top = h * 0.32, bottom = h * 0.78;
    line(cr, 8, top - 30, 44, top, kGrey, 8);  // handle
    cairo_move_to(cr, 30, top);
    cairo_line_to(cr, w - 10, top);
    cairo_line_to(cr, w - 40, bottom);
    cairo_line_to(cr, 60, bottom);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xDDE6EE), kOutline, kLine, 0.9);
    for (int i = 1; i < 6; ++i) {
        const double x0 = 30 + (w - 40) * i / 6.0, x1 = 60 + (w - 100) * i / 6.0;
        line(cr, x0, top, x1, bottom, kGrey, 3);
    }
    for (double t : {0.33, 0.66})
        line(cr, 30 + 30 * t, top + (bottom - top) * t, w - 10 - 30 * t, top + (bottom - top) * t, kGrey, 3);
    roundRect(cr, 24, top - 8, w - 28, 14, 7);
    fillStroke(cr, kRed, kOutline, kThin);
    for (double x : {80.0, w - 60}) {
        circle(cr, x, h - 20, 16);
        fillStroke(cr, kOutline, kOutline, 0);
        circle(cr, x, h - 20, 6);
        fillStroke(cr, kGrey, kOutline, 0);
    }
}

// The price tag under a food: a white label with a coin at its right; the price is a text on its
// left half.
void drawPriceTag(cairo_t* cr, double w, double h) {
    roundRect(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
    fillStroke(cr, kWhite, kPriceRed, 3);
    drawCoin(cr, w - h / 2 - 2, h / 2, h / 2 - 8);
}

// The lock of what the pet's level does not allow yet: a padlock, and at its right a round
// badge where the level waits as a text.
void drawLock(cairo_t* cr, double w, double h) {
    const double bx = w * 0.36, by = h * 0.56;
    cairo_arc(cr, bx, by - 6, w * 0.16, M_PI, 2 * M_PI);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    cairo_arc(cr, bx, by - 6, w * 0.16, M_PI, 2 * M_PI);
    setColor(cr, kGrey);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    roundRect(cr, bx - w * 0.26, by - 8, w * 0.52, h * 0.42, 10);
    fillStroke(cr, kGold, kOutline, kThin);
    circle(cr, bx, by + h * 0.12, 6);
    fillStroke(cr, kOutline, kOutline, 0);
    const double br = w * 0.14;
    circle(cr, w * 0.85, h * 0.6, br);
    fillStroke(cr, kWhite, kOutline, kThin);
    centredText(cr, "LV", w * 0.85, h * 0.6 - br - h * 0.1, h * 0.16, kOutline);
}

// --- wardrobe ---------------------------------------------------------------------------------

// A stage with curtains and a round rug under the pig.
void drawWardrobeBackground(cairo_t* cr, double w, double h) {
    roundRect(cr, 8, 8, w - 16, h - 16, 30);
    fillStroke(cr, hex(0xF3E0F7), kPanelRim, 6, 0.95);
    for (double side : {0.0, 1.0}) {
        cairo_save(cr);
        if (side > 0) {
            cairo_translate(cr, w, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_move_to(cr, 14, 14);
        cairo_line_to(cr, 170, 14);
        cairo_curve_to(cr, 120, 200, 150, 420, 60, h * 0.62);
        cairo_line_to(cr, 14, h * 0.62);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xB8506B), kOutline, kThin);
        for (double x : {50.0, 90.0, 130.0}) line(cr, x, 20, x * 0.6, h * 0.58, shade(hex(0xB8506B), -0.2), 3);
        cairo_restore(cr);
    }
    ellipse(cr, w / 2, h - 250, 230, 48);
    fillStroke(cr, kPigPink, kOutline, kThin, 0.6);
}

void drawCategoryButton(cairo_t* cr, double w, double h, int category, bool open) {
    drawRoundButton(cr, w, h, open ? kGold : kTeal);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    const double s = w / 120.0;
    cairo_scale(cr, s, s);
    if (category == 1) {  // a dress
        cairo_move_to(cr, -12, -30);
        cairo_line_to(cr, 12, -30);
        cairo_line_to(cr, 30, 30);
        cairo_line_to(cr, -30, 30);
        cairo_close_path(cr);
        fillStroke(cr, kPigPink, kOutline, 4);
        line(cr, -12, -30, -18, -40, kOutline, 4);
        line(cr, 12, -30, 18, -40, kOutline, 4);
    } else if (category == 2) {  // a shoe
        cairo_move_to(cr, -30, -20);
        cairo_line_to(cr, -6, -20);
        cairo_line_to(cr, -4, 2);
        cairo_curve_to(cr, 20, 4, 34, 10, 34, 22);
        cairo_line_to(cr, -30, 22);
        cairo_close_path(cr);
        fillStroke(cr, kCoral, kOutline, 4);
    } else {  // glasses
        for (double x : {-18.0, 18.0}) {
            circle(cr, x, 0, 14);
            fillStroke(cr, kSky, kOutline, 4);
        }
        line(cr, -4, -2, 4, -2, kOutline, 4);
    }
    cairo_restore(cr);
}

void drawTray(cairo_t* cr, double w, double h) {
    roundRect(cr, 4, 10, w - 8, h - 14, 40);
    fillStroke(cr, kWoodDark, kOutline, kThin);
    roundRect(cr, 4, 4, w - 8, h - 18, 40);
    fillStroke(cr, kWood, kOutline, kThin);
    roundRect(cr, 24, 20, w - 48, h - 52, 28);
    fillStroke(cr, kCream, kOutline, 0, 0.9);
}

void drawRoundArrow(cairo_t* cr, double w, double h, bool right) {
    drawRoundButton(cr, w, h, kTeal);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    if (!right) cairo_scale(cr, -1, 1);
    cairo_move_to(cr, -w * 0.12, -h * 0.22);
    cairo_line_to(cr, w * 0.16, 0);
    cairo_line_to(cr, -w * 0.12, h * 0.22);
    cairo_close_path(cr);
    cairo_restore(cr);
    fillStroke(cr, kWhite, kOutline, kThin);
}

void drawCaptionButton(cairo_t* cr, double w, double h, Rgb colour, const char* caption) {
    drawPillButton(cr, w, h, colour);
    centredText(cr, caption, w / 2, h / 2 - 3, h * 0.36, kWhite);
}

// The growth badge of a garment not bought yet: a green rosette; the bonus is a text on it.
void drawBonusBadge(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2 + 6);
    const int points = 12;
    const double R = w / 2 - 6, r = R * 0.84;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = i * M_PI / points;
        const double rr = i % 2 == 0 ? R : r;
        if (i == 0)
            cairo_move_to(cr, rr * std::cos(a), rr * std::sin(a));
        else
            cairo_line_to(cr, rr * std::cos(a), rr * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_restore(cr);
    fillStroke(cr, kGreen, kOutline, kThin);
    circle(cr, w / 2, h / 2 + 6, w * 0.32);
    fillStroke(cr, shade(kGreen, -0.2), kOutline, 0);
    roundRect(cr, w * 0.1, 0, w * 0.8, 26, 13);
    fillStroke(cr, kWhite, kOutline, 2);
    centredText(cr, "GROW +", w / 2, 13, 15, shade(kGreen, -0.45));
}

std::string foodFrame(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "Store_FoodVC_F%d.png", n);
    return name;
}

const Registrar shop([](Registry& r) {
    // The store itself.
    r.picture("Plist_Image", "Store_BG.jpg", 640, 1136, drawStoreBackground);
    r.picture("Plist_Image", "Store_CoinBg.png", 220, 76, drawCoinBox);
    r.picture("Plist_Image", "Store_Close.png", 84, 84, drawCloseButton);
    r.picture("Plist_Image", "Store_TabFood.png", 190, 84,
              [](cairo_t* cr, double w, double h) { drawTab(cr, w, h, kCoral, "FOOD", 1); });
    r.picture("Plist_Image", "Store_TabQuanao.png", 190, 84,
              [](cairo_t* cr, double w, double h) { drawTab(cr, w, h, kTeal, "CLOTHES", 0); });

    // The food shop.
    r.picture("Plist_Image", "Store_FoodVC_Bg.png", 640, 800, drawFoodShelves);
    std::vector<FrameDef> food;
    for (int n = 1; n <= kFoodCount; ++n)
        food.push_back({foodFrame(n), 150, 150, [n](cairo_t* cr, double w, double h) { drawFood(cr, n, w, h); }});
    food.push_back({"Store_FoodVC_GiaBg.png", 150, 44, drawPriceTag});
    food.push_back({"Store_FoodVC_Xe.png", 300, 210, drawCart});
    r.atlas("Plist_Image", "Store_FoodVC.plist", std::move(food));

    // The wardrobe.
    r.picture("Plist_Image", "Store_ClothesVC_Bg.png", 620, 820, drawWardrobeBackground);
    std::vector<FrameDef> clothes;
    const char* stems[] = {"Ao", "Giay", "Kinh"};
    for (int c = 1; c <= 3; ++c)
        for (int look = 1; look <= 2; ++look)
            clothes.push_back(
                {std::string("ClothesVC_Bt") + stems[c - 1] + std::to_string(look) + ".png", 110, 110,
                 [c, look](cairo_t* cr, double w, double h) { drawCategoryButton(cr, w, h, c, look == 2); }});
    clothes.push_back({"ClothesVC_Lock.png", 130, 96, drawLock});
    clothes.push_back({"ClothesVC_Khay.png", 600, 250, drawTray});
    clothes.push_back({"ClothesVC_Coin.png", 40, 40,
                       [](cairo_t* cr, double w, double h) { drawCoin(cr, w / 2, h / 2 - 1, w / 2 - 3); }});
    clothes.push_back(
        {"ClothesVC_BtBack.png", 90, 90, [](cairo_t* cr, double w, double h) { drawRoundArrow(cr, w, h, false); }});
    clothes.push_back(
        {"ClothesVC_BtNext.png", 90, 90, [](cairo_t* cr, double w, double h) { drawRoundArrow(cr, w, h, true); }});
    clothes.push_back({"ClothesVC_BtBuy.png", 200, 80,
                       [](cairo_t* cr, double w, double h) { drawCaptionButton(cr, w, h, kGreen, "BUY"); }});
    clothes.push_back({"ClothesVC_BtOn.png", 200, 80,
                       [](cairo_t* cr, double w, double h) { drawCaptionButton(cr, w, h, kTeal, "WEAR"); }});
    clothes.push_back({"ClothesVC_BtOff.png", 200, 80,
                       [](cairo_t* cr, double w, double h) { drawCaptionButton(cr, w, h, kCoral, "TAKE OFF"); }});
    clothes.push_back({"ClothesVC_Bonus.png", 120, 120, drawBonusBadge});
    clothes.push_back({"ClothesVC_Shadow.png", 300, 50, [](cairo_t* cr, double w, double h) {
                           ellipse(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 2);
                           fillStroke(cr, kShadow, kOutline, 0, 0.25);
                       }});
    r.atlas("Plist_Image", "Store_ClothesVC.plist", std::move(clothes));
});

}  // namespace
