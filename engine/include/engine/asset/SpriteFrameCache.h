#pragma once

// Named sprite frames from ".plist" atlases (the common atlas format: a dictionary of frames with
// frame/offset/rotated/sourceSize, and metadata naming the picture).

#include <string>
#include <string_view>

#include "engine/asset/Texture2D.h"

namespace qe {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Loads every frame of the atlas; the picture comes from the metadata (or the same name with
    // ".png"). False, with one log line naming the file, when the atlas or its picture is missing
    // or malformed; frames already known stay.
    bool addSpriteFramesWithFile(std::string_view plist);
    // Same, with a texture already loaded (the loading scene decodes pictures asynchronously).
    bool addSpriteFramesWithFile(std::string_view plist, Texture2D* texture);
    // Same, from atlas text already in memory, registered under `name`; the picture must be given.
    bool addSpriteFramesWithText(std::string_view plistText, std::string_view name, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(std::string_view plist) const;
    void addSpriteFrame(SpriteFrame* frame, std::string name);
    SpriteFrame* getSpriteFrameByName(std::string_view name) const;
    void removeSpriteFramesFromFile(std::string_view plist);
    void removeSpriteFrameByName(std::string_view name);
    void removeSpriteFrames();
    std::size_t frameCount() const;

private:
    SpriteFrameCache();
    ~SpriteFrameCache();
    struct Impl;
    Impl* impl_;
};

}  // namespace qe
