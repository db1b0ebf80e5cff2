#pragma once

// What the soak's players did for the pet, read from the stored state before and after each step,
// so that a run shows which kinds of care it reached (and how often) without knowing a button:
// the pet put to bed and woken, the wake-up pill, the bath opened, and each need raised.

#include <cstdint>
#include <map>
#include <string>

#include "tools/soak/Invariants.h"

namespace quillo::soak {

// By kind of care: "toBed" ("kPetIsSleep" turned true), "woken" (turned false), "pill" (rest at 100
// after a pill "kFood21" or 25 coins went without a food bought), "bathOpened" ("isGoTam" turned
// true), and "cleaner", "toilet", "fuller", "happier", "rested": the stored need went up.
using CareCounts = std::map<std::string, std::uint64_t>;

// Adds what changed between two stores of one game. A missing flag reads false, as in the game; a
// need missing on either side counts nothing.
void countCare(const Entries& before, const Entries& after, CareCounts& counts);

}  // namespace quillo::soak
