#pragma once

// Small helpers shared by the action implementations.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qe::action_detail {

// a at t = 0 and b at t = 1 exactly (a + (b - a) * t can miss b by a rounding step).
inline float lerp(float a, float b, float t) { return a * (1.0f - t) + b * t; }

// Rounded and held to 0..255: an ease may overshoot the end value.
inline std::uint8_t toByte(float value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace qe::action_detail
