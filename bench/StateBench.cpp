// The saved state's costs beside the floor the disk sets. Every keyed write flushes the whole
// store with a crash-safe replacement (temporary file, fsync, rename, fsync of the directory), so
// a write can never be cheaper than that replacement done directly on a file of the same size;
// each store benchmark has its floor measured in the same run, in the same directory.
//
// The data directory is a fresh temporary one (QUILLO_BENCH_DIR puts it elsewhere, e.g. on the
// disk a phone-like device would use). Times are wall-clock (UseRealTime): fsync waits, it does
// not compute.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/store/SettingsStore.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/PayManager.h"

namespace fs = std::filesystem;

namespace {

fs::path makeDirectory(const char* name) {
    const char* base = std::getenv("QUILLO_BENCH_DIR");
    fs::path root = base ? fs::path(base) : fs::temp_directory_path();
    std::string pattern = (root / (std::string(name) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// A store as a player's looks after the first day: the first-run defaults, the daily keys and
// some play.
void fillTypicalStore() {
    DataManager* data = DataManager::getInstance();
    GameKeys::writeFirstRunDefaults();
    data->setStringWithKey(keys::kNamePet, "Quillo");
    data->setStringWithKey(keys::kAgePet, "2001");
    data->setBoolWithKey(keys::kisAddName, true);
    data->setBoolWithKey(keys::kisAddAge, true);
    for (int slot = 1; slot <= 3; ++slot) data->setIntergerWithKey(keys::numbered(keys::kDailyNum, slot), slot);
    for (int cell = 1; cell <= 4; ++cell) {
        data->setBoolWithKey(keys::numbered(keys::kEventCell, cell), false);
        data->setBoolWithKey(keys::numbered(keys::kEventDone, cell), cell == 3);
    }
    for (int food = 1; food <= 8; ++food) data->setIntergerWithKey(keys::numbered(keys::kFood, food), food);
    PayManager::getInstance()->congXu(1500);
}

class StoreDirectory {
public:
    StoreDirectory() : directory_(makeDirectory("quillo-state-bench")) {
        qe::SettingsStore::openShared(directory_);
        DataManager::resetInstance();
        fillTypicalStore();
    }
    ~StoreDirectory() {
        qe::SettingsStore::closeShared();
        DataManager::resetInstance();
        std::error_code ec;
        fs::remove_all(directory_, ec);
    }
    std::size_t fileSize() const {
        return static_cast<std::size_t>(fs::file_size(qe::SettingsStore::shared().filePath()));
    }
    const fs::path& directory() const { return directory_; }

private:
    fs::path directory_;
};

// The floor: one crash-safe replacement of a file of `size` bytes, done directly.
class Replacement {
public:
    Replacement(const fs::path& directory, std::size_t size)
        : directory_(directory),
          file_(directory / "floor.bin"),
          temp_(directory / "floor.bin.tmp"),
          bytes_(size, 'q') {}

    void run() {
        int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, bytes_.data(), bytes_.size()) != static_cast<ssize_t>(bytes_.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp_.c_str(), file_.c_str()) != 0) {
            std::perror("floor replacement");
            std::exit(1);
        }
        int dir = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || ::fsync(dir) != 0 || ::close(dir) != 0) {
            std::perror("floor directory sync");
            std::exit(1);
        }
    }

private:
    fs::path directory_, file_, temp_;
    std::string bytes_;
};

void BM_KeyedWrite(benchmark::State& state) {
    StoreDirectory store;
    DataManager* data = DataManager::getInstance();
    int coins = 0;
    for (auto _ : state) data->setIntergerWithKey(keys::kSoXu, ++coins);
    state.counters["file_bytes"] = static_cast<double>(store.fileSize());
}
BENCHMARK(BM_KeyedWrite)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_KeyedWrite_Floor(benchmark::State& state) {
    StoreDirectory store;
    Replacement floor(store.directory(), store.fileSize());
    for (auto _ : state) floor.run();
    state.counters["file_bytes"] = static_cast<double>(store.fileSize());
}
BENCHMARK(BM_KeyedWrite_Floor)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_KeyedRead(benchmark::State& state) {
    StoreDirectory store;
    DataManager* data = DataManager::getInstance();
    for (auto _ : state) benchmark::DoNotOptimize(data->getFloatWithKey(keys::kPerNo));
}
BENCHMARK(BM_KeyedRead)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A read touches no disk; its floor is the engine store's own look-up of the stored text.
void BM_KeyedRead_Floor(benchmark::State& state) {
    StoreDirectory store;
    qe::SettingsStore& raw = qe::SettingsStore::shared();
    for (auto _ : state) benchmark::DoNotOptimize(raw.getString(keys::kPerNo));
}
BENCHMARK(BM_KeyedRead_Floor)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The whole first-run sequence as the game runs it: every value enciphered, one flush.
void BM_FirstRunDefaults(benchmark::State& state) {
    StoreDirectory store;
    for (auto _ : state) GameKeys::writeFirstRunDefaults();
    state.counters["flushes"] = 1;
}
BENCHMARK(BM_FirstRunDefaults)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_FirstRunDefaults_Floor(benchmark::State& state) {
    StoreDirectory store;
    Replacement floor(store.directory(), store.fileSize());
    for (auto _ : state) floor.run();
    state.counters["flushes"] = 1;
}
BENCHMARK(BM_FirstRunDefaults_Floor)->UseRealTime()->Unit(benchmark::kMicrosecond);

// For comparison: the same 37 values each written with its own flush, and its floor of 37
// replacements.
void writeDefaultsFlushingEach() {
    DataManager* data = DataManager::getInstance();
    data->setBoolWithKey(keys::kIsFirstSetting, true);
    data->setIntergerWithKey(keys::kLevelPet, 1);
    for (const char* key : {keys::kDateSleep, keys::kDateBan, keys::kDateBuon, keys::kDateVesinh, keys::kDateNo}) {
        data->setDateWithKey(key, ZoDate::getCurrentDate());
    }
    for (const char* key : {keys::kPerSleep, keys::kPerBan, keys::kPerBuon, keys::kPerVesinh, keys::kPerNo}) {
        data->setFLoatWithKey(key, 50);
    }
    for (int food = 1; food <= 21; ++food) {
        data->setIntergerWithKey(keys::numbered(keys::kFoodTTper, food),
                                 GameKeys::kFoodGrowthPoints[static_cast<std::size_t>(food - 1)]);
    }
    data->setFLoatWithKey(keys::kSpeed, 1);
    data->setBoolWithKey(keys::kIsRoom1, true);
    data->setBoolWithKey(keys::kSoundMute, false);
    ZoDate xemQC = ZoDate::getCurrentDate();
    xemQC.hour -= 3;
    data->setDateWithKey(keys::kDateXemQC, xemQC);
}

void BM_DefaultsFlushingEach(benchmark::State& state) {
    StoreDirectory store;
    for (auto _ : state) writeDefaultsFlushingEach();
    state.counters["flushes"] = 37;
}
BENCHMARK(BM_DefaultsFlushingEach)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_DefaultsFlushingEach_Floor(benchmark::State& state) {
    StoreDirectory store;
    Replacement floor(store.directory(), store.fileSize());
    for (auto _ : state) {
        for (int i = 0; i < 37; ++i) floor.run();
    }
    state.counters["flushes"] = 37;
}
BENCHMARK(BM_DefaultsFlushingEach_Floor)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same comparisons measured in pairs: each iteration runs the store's operation and then its
// floor, so that the disk's drift over the run (other writers, journal commits) falls on both
// alike. The iteration time is the store's; the counters give the floor's time per iteration and
// the ratio. The write also runs the engine store's own write (a stored text set and flushed, no
// enciphering), which splits the difference into the game's part and the engine's.
using Clock = std::chrono::steady_clock;

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_PairedKeyedWrite(benchmark::State& state) {
    StoreDirectory store;
    DataManager* data = DataManager::getInstance();
    qe::SettingsStore& raw = qe::SettingsStore::shared();
    const std::string textA = DataManager::encodeValue(keys::kSoXu, "1501");
    const std::string textB = DataManager::encodeValue(keys::kSoXu, "1502");
    Replacement floor(store.directory(), store.fileSize());
    double storeTotal = 0, floorTotal = 0, rawTotal = 0;
    int coins = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        data->setIntergerWithKey(keys::kSoXu, ++coins);
        Clock::time_point t1 = Clock::now();
        raw.setString(keys::kSoXu, (coins & 1) ? textA : textB);
        raw.flush();
        Clock::time_point t2 = Clock::now();
        floor.run();
        Clock::time_point t3 = Clock::now();
        state.SetIterationTime(secondsOf(t1 - t0));
        storeTotal += secondsOf(t1 - t0);
        rawTotal += secondsOf(t2 - t1);
        floorTotal += secondsOf(t3 - t2);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["engine_store_us"] = rawTotal / n * 1e6;
    state.counters["floor_us"] = floorTotal / n * 1e6;
    state.counters["ratio"] = storeTotal / floorTotal;
    state.counters["file_bytes"] = static_cast<double>(store.fileSize());
}
BENCHMARK(BM_PairedKeyedWrite)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_PairedFirstRunDefaults(benchmark::State& state) {
    StoreDirectory store;
    Replacement floor(store.directory(), store.fileSize());
    double storeTotal = 0, floorTotal = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        GameKeys::writeFirstRunDefaults();
        Clock::time_point t1 = Clock::now();
        floor.run();
        Clock::time_point t2 = Clock::now();
        state.SetIterationTime(secondsOf(t1 - t0));
        storeTotal += secondsOf(t1 - t0);
        floorTotal += secondsOf(t2 - t1);
    }
    state.counters["floor_us"] = floorTotal / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = storeTotal / floorTotal;
}
BENCHMARK(BM_PairedFirstRunDefaults)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
