// Feeds arbitrary bytes to the timeline-animation loader as a ".gaf" file: parsing, building the
// animation object, showing every frame, playing every sequence and stepping through the ends of
// plays must never crash, leak or read out of bounds, whatever the file says.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/anim/GAFAsset.h"
#include "engine/anim/GAFObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Director.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        qe::setLogSink([](qe::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (qe::GAFAsset* asset = qe::GAFAsset::createWithText(text, "fuzz.gaf")) {
        qe::GAFObject* object = asset->createObjectAndRun(true);
        int ends = 0;
        object->setAnimationFinishedPlayDelegate([&ends](qe::GAFObject*) { ++ends; });
        // Frames are checked against the timeline; far ones must be refused, not read.
        const int total = object->getTotalFrameCount();
        for (int f : {0, total / 2, total - 1, total, -1}) object->gotoAndStop(f);
        for (const qe::GAFSequence& s : asset->getData().sequences) {
            object->playSequence(s.name, ends % 2 == 0);
            for (int i = 0; i < std::min(s.length() + 2, 64); ++i) object->update(1.0f / asset->getFps());
        }
        object->gotoAndPlay(0);
        object->update(1.0e4f);
        qe::RecordingRenderer renderer;
        object->visit(renderer, qe::AffineTransform::identity(), true);
    }
    qe::Director::reset();
    qe::AutoreleasePool::shared().clear();
    return 0;
}
