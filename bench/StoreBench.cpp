// The cost of one keyed write as the game does it (set a value, flush the whole store), next to the
// floor: the same crash-safe file replacement (temporary file, write, fsync, rename, fsync of the
// directory) of a buffer of the same size, done directly with no store around it. Beside them, a
// compound change of three writes in one transaction and the same writes flushed one by one.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/BenchWorld.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 45;
constexpr std::size_t kValueSize = 60;

struct ScratchDir : benchworld::ScratchDir {
    ScratchDir() : benchworld::ScratchDir("quillo-bench") {}
};

std::string keyName(int i) { return "kStoredKey" + std::to_string(i); }

// A stored value looks like the game's: Base64 text of about sixty characters.
std::string valueText(std::uint64_t n) {
    std::string v = "QmFzZTY0LWxpa2UtdmFsdWUtb2Ytc2l4dHktY2hhcmFjdGVycw" + std::to_string(n);
    v.resize(kValueSize, '=');
    return v;
}

void fillStore(qe::SettingsStore& store) {
    for (int i = 0; i < kKeys; ++i) store.setString(keyName(i), valueText(static_cast<std::uint64_t>(i)));
}

// A store of kKeys values in a scratch directory, written to its file once.
struct FilledStore {
    explicit FilledStore(benchmark::State& state) {
        fillStore(store);
        if (!store.flush()) state.SkipWithError("flush failed");
    }
    ScratchDir dir;
    qe::SettingsStore store{dir.path};
};

void BM_SetStringAndFlush(benchmark::State& state) {
    FilledStore filled(state);
    qe::SettingsStore& store = filled.store;
    std::uint64_t n = 1000;
    for (auto _ : state) {
        store.setString(keyName(static_cast<int>(n % kKeys)), valueText(n));
        ++n;
        if (!store.flush()) state.SkipWithError("flush failed");
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(store.filePath()));
}
BENCHMARK(BM_SetStringAndFlush)->Unit(benchmark::kMicrosecond);

// The floor: nothing but the system calls that make a replacement crash-safe.
void BM_CrashSafeReplaceFloor(benchmark::State& state) {
    // A buffer of exactly the store's file size.
    std::size_t size = 0;
    {
        ScratchDir probe;
        qe::SettingsStore store(probe.path);
        fillStore(store);
        store.flush();
        size = static_cast<std::size_t>(fs::file_size(store.filePath()));
    }
    ScratchDir dir;
    benchworld::replaceFileOfSize(state, dir.path, size);
}
BENCHMARK(BM_CrashSafeReplaceFloor)->Unit(benchmark::kMicrosecond);

// A purchase as the shop makes it: coins down, a count up, a bonus raised (three writes). In one
// transaction the three reach the disk in one replacement; without one, each is flushed on its
// own. Compare both with BM_CrashSafeReplaceFloor, one replacement and nothing else.
constexpr int kCompoundWrites = 3;

void BM_CompoundChangeInTransaction(benchmark::State& state) {
    FilledStore filled(state);
    qe::SettingsStore& store = filled.store;
    std::uint64_t n = 1000;
    for (auto _ : state) {
        qe::SettingsStore::Transaction purchase = store.beginTransaction();
        for (int i = 0; i < kCompoundWrites; ++i) {
            store.setString(keyName(i), valueText(n++));
            store.flush();  // what each keyed write does; inside the transaction it waits
        }
        if (!purchase.commit()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_CompoundChangeInTransaction)->Unit(benchmark::kMicrosecond);

void BM_CompoundChangeFlushEach(benchmark::State& state) {
    FilledStore filled(state);
    qe::SettingsStore& store = filled.store;
    std::uint64_t n = 1000;
    for (auto _ : state) {
        for (int i = 0; i < kCompoundWrites; ++i) {
            store.setString(keyName(i), valueText(n++));
            if (!store.flush()) state.SkipWithError("flush failed");
        }
    }
}
BENCHMARK(BM_CompoundChangeFlushEach)->Unit(benchmark::kMicrosecond);

// What the in-memory part costs on its own: a set that changes the value, no flush.
void BM_SetStringOnly(benchmark::State& state) {
    FilledStore filled(state);
    qe::SettingsStore& store = filled.store;
    std::uint64_t n = 1000;
    for (auto _ : state) {
        store.setString(keyName(static_cast<int>(n % kKeys)), valueText(n));
        ++n;
    }
}
BENCHMARK(BM_SetStringOnly);

// Opening a store of the same size: read, checksum, parse.
void BM_OpenStore(benchmark::State& state) {
    ScratchDir dir;
    {
        qe::SettingsStore store(dir.path);
        fillStore(store);
        store.flush();
    }
    for (auto _ : state) {
        qe::SettingsStore store(dir.path);
        benchmark::DoNotOptimize(store.size());
    }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
