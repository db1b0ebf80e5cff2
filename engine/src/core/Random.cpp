#include "engine/core/Random.h"

namespace qe {

Random& Random::shared() {
    static Random* random = new Random;
    return *random;
}

int Random::nextInt(int lo, int hi) {
    if (lo >= hi) return lo;
    // Plain modulo over 64 bits: the bias is below 2^-32 for any int range, and unlike the
    // standard distributions the sequence does not depend on the library's implementation.
    auto range = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    return static_cast<int>(lo + static_cast<std::int64_t>(engine_() % range));
}

double Random::nextDouble() {
    // 53 random bits give every double in [0, 1) on the usual grid; no distribution object, so
    // the stream is the same on every standard library.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace qe
