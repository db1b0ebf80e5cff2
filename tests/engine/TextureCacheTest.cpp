/*
 * Checks how TextureCache loads pictures, shares them and lets them go. A synchronous load returns
 * the texture at once. An asynchronous one is decoded first and then delivered to its callback
 * during a later frame, so these tests request, call waitForDecodes and then run frame(). Textures
 * are found by short name or by full path, and they stay cached until they are removed by key or
 * dropped as unused.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/asset/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/support/PictureFixture.h"

using namespace qe;
using qe::test::patternImage;

namespace {

class TextureCacheTest : public qe::test::PictureTest {
protected:
    TextureCache& cache() { return TextureCache::getInstance(); }

    // Records each completion: which picture (its key, or "null"), and on which thread.
    struct Completion {
        // The key is the full path, so tests compare it with what writePng returned and not with
        // the short name.
        std::string what;
        std::thread::id thread;
    };
    // The callback keeps a reference to the vector, which has to live until the last completion
    // has been delivered or cancelled.
    std::function<void(Texture2D*)> recordInto(std::vector<Completion>& out) {
        return [&out](Texture2D* t) { out.push_back({t ? t->getKey() : "null", std::this_thread::get_id()}); };
    }
};

// The short name and the full path must lead to one cache entry, or the same picture would be held
// twice.
TEST_F(TextureCacheTest, SyncLoadDecodesEveryPixelAndCachesByPath) {
    const std::string path = writePng("three.png", patternImage(3, 2));
    Texture2D* texture = cache().addImage("three.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getKey(), path);
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getPixels(), patternImage(3, 2).rgba);
    EXPECT_EQ(cache().addImage("three.png"), texture);
    EXPECT_EQ(cache().addImage(path), texture) << "the full path is the same texture";
    EXPECT_EQ(cache().getTextureForKey("three.png"), texture);
    EXPECT_EQ(cache().textureCount(), 1u);
}

// JPEG is lossy, so the pixels are not compared with the pattern. The checks cover the size and
// the number of bytes, 16 x 8 x 4 = 512.
TEST_F(TextureCacheTest, JpegDecodesToItsSize) {
    std::string error;
    ASSERT_TRUE(writeJpegFile((dir_ / "pics" / "photo.jpg").string(), patternImage(16, 8), 90, &error)) << error;
    Texture2D* texture = cache().addImage("photo.jpg");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 16);
    EXPECT_EQ(texture->getPixelsHigh(), 8);
    EXPECT_EQ(texture->getPixels().size(), 16u * 8u * 4u);
    // Index 3 is the alpha byte of the first pixel, in RGBA order.
    EXPECT_EQ(texture->getPixels()[3], 255) << "JPEG has no alpha: opaque";
}

TEST_F(TextureCacheTest, MissingPictureGivesNullAndOneLogLineNamingIt) {
    LogCapture log;
    EXPECT_EQ(cache().addImage("nowhere.png"), nullptr);
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains("nowhere.png")) << log.text();
    EXPECT_EQ(cache().textureCount(), 0u);
}

TEST_F(TextureCacheTest, FileThatIsNotAPictureGivesNullAndALogLine) {
    // The text starts with the PNG signature, so looking at the first bytes is not enough: the
    // decoder itself has to report the failure.
    writeText("pics/broken.png", "\x89PNG\r\n\x1a\nthis is not the rest of a picture");
    LogCapture log;
    EXPECT_EQ(cache().addImage("broken.png"), nullptr);
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains("broken.png")) << log.text();
}

// Decoding may finish in a different order, but delivery follows the order of the requests, one
// per frame.
TEST_F(TextureCacheTest, AsyncCompletionsArriveOnTheMainThreadOnePerFrameInRequestOrder) {
    const std::string a = writePng("a.png", patternImage(64, 64, 1));
    const std::string b = writePng("b.png", patternImage(2, 2, 2));  // small: decoded first-ish
    const std::string c = writePng("c.png", patternImage(32, 16, 3));
    std::vector<Completion> done;
    cache().addImageAsync("a.png", recordInto(done));
    cache().addImageAsync("b.png", recordInto(done));
    cache().addImageAsync("c.png", recordInto(done));
    // Requests count as pending until they are delivered, not just until they are decoded.
    EXPECT_EQ(cache().pendingCount(), 3u);
    // Waits for the decoding alone. The callbacks still need a frame, which is why done is empty
    // on the next line.
    cache().waitForDecodes();
    EXPECT_TRUE(done.empty()) << "nothing is delivered outside a frame";

    const std::vector<std::string> expected{a, b, c};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        frame();
        ASSERT_EQ(done.size(), i + 1) << "exactly one completion per frame";
        EXPECT_EQ(done[i].what, expected[i]);
        EXPECT_EQ(done[i].thread, std::this_thread::get_id());
    }
    // One frame more than there are requests, to show that no completion is repeated.
    frame();
    EXPECT_EQ(done.size(), 3u);
    EXPECT_EQ(cache().pendingCount(), 0u);
    EXPECT_EQ(cache().textureCount(), 3u);
    EXPECT_EQ(cache().getTextureForKey("b.png")->getPixels(), patternImage(2, 2, 2).rgba);
}

// A missing file and a picture already in the cache could both be answered at once. They still
// have to take their place in the queue, so a caller can rely on the order.
TEST_F(TextureCacheTest, AsyncMissesAndCacheHitsWaitTheirTurn) {
    const std::string a = writePng("a.png", patternImage(8, 8, 1));
    const std::string b = writePng("b.png", patternImage(8, 8, 2));
    ASSERT_NE(cache().addImage("b.png"), nullptr);  // b is cached already
    std::vector<Completion> done;
    LogCapture log;
    cache().addImageAsync("a.png", recordInto(done));
    cache().addImageAsync("missing.png", recordInto(done));
    cache().addImageAsync("b.png", recordInto(done));
    cache().waitForDecodes();
    // Three frames for the three requests and a fourth to catch an extra delivery.
    for (int i = 0; i < 4; ++i) frame();
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0].what, a);
    EXPECT_EQ(done[1].what, "null");
    EXPECT_EQ(done[2].what, b);
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains("missing.png")) << log.text();
}

// A picture that fails to decode must still call back, with null, or the caller would wait for
// ever. Nothing is cached for it.
TEST_F(TextureCacheTest, AsyncUndecodablePictureCompletesWithNull) {
    writeText("pics/junk.jpg", "not a jpeg at all");
    std::vector<Completion> done;
    LogCapture log;
    cache().addImageAsync("junk.jpg", recordInto(done));
    cache().waitForDecodes();
    frame();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].what, "null");
    EXPECT_TRUE(log.contains("junk.jpg")) << log.text();
    EXPECT_EQ(cache().textureCount(), 0u);
}

TEST_F(TextureCacheTest, ACompletionMayAskForTheNextPicture) {
    // The atlas loader's pattern: each callback starts the next load.
    const std::vector<std::string> names{"r1.png", "r2.png", "r3.png"};
    for (std::size_t i = 0; i < names.size(); ++i) writePng(names[i], patternImage(4, 4, static_cast<std::uint8_t>(i)));
    std::vector<std::string> order;
    // The function calls itself through a reference to this variable, so it must stay in scope
    // until the last callback has run.
    std::function<void(std::size_t)> loadFrom = [&](std::size_t index) {
        // index is copied because the parameter is gone by the time the callback runs; names,
        // order and loadFrom outlive it and are captured by reference.
        cache().addImageAsync(names[index], [&, index](Texture2D* t) {
            order.push_back(t ? names[index] : "null");
            if (index + 1 < names.size()) loadFrom(index + 1);
        });
    };
    loadFrom(0);
    // Each load starts inside the completion before it, so every round has to wait for a fresh
    // decode before its frame can deliver.
    for (int i = 0; i < 3; ++i) {
        cache().waitForDecodes();
        frame();
    }
    EXPECT_EQ(order, names);
}

// The synchronous call overtakes a request that has not been delivered yet. Both must end with the
// same object, and the count of 1 shows that the second result did not add another entry.
TEST_F(TextureCacheTest, SyncLoadOfAPictureStillDecodingIsTheTextureTheCompletionGets) {
    writePng("same.png", patternImage(16, 16));
    Texture2D* delivered = nullptr;
    cache().addImageAsync("same.png", [&](Texture2D* t) { delivered = t; });
    Texture2D* now = cache().addImage("same.png");
    cache().waitForDecodes();
    frame();
    EXPECT_EQ(delivered, now);
    EXPECT_EQ(cache().textureCount(), 1u);
}

TEST_F(TextureCacheTest, RemoveUnusedTexturesKeepsWhatSomeoneHolds) {
    writePng("kept.png", patternImage(4, 4, 1));
    writePng("dropped.png", patternImage(4, 4, 2));
    // The RefPtr is the one use outside the cache. The cache's own reference must not count as a
    // use, or nothing would ever be dropped.
    RefPtr<Texture2D> holder(cache().addImage("kept.png"));
    ASSERT_NE(cache().addImage("dropped.png"), nullptr);
    AutoreleasePool::shared().clear();  // the end of the frame they were made in
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().textureCount(), 1u);
    EXPECT_EQ(cache().getTextureForKey("kept.png"), holder.get());
    EXPECT_EQ(cache().getTextureForKey("dropped.png"), nullptr);
    // With the holder gone the same call now removes this texture too.
    holder.reset();
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().textureCount(), 0u);
}

// One texture is removed by its name and the other by its full path. An unknown key is accepted
// without effect.
TEST_F(TextureCacheTest, RemoveTextureForKeyAcceptsTheNameOrThePath) {
    const std::string path = writePng("one.png", patternImage(2, 2));
    writePng("two.png", patternImage(2, 2));
    cache().addImage("one.png");
    cache().addImage("two.png");
    cache().removeTextureForKey("one.png");
    cache().removeTextureForKey((dir_ / "pics" / "two.png").string());
    EXPECT_EQ(cache().textureCount(), 0u);
    cache().removeTextureForKey("never-loaded.png");  // nothing to do, nothing breaks
    EXPECT_FALSE(path.empty());
}

TEST_F(TextureCacheTest, CancelledLoadsNeverComplete) {
    writePng("a.png", patternImage(32, 32));
    int calls = 0;
    cache().addImageAsync("a.png", [&](Texture2D*) { ++calls; });
    // Cancelled before any frame has run, so whether or not the decode has already finished, its
    // callback must not be called.
    cache().cancelAsyncLoads();
    cache().waitForDecodes();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(cache().pendingCount(), 0u);
}

// Delivery runs from a hook in the Director's scheduler. After a reset that hook is gone, and the
// next asynchronous request has to install it again, or the second picture would be decoded but
// never delivered.
TEST_F(TextureCacheTest, DeliveryResumesWithANewDirector) {
    writePng("a.png", patternImage(4, 4));
    writePng("b.png", patternImage(4, 4));
    std::vector<Completion> done;
    cache().addImageAsync("a.png", recordInto(done));
    cache().waitForDecodes();
    frame();
    ASSERT_EQ(done.size(), 1u);
    Director::reset();  // drops the scheduler the delivery hook lived in
    cache().addImageAsync("b.png", recordInto(done));
    cache().waitForDecodes();
    frame();
    EXPECT_EQ(done.size(), 2u);
}

// The callback removes the texture from the cache and then reads from it. Delivery therefore has
// to hold its own reference until the callback returns.
TEST_F(TextureCacheTest, ATextureRemovedInsideItsCompletionStaysValidThroughIt) {
    writePng("a.png", patternImage(4, 4));
    int width = 0;
    cache().addImageAsync("a.png", [&](Texture2D* t) {
        // Inside a lambda a failed ASSERT leaves just the lambda; width then stays 0 and the check
        // below fails as well.
        ASSERT_NE(t, nullptr);
        cache().removeTexture(t);
        width = t->getPixelsWide();
    });
    cache().waitForDecodes();
    frame();
    EXPECT_EQ(width, 4);
    EXPECT_EQ(cache().textureCount(), 0u);
}

}  // namespace
