// Feeds arbitrary bytes to the layout loader as a layout file: parsing, building the tree through
// a registered reader, binding handlers, laying out, drawing and stepping every timeline sequence
// must never crash, leak or read out of bounds, whatever the file says.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/layout/ReaderRegistry.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"

namespace {

// A custom class the fuzzed files may name ("class": "Owner"): maps one handler of each kind.
class Owner : public qe::ui::Layout, public qe::HandlerOwner {
public:
    static Owner* create() { return createWithInit<Owner>(); }
    qe::ui::Widget::ClickCallback onLocateClickCallback(const std::string& name) override {
        if (name == "click") return [this](qe::Ref*) { ++clicks; };
        return {};
    }
    qe::ui::Widget::TouchCallback onLocateTouchCallback(const std::string& name) override {
        if (name == "touch") return [](qe::Ref*, qe::ui::TouchEventType) {};
        return {};
    }
    void didLoadFromCSB() override { ++loads; }
    int clicks = 0;
    int loads = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = [] {
        qe::setLogSink([](qe::LogLevel, std::string_view) {});
        qe::ReaderRegistry::registerReader("OwnerReader", qe::createFromLayoutData<Owner>);
        return true;
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        qe::RefPtr<qe::Node> root = qe::CSLoader::createNodeFromString(text, "fuzz.csb");
        qe::LayoutParseResult parsed = qe::parseLayoutFile(text);
        if (root && parsed) {
            qe::ui::Helper::doLayout(root.get());
            qe::RecordingRenderer renderer;
            root->visit(renderer, qe::AffineTransform::identity(), true);
            qe::RefPtr<qe::ActionTimeline> timeline =
                qe::ActionTimeline::create(std::shared_ptr<const qe::TimelineData>(*parsed, &(*parsed)->timeline));
            timeline->startWithTarget(root.get());
            for (const qe::TimelineSequence& seq : timeline->getSequences()) {
                timeline->play(seq.name, seq.start % 2 == 0);
                for (int i = 0; i < 4; ++i) timeline->step(1.0f / 7.0f);
            }
            timeline->gotoFrameAndPause(timeline->getDuration() / 2);
            timeline->gotoFrameAndPlay(0, false);
            timeline->step(1000.0f);
            timeline->stop();
        }
    }
    qe::AutoreleasePool::shared().clear();
    qe::Director::reset();
    return 0;
}
