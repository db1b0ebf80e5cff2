/*
 * Runs a chain of asynchronous picture loads that keeps itself going: start requests the picture
 * at index_, its completion reaches onPictureLoaded, and that advances index_ and requests the
 * next. The steps share index_ and self_, the token that tells them whether the loader still
 * exists.
 */
#include "app/ZoAtlasLoader.h"

#include <utility>

#include "engine/asset/SpriteFrameCache.h"
#include "engine/asset/TextureCache.h"
#include "engine/core/Log.h"

// self_ owns only a small cell holding this address, not the loader itself.
ZoAtlasLoader::ZoAtlasLoader(std::vector<std::string> atlases)
    : atlases_(std::move(atlases)), self_(std::make_shared<ZoAtlasLoader*>(this)) {}

ZoAtlasLoader::~ZoAtlasLoader() = default;

std::string ZoAtlasLoader::pictureFor(const std::string& atlas) {
    constexpr std::string_view kPlist = ".plist";
    // The size test comes first because the unsigned subtraction would wrap for names shorter than
    // ".plist".
    if (atlas.size() >= kPlist.size() && atlas.compare(atlas.size() - kPlist.size(), kPlist.size(), kPlist) == 0)
        return atlas.substr(0, atlas.size() - kPlist.size()) + ".png";
    return atlas + ".png";
}

void ZoAtlasLoader::start() {
    // Call start once per load; a second call meanwhile would request the same picture again and
    // advance index_ twice.
    if (index_ >= static_cast<int>(atlases_.size())) {
        if (delegate_) delegate_->onAllAtlasesLoaded();
        return;
    }
    loadAtlasAsync();
}

void ZoAtlasLoader::loadAtlasAsync() {
    std::weak_ptr<ZoAtlasLoader*> alive = self_;
    qe::TextureCache::getInstance().addImageAsync(pictureFor(atlases_[static_cast<std::size_t>(index_)]),
                                                  [alive](qe::Texture2D* texture) {
                                                      std::shared_ptr<ZoAtlasLoader*> self = alive.lock();
                                                      if (!self) return;
                                                      // Not held through the call: the loader must
                                                      // be free to go away inside it.
                                                      ZoAtlasLoader* loader = *self;
                                                      // A token still held here would keep expired() false
                                                      // in onPictureLoaded even after the loader was
                                                      // destroyed.
                                                      self.reset();
                                                      loader->onPictureLoaded(texture);
                                                  });
}

void ZoAtlasLoader::onPictureLoaded(qe::Texture2D* texture) {
    const std::string& atlas = atlases_[static_cast<std::size_t>(index_)];
    if (texture) {
        // The frame cache logs an atlas it cannot read; the loader goes on either way.
        qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas, texture);
    } else {
        qe::logWarning("atlas loader: \"%s\" skipped: its picture \"%s\" did not load", atlas.c_str(),
                       pictureFor(atlas).c_str());
    }

    // The delegate may destroy the loader from inside either call.
    std::weak_ptr<ZoAtlasLoader*> alive = self_;
    // index_ still names the finished atlas here, so a delegate counts index + 1 as done.
    if (delegate_) delegate_->onAtlasLoaded(index_);
    if (alive.expired()) return;
    ++index_;
    if (index_ == static_cast<int>(atlases_.size())) {
        // No member may be touched after this call, since LoadingScene destroys the loader inside
        // it.
        if (delegate_) delegate_->onAllAtlasesLoaded();
        return;
    }
    loadAtlasAsync();
}
