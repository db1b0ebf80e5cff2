// Pictures that stand still are laid down again from what SDL's software renderer drew for them:
// the pixels must be exactly SDL's own, frame after frame, for every kind of primitive the cache
// takes, and the primitives it must leave to SDL must still come out the same.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/Texture2D.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Ref.h"

namespace qe::test {
namespace {

constexpr int kW = 160, kH = 120;

// A picture whose every channel, alpha included, varies from texel to texel; `alphaAt` gives the
// alpha (row 0 at the top).
RefPtr<Texture2D> picture(const std::string& key, int w, int h, const std::function<int(int, int)>& alphaAt) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(x * 5 + y * 53),
                         static_cast<std::uint8_t>(x * y + 90), static_cast<std::uint8_t>(alphaAt(x, y))});
    return RefPtr<Texture2D>(Texture2D::createWithPixels(key, w, h, std::move(rgba)));
}

RefPtr<Texture2D> backgroundPicture() {
    return picture("mem:still-bg", 64, 48, [](int x, int y) { return (x * 9 + y * 7) % 256; });
}

// An atlas: see-through pictures on the left, an opaque one on the right (x >= 128).
RefPtr<Texture2D> atlasPicture() {
    return picture("mem:still-atlas", 256, 128, [](int x, int y) {
        if (x >= 128) return 255;
        const int a = (x * 13 + y * 5) % 300;
        return a > 255 ? (a > 280 ? 255 : 0) : a;
    });
}

// A software renderer over a memory surface with pictures of its own (a picture is uploaded to
// one renderer at a time); with `fast`, allowed to draw into the surface itself.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<sdl::SdlRenderer> renderer = std::make_unique<sdl::SdlRenderer>(sdl);
    RefPtr<Texture2D> background = backgroundPicture();
    RefPtr<Texture2D> atlas = atlasPicture();
    explicit Target(bool fast) {
        if (fast) renderer->setSoftwareSurface(surface);
    }
    ~Target() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    std::uint32_t at(int x, int y) const {
        return static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
};

int differingPixels(const Target& a, const Target& b) {
    int differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) differing += a.at(x, y) != b.at(x, y);
    return differing;
}

// Below every case: a gradient with every channel and the alpha varying, and a see-through
// picture, both themselves laid down from the cache once they stood still.
void drawBackground(Renderer& r, const Texture2D& texture) {
    r.drawColorQuad({{0, 0, kW, kH}, {}, {{{0, 0, 255, 255}, {255, 0, 0, 40}, {0, 255, 0, 200}, {255, 255, 255, 0}}}});
    TexturedQuad quad;
    quad.texture = &texture;
    quad.source = {0, 0, 64, 48};
    quad.destination = {0, 0, kW, kH};
    quad.color = {255, 255, 255, 255};
    r.drawTexturedQuad(quad);
}

class StillPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        viewport_.winHeight = kH;
    }

    sdl::Viewport viewport_;
};

