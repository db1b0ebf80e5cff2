#pragma once

// The pieces the pet's animations are made of. The pig of Pig.h is cut into parts (ears, head,
// eyes, mouths, body, arms, feet, tail) that the animation files move one by one, plus the
// garments the wardrobe sells (five dresses, five pairs of shoes, five pairs of glasses), the dirt,
// and the small props of the moods (tears, Zs, notes, flies ...).
//
// Every piece is a picture file in the "Animation" search directory, drawn at the size it is shown
// (one pixel a design point) around a pivot: the point the animation places, rotates and scales
// it about (an ear turns about its root, an arm about its shoulder, the body about its bottom).

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "Draw.h"

namespace petart {

inline constexpr char kDir[] = "Animation";

// Garments per category; index 0 is "nothing worn".
inline constexpr int kGarments = 5;

struct PartPicture {
    std::string name;  // the file name, e.g. "pet_head.png"
    int width = 0;
    int height = 0;
    double pivotX = 0;  // the pivot in the picture, pixels from its top-left corner, y down
    double pivotY = 0;
    // Draws the piece with the pivot at (0, 0), y down.
    std::function<void(cairo_t*)> draw;
};

// Every piece, in a fixed order.
const std::vector<PartPicture>& partPictures();
// The piece called `name` (the first one when there is none: a programming error the builder's
// own check reports).
const PartPicture& partPicture(const std::string& name);

// Names of the garment pictures.
std::string dressName(int n);    // on the body
std::string shoeName(int n);     // on each foot
std::string glassesName(int n);  // on the head

// The pig's geometry, in pixels around the pivots above (y down). The body's pivot is the middle
// of its bottom edge, the head's its centre.
inline constexpr double kBodyRx = 144;
inline constexpr double kBodyRy = 116;
inline constexpr double kHeadRx = 132;
inline constexpr double kHeadRy = 112;
// The head's centre sits this far above the top of the body.
inline constexpr double kNeck = 40;
// Shoulders and tail root, from the body's pivot (before the body's own scale).
inline constexpr double kShoulderX = 122;
inline constexpr double kShoulderY = -170;
inline constexpr double kTailX = 130;
inline constexpr double kTailY = -80;
// Feet centres from the pig's centre; the body's bottom from the pig's centre.
inline constexpr double kFootX = 76;
inline constexpr double kFootY = 198;
inline constexpr double kBodyBottom = 192;
// Eyes, cheeks, mouth and glasses from the head's centre.
inline constexpr double kEyeX = 48;
inline constexpr double kEyeY = -36;
inline constexpr double kBrowY = -70;
inline constexpr double kCheekX = 84;
inline constexpr double kCheekY = 28;
inline constexpr double kSnoutY = 28;
inline constexpr double kMouthY = 84;
// Ear roots from the head's centre.
inline constexpr double kEarX = 88;
inline constexpr double kEarY = -50;

}  // namespace petart
