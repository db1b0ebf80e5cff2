// Feeds arbitrary bytes to the sprite-frame cache as atlas text: parsing, frame validation and
// registration must never crash, leak or read out of bounds, whatever the file says.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/Texture2D.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static qe::Texture2D* picture = [] {
        qe::setLogSink([](qe::LogLevel, std::string_view) {});
        auto* t = new qe::Texture2D("fuzz.png", 64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 0xff));
        return t;  // kept for the whole run
    }();
    qe::SpriteFrameCache& cache = qe::SpriteFrameCache::getInstance();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (cache.addSpriteFramesWithText(text, "fuzz.plist", picture)) {
        // Every frame must be usable: look one up the way sprites do.
        (void)cache.getSpriteFrameByName("a.png");
    }
    cache.removeSpriteFramesFromFile("fuzz.plist");
    cache.removeSpriteFrames();
    qe::AutoreleasePool::shared().clear();
    return 0;
}
