#pragma once

// A 64-bit FNV-1a hash of a game's state for golden replays: each value is mixed in by its bytes,
// in the order given, so two runs hash alike only when they end in the same state.
//
//     minigames::StateHash hash;
//     hash.mix(score_);
//     for (...) hash.mix(p.x);
//     return hash.value();

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace minigames {

class StateHash {
public:
    template <typename T>
    void mix(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof value; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace minigames
