#pragma once

// The game's colours, shared by every picture so that rooms, buttons and the pig look like one
// game. Outlines are one dark brown everywhere; each room has a wall, a trim and a floor colour.

#include "Draw.h"

namespace art {

using qab::hex;
using qab::Rgb;

inline constexpr Rgb kOutline = hex(0x4A2F27);
inline constexpr Rgb kWhite = hex(0xFFFFFF);
inline constexpr Rgb kCream = hex(0xFFF4E0);
inline constexpr Rgb kShadow = hex(0x3A2A30);

inline constexpr Rgb kPigPink = hex(0xF7A8B8);
inline constexpr Rgb kPigPinkDark = hex(0xE07A93);
inline constexpr Rgb kPigSnout = hex(0xF48CA4);

inline constexpr Rgb kWood = hex(0xC98B55);
inline constexpr Rgb kWoodDark = hex(0xA86D3E);
inline constexpr Rgb kSky = hex(0x9ED8F5);
inline constexpr Rgb kNight = hex(0x2E3A6E);
inline constexpr Rgb kSun = hex(0xFFE07A);
inline constexpr Rgb kLeaf = hex(0x6DBE6A);
inline constexpr Rgb kCoral = hex(0xE8746A);
inline constexpr Rgb kTeal = hex(0x4FA3A5);
inline constexpr Rgb kMustard = hex(0xF2C46D);
inline constexpr Rgb kGold = hex(0xF6B93B);
inline constexpr Rgb kRed = hex(0xE4473C);
inline constexpr Rgb kGreen = hex(0x5DBB63);
inline constexpr Rgb kGrey = hex(0x9AA3AD);

// Per room: living room, kitchen, bathroom, bedroom.
inline constexpr Rgb kLivingWall = hex(0xF9D9A8);
inline constexpr Rgb kLivingStripe = hex(0xF3C98E);
inline constexpr Rgb kKitchenWall = hex(0xCDEFD9);
inline constexpr Rgb kBathWall = hex(0xCFE8F7);
inline constexpr Rgb kBathTile = hex(0xB4D8EE);
inline constexpr Rgb kBedWall = hex(0xD7CCF2);
inline constexpr Rgb kBedBlanket = hex(0xF48FB1);

// Room backgrounds are wider than the 640-point design width so that wider screens (the width
// follows the aspect ratio) still show wall to the edges; the floor starts at kFloorY.
inline constexpr int kRoomWidth = 760;
inline constexpr int kRoomHeight = 1136;
inline constexpr double kFloorY = 780;

inline constexpr double kLine = 4;  // outline width of furniture
inline constexpr double kThin = 3;  // outline width of small pictures

}  // namespace art
