#pragma once

// What the benchmarks share: the environment of BenchEnvironment.h and the floor of a crash-safe
// file replacement measured as a benchmark.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/BenchEnvironment.h"

namespace benchworld {

// The floor of a flush: benchmark iterations of crashSafeReplace alone, of a file of `size` bytes
// in `dir` (one byte changed each time), the size reported as the counter "file_bytes".
inline void replaceFileOfSize(benchmark::State& state, const std::filesystem::path& dir, std::size_t size) {
    if (size == 0) {
        state.SkipWithError("no file size to replace");
        return;
    }
    const std::string temp = (dir / "floor.tmp").string();
    const std::string target = (dir / "floor").string();
    std::string buffer(size, 'x');
    std::uint64_t n = 0;
    for (auto _ : state) {
        buffer[n++ % size] ^= 1;
        if (!crashSafeReplace(temp, target, dir, buffer)) state.SkipWithError("replacement failed");
    }
    state.counters["file_bytes"] = static_cast<double>(size);
}

}  // namespace benchworld
