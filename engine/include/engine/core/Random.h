#pragma once

// The shared random generator. Everything random in the game draws from here, so a scripted run
// with a seed replays frame for frame.

#include <cstdint>
#include <random>

namespace qe {

class Random {
public:
    static Random& shared();

    void seed(std::uint64_t seed) { engine_.seed(seed); }

    // Uniform integer in [lo, hi], both ends included. lo > hi gives lo.
    int nextInt(int lo, int hi);
    // Uniform in [0, 1).
    double nextDouble();
    // Uniform in [-1, 1), the engine's usual "random minus one to one".
    float nextMinus1To1() { return static_cast<float>(nextDouble() * 2.0 - 1.0); }
    std::uint32_t nextUint32() { return static_cast<std::uint32_t>(engine_() >> 32); }
    std::uint8_t nextByte() { return static_cast<std::uint8_t>(engine_() & 0xff); }

    static constexpr std::uint64_t kDefaultSeed = 20261223;

private:
    std::mt19937_64 engine_{kDefaultSeed};
};

}  // namespace qe
