// Loading the four room atlases the way the loading scene does (each picture decoded on the
// texture cache's worker, its completion delivered on a frame, the frames added, then the next
// picture), against the floor: decoding the same four pictures in a plain loop on one thread.
// The ratio of the two is the cost of the asynchronous machinery (queueing, one completion per
// frame, frame creation). A third case asks for all four at once, so decoding overlaps delivery.

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <string>

#include "assets/SearchPaths.h"
#include "engine/asset/FileUtils.h"
#include "engine/asset/ImageDecoder.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/core/Ref.h"
#include "engine/scene/Director.h"

namespace {

constexpr std::array<const char*, 4> kAtlases = {"Pet2_Button.plist", "Pet2_R2.plist", "Pet2_R3_1.plist",
                                                 "Pet2_R4.plist"};

std::string pictureOf(const std::string& plist) { return plist.substr(0, plist.size() - 6) + ".png"; }

void useBuiltAssets() {
    qe::FileUtils& files = qe::FileUtils::getInstance();
    files.setResourceRoot(QUILLO_ASSET_ROOT);
    std::vector<std::string> paths;
    for (std::string_view dir : quillo::assets::kSearchDirectories) paths.emplace_back(dir);
    files.setSearchPaths(paths);
}

void forgetEverything() {
    qe::SpriteFrameCache::getInstance().removeSpriteFrames();
    qe::TextureCache::getInstance().removeAllTextures();
    qe::AutoreleasePool::shared().clear();
}

// Frames run back to back (no frame pacing): the figure is the machinery's, not the frame rate's.
void runFramesUntil(const bool& done) {
    qe::Director& director = qe::Director::getInstance();
    while (!done) director.drawFrame(1.0f / 120.0f, nullptr);
}

void BM_RoomAtlasesAsyncOneAfterAnother(benchmark::State& state) {
    useBuiltAssets();
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        state.ResumeTiming();
        bool done = false;
        std::function<void(std::size_t)> load = [&](std::size_t i) {
            qe::TextureCache::getInstance().addImageAsync(pictureOf(kAtlases[i]), [&, i](qe::Texture2D* t) {
                qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kAtlases[i], t);
                if (i + 1 < kAtlases.size())
                    load(i + 1);
                else
                    done = true;
            });
        };
        load(0);
        runFramesUntil(done);
    }
    forgetEverything();
}
BENCHMARK(BM_RoomAtlasesAsyncOneAfterAnother)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RoomAtlasesAsyncAllAtOnce(benchmark::State& state) {
    useBuiltAssets();
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        state.ResumeTiming();
        std::size_t loaded = 0;
        bool done = false;
        for (const char* atlas : kAtlases) {
            qe::TextureCache::getInstance().addImageAsync(pictureOf(atlas), [&, atlas](qe::Texture2D* t) {
                qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas, t);
                done = ++loaded == kAtlases.size();
            });
        }
        runFramesUntil(done);
    }
    forgetEverything();
}
BENCHMARK(BM_RoomAtlasesAsyncAllAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same four pictures decoded one after another, nothing else.
void BM_RoomPicturesDecodedInALoop(benchmark::State& state) {
    useBuiltAssets();
    std::array<std::string, kAtlases.size()> paths;
    for (std::size_t i = 0; i < kAtlases.size(); ++i)
        paths[i] = qe::FileUtils::getInstance().fullPathForFilename(pictureOf(kAtlases[i]));
    for (auto _ : state) {
        for (const std::string& path : paths) {
            auto image = qe::decodeImageFile(path);
            benchmark::DoNotOptimize(image);
        }
    }
}
BENCHMARK(BM_RoomPicturesDecodedInALoop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
