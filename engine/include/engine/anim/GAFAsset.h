#pragma once

// A loaded ".gaf" timeline animation, shared by every object made from it.
//
//     qe::GAFAsset* asset = qe::GAFAsset::create("Normal_dau0.gaf");   // null when unusable
//     qe::GAFObject* pet = asset->createObject();
//     pet->setLocator(true);
//     pet->setLooped(true);
//     pet->start();
//     const qe::Rect& stage = asset->getHeader().frameRect;
//
// Files are found through the search paths and parsed once; later calls with the same name give
// the cached asset. A file that is missing or malformed gives null and one log line naming it, so
// the caller just goes on without that animation.

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/GAFData.h"
#include "engine/core/Ref.h"

namespace qe {

class GAFObject;

class GAFAsset : public Ref {
public:
    static GAFAsset* create(std::string_view file);
    // From text already in memory, registered under `name` (not cached). For tools and fuzzing.
    static GAFAsset* createWithText(std::string_view text, std::string_view name);

    // A new animation object showing the first frame, not playing.
    GAFObject* createObject();
    // The same, started at once (`looped`: play the whole timeline again and again).
    GAFObject* createObjectAndRun(bool looped);

    const std::string& getFileName() const { return fileName_; }
    const GAFHeader& getHeader() const { return data_->header; }
    const Rect& getFrameRect() const { return data_->header.frameRect; }
    float getFps() const { return data_->header.fps; }
    int getTotalFrameCount() const { return data_->header.frameCount; }
    const GAFAnimationData& getData() const { return *data_; }
    const GAFSequence* findSequence(std::string_view name) const { return data_->findSequence(name); }

    // Forgets every cached asset (objects already made keep theirs).
    static void purgeCache();
    static std::size_t cachedCount();

    GAFAsset(std::string fileName, std::shared_ptr<const GAFAnimationData> data)
        : fileName_(std::move(fileName)), data_(std::move(data)) {}

private:
    std::string fileName_;
    std::shared_ptr<const GAFAnimationData> data_;
};

}  // namespace qe