TEST_F(StillPictureTest, LaysDownExactlyWhatSdlDraws) {
    // Design space has y up: a destination's y is its bottom edge from the bottom of the target.
    struct Case {
        const char* name;
        std::function<void(Renderer&, const Texture2D& atlas)> draw;
        bool kept;  // laid down from the cache once it stood still
    };
    auto quad = [](const Texture2D& atlas, Rect source, Rect destination, Color4B colour = {255, 255, 255, 255},
                   BlendMode blend = BlendMode::Normal) {
        TexturedQuad q;
        q.texture = &atlas;
        q.source = source;
        q.destination = destination;
        q.color = colour;
        q.blend = blend;
        return q;
    };
    const Case cases[] = {
        {"upright at whole pixels",
         [&](Renderer& r, const Texture2D& a) {
             r.drawTexturedQuad(quad(a, {0, 0, 40, 30}, {10, 20, 40, 30}));
         },
         true},
        {"between pixels",
         [&](Renderer& r, const Texture2D& a) {
             r.drawTexturedQuad(quad(a, {3, 7, 41, 33}, {10.6f, 20.35f, 41, 33}));
         },
         true},
        {"stretched and shrunk",
         [&](Renderer& r, const Texture2D& a) {
             r.drawTexturedQuad(quad(a, {0, 0, 40, 30}, {5, 5, 97, 61}));
             r.drawTexturedQuad(quad(a, {60, 40, 60, 60}, {110, 60, 23, 17.5f}));
         },
         true},
        {"tinted and faded",
         [&](Renderer& r, const Texture2D& a) {
             r.drawTexturedQuad(quad(a, {0, 0, 97, 48}, {20.5f, 40.25f, 97, 48}, {74, 47, 39, 8}));
             r.drawTexturedQuad(quad(a, {20, 20, 50, 50}, {70, 10, 50, 50}, {255, 255, 255, 128}));
         },
         true},
        {"additive",
         [&](Renderer& r, const Texture2D& a) {
             r.drawTexturedQuad(quad(a, {0, 0, 32, 32}, {30, 30, 48, 48}, {255, 200, 100, 160}, BlendMode::Additive));
         },
         true},
        {"opaque picture copied, stretched",
         [&](Renderer& r, const Texture2D& a) {
             r.drawTexturedQuad(quad(a, {128, 0, 128, 128}, {0, 0, kW, kH}));
         },
         true},
        {"opaque blend over see-through texels",
         [&](Renderer& r, const Texture2D& a) {
             r.drawTexturedQuad(quad(a, {0, 0, 60, 40}, {50, 40, 60, 40}, {255, 255, 255, 255}, BlendMode::Opaque));
         },
         true},
        {"mirrored",
         [&](Renderer& r, const Texture2D& a) {
             TexturedQuad q = quad(a, {10, 10, 50, 30}, {40, 30, 50, 30});
             q.flippedX = true;
             r.drawTexturedQuad(q);
         },
         true},
        {"over the target's edges",
         [&](Renderer& r, const Texture2D& a) {
             r.drawTexturedQuad(quad(a, {0, 0, 100, 80}, {-30, 70, 100, 80}));
         },
         true},
        {"gradient",
         [&](Renderer& r, const Texture2D&) {
             r.drawColorQuad(
                 {{20, 20, 90, 60}, {}, {{{255, 0, 0, 90}, {0, 255, 0, 180}, {0, 0, 255, 30}, {9, 9, 9, 250}}}});
         },
         true},
        {"bar mesh",
         [&](Renderer& r, const Texture2D& a) {
             TriangleMesh mesh;
             mesh.texture = &a;
             mesh.vertices = {{{10, 10}, {0, 60}, {255, 255, 255, 255}},
                              {{77.5f, 10}, {67.5f, 60}, {255, 255, 255, 255}},
                              {{10, 30}, {0, 40}, {255, 255, 255, 255}},
                              {{77.5f, 30}, {67.5f, 40}, {255, 255, 255, 255}}};
             mesh.indices = {0, 1, 2, 2, 1, 3};
             r.drawTriangles(mesh);
         },
         true},
        {"inside a clip that holds it",
         [&](Renderer& r, const Texture2D& a) {
             r.pushClipRect({0, 0, 120, 100});
             r.drawTexturedQuad(quad(a, {0, 0, 40, 30}, {10, 20, 40, 30}));
             r.popClipRect();
         },
         true},
        {"packed turned in its atlas (a quarter-turned copy)",
         [&](Renderer& r, const Texture2D& a) {
             TexturedQuad q = quad(a, {10, 10, 50, 30}, {40, 30, 50, 30});
             q.rotated = true;
             r.drawTexturedQuad(q);
         },
         true},
        {"turned (a filtered turned copy)",
         [&](Renderer& r, const Texture2D& a) {
             TexturedQuad q = quad(a, {0, 0, 40, 30}, {0, 0, 40, 30});
             q.transform = {0.8f, 0.6f, -0.6f, 0.8f, 60, 20};
             r.drawTexturedQuad(q);
         },
         true},
        // Left to SDL.
        {"cut by a clip",
         [&](Renderer& r, const Texture2D& a) {
             r.pushClipRect({30, 30, 40, 40});
             r.drawTexturedQuad(quad(a, {0, 0, 60, 60}, {10, 20, 60, 60}));
             r.popClipRect();
         },
         false},
        {"after an odd number of triangles of the same picture",
         [&](Renderer& r, const Texture2D& a) {
             TriangleMesh fan;
             fan.texture = &a;
             fan.vertices = {{{60, 60}, {30, 30}, {255, 255, 255, 255}},
                             {{90, 60}, {60, 30}, {255, 255, 255, 255}},
                             {{75, 90}, {45, 0}, {255, 255, 255, 255}}};
             r.drawTriangles(fan);
             r.drawTexturedQuad(quad(a, {0, 0, 40, 30}, {10, 20, 40, 30}));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target fast(true), reference(false);
        ASSERT_TRUE(fast.renderer && reference.renderer);
        int still = 0;
        // The third frame keeps what stood still for two; the fourth lays it all from the cache.
        for (int frame = 0; frame < 4; ++frame) {
            for (Target* t : {&fast, &reference}) {
                t->renderer->beginFrame(viewport_);
                drawBackground(*t->renderer, *t->background);
                c.draw(*t->renderer, *t->atlas);
                t->renderer->endFrame();
                SDL_RenderFlush(t->sdl);
            }
            ASSERT_EQ(differingPixels(fast, reference), 0) << "frame " << frame;
            if (frame < 2) {
                EXPECT_EQ(fast.renderer->stats().stillDraws, 0);
            }
            still = fast.renderer->stats().stillDraws;
        }
        // The background's two primitives, and the case's own when it is kept.
        EXPECT_EQ(still > 2, c.kept) << still;
        EXPECT_GE(still, 2);
        EXPECT_EQ(reference.renderer->stats().stillDraws, 0);
    }
}

// A picture that moves, changes colour or changes picture is drawn by SDL each time, and the
// frame it comes to rest is kept again.
TEST_F(StillPictureTest, WhatChangesIsDrawnBySdl) {
    Target fast(true), reference(false);
    auto otherPicture = [] { return picture("mem:still-other", 256, 128, [](int x, int) { return x % 256; }); };
    RefPtr<Texture2D> other[2] = {otherPicture(), otherPicture()};
    for (int frame = 0; frame < 12; ++frame) {
        const float x = frame < 6 ? static_cast<float>(frame * 7) : 42.0f;
        for (Target* t : {&fast, &reference}) {
            const Texture2D& shown = frame % 2 == 0 || frame >= 6 ? *t->atlas : *other[t == &fast ? 0 : 1];
            t->renderer->beginFrame(viewport_);
            drawBackground(*t->renderer, *t->background);
            TexturedQuad q;
            q.texture = &shown;
            q.source = {0, 0, 50, 40};
            q.destination = {x, 30, 50, 40};
            q.color = {255, 255, 255, static_cast<std::uint8_t>(frame < 9 ? 200 : 100)};
            t->renderer->drawTexturedQuad(q);
            t->renderer->endFrame();
            SDL_RenderFlush(t->sdl);
        }
        ASSERT_EQ(differingPixels(fast, reference), 0) << "frame " << frame;
        // From the third frame on, the background's two primitives come from the cache; the
        // picture only once it has rested three frames (still at 6 to 8, faded from 9 to 11).
        const int expected = frame < 2 ? 0 : 2 + (frame == 8 || frame == 11 ? 1 : 0);
        EXPECT_EQ(fast.renderer->stats().stillDraws, expected) << "frame " << frame;
    }
}

}  // namespace
}  // namespace qe::test
