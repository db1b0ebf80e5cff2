// Feeds arbitrary bytes to the particle loader as a particle-designer ".plist": parsing, reading
// the keys, emitting, stepping and drawing must never crash, leak, divide by zero into trouble or
// read out of bounds, whatever the file says.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/asset/Texture2D.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Director.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static qe::Texture2D* picture = [] {
        qe::setLogSink([](qe::LogLevel, std::string_view) {});
        return new qe::Texture2D("fuzz.png", 4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 0xff));  // kept for the run
    }();
    qe::Random::shared().seed(qe::Random::kDefaultSeed);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (qe::ParticleSystemQuad* system = qe::ParticleSystemQuad::createWithText(text, "fuzz.plist")) {
        system->setTexture(picture);
        qe::RecordingRenderer renderer;
        for (int i = 0; i < 20; ++i) {
            system->update(0.05f);
            if (i == 10) system->stopSystem();
            if (i == 15) system->resetSystem();
        }
        system->draw(renderer, qe::AffineTransform::identity());
        system->update(1.0e6f);
    }
    qe::Director::reset();
    qe::AutoreleasePool::shared().clear();
    return 0;
}
