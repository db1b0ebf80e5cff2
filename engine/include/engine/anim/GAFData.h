#pragma once

// What a ".gaf" timeline-animation file holds, once parsed (the format is described in
// docs/gaf-format.md). File coordinates follow the drawing tool's stage: x to the right, y DOWN,
// in points, measured from the animation's root; the animation object turns them into the
// engine's y-up space when it places its sub-objects.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Types.h"

namespace qe {

struct GAFHeader {
    // The stage rectangle the animation was drawn in (origin = its top-left corner in file
    // coordinates). Callers centre an animation with it.
    Rect frameRect;
    float fps = 30.0f;   // frames a second, > 0
    int frameCount = 1;  // frames 0 .. frameCount - 1
};

// A named range of frames, both ends included.
struct GAFSequence {
    std::string name;
    int startFrame = 0;
    int endFrame = 0;
    int length() const { return endFrame - startFrame + 1; }
};

// The state of one sub-object from its key's frame on. Values a key leaves out are those of the
// key before it (the first key starts from the defaults below).
struct GAFKey {
    int frame = 0;
    Vec2 position;  // file coordinates (y down)
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;  // degrees, clockwise as seen
    float skewX = 0.0f;     // degrees
    float skewY = 0.0f;
    std::uint8_t opacity = 255;
    bool visible = true;
    // Moves linearly towards the next key (position, scale, rotation, skew, opacity) instead of
    // holding until it.
    bool tween = false;
};

// One picture of the timeline.
struct GAFTimelineObject {
    std::string name;         // for getObjectByName; may be empty
    std::string picture;      // an atlas frame name or a picture file (frame first)
    Vec2 anchor{0.5f, 0.5f};  // fraction of the picture, engine convention (y up)
    int zOrder = 0;
    // Strictly increasing frames. Before the first key the sub-object is not shown.
    std::vector<GAFKey> keys;
};

struct GAFAnimationData {
    GAFHeader header;
    std::vector<GAFSequence> sequences;
    std::vector<GAFTimelineObject> objects;

    const GAFSequence* findSequence(std::string_view name) const;
};

// The animation, or where and why the text is not a valid file; `file` names it in a failure.
// Never throws; every value is checked for type and range.
using GAFParseResult = Result<std::shared_ptr<const GAFAnimationData>>;
GAFParseResult parseGAFText(std::string_view text, std::string_view file = {});

}  // namespace qe
