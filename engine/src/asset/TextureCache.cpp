#include "engine/asset/TextureCache.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/asset/FileUtils.h"
#include "engine/asset/ImageDecoder.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace qe {
namespace {

// One asynchronous load, from request to delivery. The worker writes `image`, `error` and
// `decoded` under the queue mutex; everything else belongs to the main thread.
struct Request {
    std::string name;  // as asked, for log lines
    std::string path;  // resolved; empty when the file was not found
    std::function<void(Texture2D*)> done;
    bool decoded = false;
    std::optional<DecodedImage> image;
    std::string error;
};

}  // namespace

struct TextureCache::Impl {
    std::map<std::string, RefPtr<Texture2D>, std::less<>> textures;

    // Shared with the worker.
    mutable std::mutex mutex;
    std::condition_variable workAvailable;
    std::condition_variable workDrained;
    std::deque<std::shared_ptr<Request>> toDecode;  // worker's input, in request order
    bool decoding = false;                          // the worker holds a request outside the lock
    bool stopping = false;
    std::thread worker;

    // Main thread only: every pending request in request order, decoded or not.
    std::deque<std::shared_ptr<Request>> inOrder;
    // Alive while the per-frame delivery hook is registered with the current director's scheduler;
    // the scheduler owns the strong reference, so a director reset expires it.
    std::weak_ptr<int> hookToken;

    void startWorker() {
        if (worker.joinable()) return;
        worker = std::thread([this] { runWorker(); });
        // The cache lives for the whole process; the worker is stopped before static destruction
        // so that no decode is under way while the libraries shut down.
        static bool registered = false;
        if (!registered) {
            registered = true;
            std::atexit([] { TextureCache::getInstance().impl_->stopWorker(); });
        }
    }

    void stopWorker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        workAvailable.notify_all();
        if (worker.joinable()) worker.join();
    }

    void runWorker() {
        std::unique_lock lock(mutex);
        for (;;) {
            workAvailable.wait(lock, [this] { return stopping || !toDecode.empty(); });
            if (stopping) {
                releaseDecoderThreadState();
                return;
            }
            std::shared_ptr<Request> request = std::move(toDecode.front());
            toDecode.pop_front();
            decoding = true;
            const std::string path = request->path;
            lock.unlock();
            std::string error;
            std::optional<DecodedImage> image = decodeImageFile(path, &error);
            lock.lock();
            request->image = std::move(image);
            request->error = std::move(error);
            request->decoded = true;
            decoding = false;
            if (toDecode.empty()) workDrained.notify_all();
        }
    }

    void ensureDeliveryHook() {
        if (!hookToken.expired()) return;
        auto token = std::make_shared<int>(0);
        hookToken = token;
        // One above the action manager: completions land after actions, before node updates.
        Director::getInstance().getScheduler().scheduleUpdate(
            [token](float) { TextureCache::getInstance().deliverOneCompletion(); }, this,
            Scheduler::kSystemPriority + 1, false);
    }

    Texture2D* insert(const std::string& key, DecodedImage image) {
        Texture2D* texture = Texture2D::createWithPixels(key, image.width, image.height, std::move(image.rgba));
        textures.insert_or_assign(key, RefPtr<Texture2D>(texture));
        return texture;
    }

    // The key a name is cached under; empty when the file is nowhere. Quiet: the caller logs a
    // miss in its own words, so a missing picture gives one line, not two.
    static std::string resolve(std::string_view file) { return FileUtils::getInstance().findFullPath(file); }
};

TextureCache& TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache;
    return *cache;
}

TextureCache::TextureCache() : impl_(new Impl) {}

TextureCache::~TextureCache() {
    impl_->stopWorker();
    delete impl_;
}

Texture2D* TextureCache::addImage(std::string_view file) {
    const std::string path = Impl::resolve(file);
    if (path.empty()) {
        logWarning("texture: picture \"%.*s\" not found", static_cast<int>(file.size()), file.data());
        return nullptr;
    }
    if (auto it = impl_->textures.find(path); it != impl_->textures.end()) return it->second.get();
    std::string error;
    std::optional<DecodedImage> image = decodeImageFile(path, &error);
    if (!image) {
        logWarning("texture: cannot decode \"%s\": %s", path.c_str(), error.c_str());
        return nullptr;
    }
    return impl_->insert(path, std::move(*image));
}

void TextureCache::addImageAsync(std::string_view file, std::function<void(Texture2D*)> done) {
    auto request = std::make_shared<Request>();
    request->name = std::string(file);
    request->path = Impl::resolve(file);
    request->done = std::move(done);
    const bool needsDecode = !request->path.empty() && !impl_->textures.contains(request->path);
    if (!needsDecode) request->decoded = true;  // a miss or a cache hit: nothing for the worker
    impl_->inOrder.push_back(request);
    if (needsDecode) {
        impl_->startWorker();
        {
            std::lock_guard lock(impl_->mutex);
            impl_->toDecode.push_back(std::move(request));
        }
        impl_->workAvailable.notify_one();
    }
    impl_->ensureDeliveryHook();
}

bool TextureCache::deliverOneCompletion() {
    std::shared_ptr<Request> request;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->inOrder.empty() || !impl_->inOrder.front()->decoded) return false;
        request = std::move(impl_->inOrder.front());
        impl_->inOrder.pop_front();
    }
    Texture2D* texture = nullptr;
    if (request->path.empty()) {
        logWarning("texture: picture \"%s\" not found", request->name.c_str());
    } else if (auto it = impl_->textures.find(request->path); it != impl_->textures.end()) {
        // Cached meanwhile (a synchronous load, or an earlier request for the same file).
        texture = it->second.get();
    } else if (request->image) {
        texture = impl_->insert(request->path, std::move(*request->image));
    } else {
        logWarning("texture: cannot decode \"%s\": %s", request->path.c_str(), request->error.c_str());
    }
    // Keep the texture alive through the callback even if the callback removes it from the cache.
    RefPtr<Texture2D> hold(texture);
    if (request->done) request->done(texture);
    return true;
}

Texture2D* TextureCache::getTextureForKey(std::string_view file) const {
    if (auto it = impl_->textures.find(file); it != impl_->textures.end()) return it->second.get();
    const std::string path = Impl::resolve(file);
    if (path.empty()) return nullptr;
    auto it = impl_->textures.find(path);
    return it == impl_->textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    std::erase_if(impl_->textures, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeTextureForKey(std::string_view file) {
    if (auto it = impl_->textures.find(file); it != impl_->textures.end()) {
        impl_->textures.erase(it);
        return;
    }
    const std::string path = Impl::resolve(file);
    if (!path.empty()) impl_->textures.erase(path);
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(impl_->textures, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() { impl_->textures.clear(); }

std::size_t TextureCache::textureCount() const { return impl_->textures.size(); }

std::size_t TextureCache::pendingCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->inOrder.size();
}

void TextureCache::cancelAsyncLoads() {
    std::lock_guard lock(impl_->mutex);
    impl_->toDecode.clear();
    impl_->inOrder.clear();
}

void TextureCache::waitForDecodes() {
    std::unique_lock lock(impl_->mutex);
    impl_->workDrained.wait(lock, [this] { return impl_->toDecode.empty() && !impl_->decoding; });
}

}  // namespace qe
