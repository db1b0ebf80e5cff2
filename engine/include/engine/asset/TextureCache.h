#pragma once

// Decoded pictures by resolved path. Asynchronous loads decode on one worker thread; their
// completions are queued and delivered on the main thread, one per frame, in request order.
//
// Delivery rides on the director's scheduler (a system-priority per-frame update, registered on
// the first asynchronous request after a director starts), so it happens inside a frame's
// scheduler step, after actions and before the nodes' own updates.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/asset/Texture2D.h"

namespace qe {

class TextureCache {
public:
    static TextureCache& getInstance();

    // Loads now (or returns the cached texture). Null, with one log line, when the file is missing
    // or does not decode.
    Texture2D* addImage(std::string_view file);
    // Decodes on the worker; `done` runs on the main thread (null texture on failure, with one log
    // line). A picture already cached is not decoded again, but its completion still waits its
    // turn behind earlier requests.
    void addImageAsync(std::string_view file, std::function<void(Texture2D*)> done);
    Texture2D* getTextureForKey(std::string_view file) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(std::string_view file);
    // Drops the textures nothing else holds (only the cache has a reference).
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t textureCount() const;
    // Loads still being decoded or waiting for delivery.
    std::size_t pendingCount() const;

    // Forgets every pending asynchronous load: no completion of it will run. Decoding already
    // under way finishes on the worker and is thrown away. For scene resets and tests.
    void cancelAsyncLoads();
    // Blocks until the worker has decoded everything asked of it so far (completions still arrive
    // one per frame). For tests and benchmarks that need a known queue.
    void waitForDecodes();
    // Delivers at most one finished completion now; true when one ran. The per-frame hook calls
    // it; a frame loop without a director may call it itself.
    bool deliverOneCompletion();

private:
    TextureCache();
    ~TextureCache();
    struct Impl;
    Impl* impl_;
};

}  // namespace qe
