/*
 * Plays back the pixels of a primitive that is drawn unchanged frame after frame, instead of
 * having SDL rasterise it again. draw() looks the primitive up by a hash of its bytes; on a hit it
 * writes the stored runs into the surface, and otherwise it counts how many frames in a row the
 * primitive came by. Once that streak is long enough, keep() has SDL draw it over three
 * backgrounds, works out how each pixel blends and checks the result. beginFrame() has to run once
 * per frame ahead of the draws, because streaks and ages are measured by the frame counter.
 * pixels_ follows the sum of the stored pixel counts, so whatever adds or erases an entry adjusts
 * it too.
 */
#include "StillPictureCache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

namespace qe::sdl {
namespace {

using KeepTable = std::array<std::uint8_t, 256 * 256>;

// What SDL's blend of a sample of alpha a keeps of a channel v below it, one row of 256 per alpha.
// SDL has two ways, depending on the path a picture takes through it: v * (255 - a) / 255, and
// v * (255 - a) / 256 (both rounded down).
const KeepTable& keepTable(int family) {
    // Built on the first call and then shared: two tables of 65536 bytes. The index `family` is
    // not checked, so it has to be 0 or 1.
    static const auto tables = [] {
        std::array<KeepTable, 2> t{};
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned v = 0; v < 256; ++v) {
                // The two differ by rounding: for a = 0 and v = 255 the first keeps 255, the
                // second 65025 >> 8 = 254.
                t[0][a * 256 + v] = static_cast<std::uint8_t>((255 - a) * v / 255);
                t[1][a * 256 + v] = static_cast<std::uint8_t>(((255 - a) * v) >> 8);
            }
        return t;
    }();
    return tables[static_cast<std::size_t>(family)];
}

// Right and bottom edges are exclusive, so an area counts as inside itself.
bool inside(const StillPictureCache::Area& inner, const StillPictureCache::Area& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

StillPictureCache::~StillPictureCache() { clear(); }

// Has to run while the scratch texture's renderer still exists, since the texture belongs to it.
// frame_ goes on counting, so ages measured later stay right.
void StillPictureCache::clear() {
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratch_ = nullptr;
    scratchOwner_ = nullptr;
    kept_.clear();
    seen_.clear();
    pixels_ = 0;
}

void StillPictureCache::beginFrame() {
    ++frame_;
    // The sweep walks both maps, so it is done on one frame in 64. An entry can therefore outlive
    // its limit: a picture last used in frame 10 is too old from frame 131 on and goes in frame
    // 192.
    if (frame_ % 64 != 0) return;
    // A streak needs the frame just before this one, so older entries have no streak to lose.
    // Primitives already kept drop out here too, as draw() returns for them before it touches
    // seen_.
    std::erase_if(seen_, [this](const auto& item) { return item.second.lastFrame + 2 < frame_; });
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (it->second.lastUse + kIdleFrames < frame_) {
            pixels_ -= it->second.pixels.size();
            it = kept_.erase(it);
        } else {
            ++it;
        }
    }
}

// The raw bytes of everything that decides the picture; a quad of 4 vertices and 6 indices gives
// 17 + 80 + 24 = 121 bytes. The texture goes in by textureId alone, so new pixels under an old id
// would still find the old picture.
std::string StillPictureCache::keyOf(const Primitive& p) {
    std::string key;
    key.reserve(16 + sizeof(SDL_Vertex) * static_cast<std::size_t>(p.vertexCount) +
                sizeof(int) * static_cast<std::size_t>(p.indexCount));
    auto add = [&key](const void* data, std::size_t size) { key.append(static_cast<const char*>(data), size); };
    add(&p.textureId, sizeof p.textureId);
    add(&p.sdlBlend, sizeof p.sdlBlend);
    // Marks where the vertices end and the indices begin, so two primitives cannot run together
    // into the same bytes.
    add(&p.vertexCount, sizeof p.vertexCount);
    const char copied = p.sdlDraw ? 1 : 0;
    add(&copied, 1);
    add(p.vertices, sizeof(SDL_Vertex) * static_cast<std::size_t>(p.vertexCount));
    add(p.indices, sizeof(int) * static_cast<std::size_t>(p.indexCount));
    return key;
}

// The scratch is as large as the target, so the primitive's coordinates hold in it unchanged.
// Returns null when SDL cannot create it, which keep() reports as Failed.
SDL_Texture* StillPictureCache::scratchFor(SDL_Renderer* renderer, int w, int h) {
    int sw = 0, sh = 0;
    if (scratch_ && (scratchOwner_ != renderer || SDL_QueryTexture(scratch_, nullptr, nullptr, &sw, &sh) != 0 ||
                     sw != w || sh != h)) {
        // Another target size: what was kept was kept for the old one.
        clear();
    }
    if (!scratch_) {
        scratch_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        scratchOwner_ = scratch_ ? renderer : nullptr;
    }
    return scratch_;
}

StillPictureCache::Outcome StillPictureCache::keep(SDL_Renderer* renderer, SDL_Surface* surface, const Primitive& p,
                                                   Kept& kept) {
    // The bounds below start from the first vertex, so there has to be one.
    if (p.vertexCount <= 0 || (!p.sdlDraw && p.indexCount <= 0)) return Outcome::Refused;
    float minX = p.vertices[0].position.x, maxX = minX, minY = p.vertices[0].position.y, maxY = minY;
    for (int i = 0; i < p.vertexCount; ++i) {
        const SDL_FPoint& v = p.vertices[i].position;
        // NaN and infinity have no int value, and the bounds are cast to int below.
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return Outcome::Refused;
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    // What SDL may touch, with a margin for filtering at the edges, inside the target.
    const float kFar = 1.0e6f;
    // Keeps the casts to int, and the margin added to them, well within range.
    if (minX < -kFar || minY < -kFar || maxX > kFar || maxY > kFar) return Outcome::Refused;
    // For example, x from 10.4 to 20.2 gives 8 to 23, exclusive at the right: a 15 pixel wide
    // area.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 2);
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 2);
    const int x1 = std::min(surface->w, static_cast<int>(std::ceil(maxX)) + 2);
    const int y1 = std::min(surface->h, static_cast<int>(std::ceil(maxY)) + 2);
    if (x1 <= x0 || y1 <= y0) {
        kept.extent = {};
        return Outcome::Kept;  // off the target: nothing to lay down
    }
    const SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
    const auto width = static_cast<std::size_t>(area.w);
    const std::size_t count = width * static_cast<std::size_t>(area.h);
    // One picture may take at most half the budget, 3145728 pixels, so it cannot push out all the
    // others by its size alone.
    if (count > kPixelBudget / 2) return Outcome::Refused;
    SDL_Texture* scratch = scratchFor(renderer, surface->w, surface->h);
    if (!scratch) return Outcome::Failed;

    // The third background: every channel takes every value somewhere.
    pattern_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u;
        h ^= h >> 15;
        h *= 2246822519u;
        pattern_[i] = h ^ (h >> 13);
    }
    bool ok = SDL_SetRenderTarget(renderer, scratch) == 0;
    // Each pass lays its background, draws the primitive over it and reads the area back. The
    // readback also makes SDL carry out its queued commands, so the passes do not mix.
    for (int pass = 0; ok && pass < 3; ++pass) {
        readback_[pass].resize(count);
        SDL_RenderSetClipRect(renderer, nullptr);
        if (pass < 2) {
            const Uint8 v = pass == 0 ? 0 : 255;
            // Without blending the fill replaces all four channels. Blended, the transparent black
            // of the first pass would leave the old contents standing.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, v, v, v, v);
            ok = SDL_RenderFillRect(renderer, &area) == 0;
        } else {
            ok = SDL_UpdateTexture(scratch, &area, pattern_.data(), area.w * 4) == 0;
        }
        // Set after the fill, which needed its own mode. SDL takes the blend from the texture when
        // there is one, and otherwise from the draw blend mode.
        if (p.texture) {
            SDL_SetTextureBlendMode(p.texture, static_cast<SDL_BlendMode>(p.sdlBlend));
        } else {
            SDL_SetRenderDrawBlendMode(renderer, static_cast<SDL_BlendMode>(p.sdlBlend));
        }
        const bool drawn = p.sdlDraw ? p.sdlDraw(renderer)
                                     : SDL_RenderGeometry(renderer, p.texture, p.vertices, p.vertexCount, p.indices,
                                                          p.indexCount) == 0;
        ok = ok && drawn &&
             SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, readback_[pass].data(), area.w * 4) == 0;
    }
    // Comes before the test of `ok`, so the renderer is back on its default target after a failure
    // as well.
    SDL_SetRenderTarget(renderer, nullptr);
    if (!ok) return Outcome::Failed;

    // How a pixel lays down, from what it gave over black and over white; false when that does not
    // follow the arithmetic of the blend family tried.
    struct Pixel {
        bool drawn = false;
        Kind kind = Kind::Copy;
        std::uint8_t alpha = 255;
    };
    auto classify = [&](int family, std::uint32_t over0, std::uint32_t over1, Pixel& out) {
        // A copied pixel hides its background and comes out the same over both; an untouched one
        // still shows pure black and pure white.
        if (p.sdlBlend == SDL_BLENDMODE_NONE) {
            out.drawn = over0 == over1;
            return out.drawn || (over0 == 0 && over1 == 0xffffffffu);
        }
        // Adding to white leaves white, and the alpha below is not changed; anything else is not
        // this arithmetic.
        if (p.sdlBlend == SDL_BLENDMODE_ADD) {
            out.kind = Kind::Add;
            out.drawn = (over0 & 0xffffffu) != 0;
            return over1 == 0xffffffffu && (over0 >> 24) == 0;
        }
        // What is kept of white: 255 - a, or (255 - a) * 255 / 256, the same in every channel.
        const std::uint32_t white = (over1 >> 24) - (over0 >> 24);
        for (int shift = 0; shift < 24; shift += 8)
            if (((over1 >> shift) & 0xffu) - ((over0 >> shift) & 0xffu) != white) return false;
        out.drawn = !(white == 255 && over0 == 0);
        out.kind = white == 0 ? Kind::Copy : Kind::Blend;
        if (!out.drawn || white == 0) return true;
        if (family == 0) {
            // With white = 155 the alpha is 100.
            out.alpha = static_cast<std::uint8_t>(255 - white);
            return true;
        }
        // 255 - a of 1 and of 0 both keep nothing: either is a copy.
        out.alpha = static_cast<std::uint8_t>(254 - white);
        // In this family white is one less than 255 - a: white = 155 gives a = 99, since 156 * 255
        // >> 8 = 155. A white of 255 cannot come from it.
        return white <= 254;
    };
    // The same arithmetic as layDown(), one pixel at a time. The two have to change together, or
    // the check would vouch for pixels that layDown() does not produce.
    auto predict = [&](int family, const Pixel& px, std::uint32_t x, std::uint32_t d) -> std::uint32_t {
        if (!px.drawn) return d;
        switch (px.kind) {
            case Kind::Copy:
                return x;
            case Kind::Blend: {
                const std::uint8_t* keepOf = keepTable(family).data() + px.alpha * 256;
                std::uint32_t v = 0;
                // No clamp is needed for a white from 1 to 254: x plus what is kept of 255 was
                // read back as one byte, and a smaller d keeps no more than that.
                for (int shift = 0; shift < 32; shift += 8)
                    v |= (((x >> shift) & 0xffu) + keepOf[(d >> shift) & 0xffu]) << shift;
                return v;
            }
            case Kind::Add: {
                std::uint32_t v = d & 0xff000000u;
                for (int shift = 0; shift < 24; shift += 8)
                    v |= std::min(0xffu, ((x >> shift) & 0xffu) + ((d >> shift) & 0xffu)) << shift;
                return v;
            }
        }
        return d;
    };

    // Runs of one kind along each row, every pixel checked against the third background.
    int ex0 = x1, ey0 = y1, ex1 = x0, ey1 = y0;
    std::vector<Pixel> row(width);
    auto attempt = [&](int family) {
        kept.runs.clear();
        kept.pixels.clear();
        kept.alphas.clear();
        kept.family = family;
        ex0 = x1, ey0 = y1, ex1 = x0, ey1 = y0;
        for (int r = 0; r < area.h; ++r) {
            const std::size_t first = static_cast<std::size_t>(r) * width;
            const std::uint32_t* over0 = readback_[0].data() + first;
            for (std::size_t i = 0; i < width; ++i) {
                row[i] = Pixel{};
                // Black and white alone cannot tell the families apart. A white of 127 means alpha
                // 128 in the first and 127 in the second, but of a 128 below they keep 63 and 64,
                // and the pattern shows which one SDL used.
                if (!classify(family, over0[i], readback_[1][first + i], row[i]) ||
                    predict(family, row[i], over0[i], pattern_[first + i]) != readback_[2][first + i])
                    return false;
            }
            std::size_t x = 0;
            while (x < width) {
                if (!row[x].drawn) {
                    ++x;
                    continue;
                }
                // A run ends at an untouched pixel or a change of kind, so a picture with an
                // opaque middle and soft edges gives a blend, a copy and a blend on each such row.
                std::size_t end = x + 1;
                while (end < width && row[end].drawn && row[end].kind == row[x].kind) ++end;
                kept.runs.push_back(
                    Run{x0 + static_cast<int>(x), y0 + r, static_cast<int>(end - x), row[x].kind, kept.pixels.size()});
                kept.pixels.insert(kept.pixels.end(), over0 + x, over0 + end);
                // Copies and additions store an alpha they do not use, so that one offset serves
                // both `pixels` and `alphas`.
                for (std::size_t i = x; i < end; ++i) kept.alphas.push_back(row[i].alpha);
                ex0 = std::min(ex0, x0 + static_cast<int>(x)), ex1 = std::max(ex1, x0 + static_cast<int>(end));
                ey0 = std::min(ey0, y0 + r), ey1 = std::max(ey1, y0 + r + 1);
                x = end;
            }
        }
        return true;
    };
    // The second family changes the arithmetic of see-through pixels alone, so a copy or an
    // addition that failed once would fail again.
    if (!attempt(0) && (p.sdlBlend != SDL_BLENDMODE_BLEND || !attempt(1))) {
        kept.runs.clear();
        kept.pixels.clear();
        kept.alphas.clear();
        return Outcome::Refused;
    }
    // The runs' own bounds, without the margin, so a clip that fits closely round the picture does
    // not rule it out. A wholly transparent picture gets an empty extent.
    kept.extent = kept.runs.empty() ? Area{} : Area{ex0, ey0, ex1 - ex0, ey1 - ey0};
    return Outcome::Kept;
}

// Does no bounds checks: the caller has made sure that the extent lies within the surface, and has
// locked it if need be.
void StillPictureCache::layDown(const Kept& kept, SDL_Surface* surface) const {
    const KeepTable& table = keepTable(kept.family);
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    for (const Run& run : kept.runs) {
        // Steps by the pitch in bytes, as a row of the surface may be longer than its pixels.
        auto* out =
            reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(run.y) * surface->pitch) + run.x;
        const std::uint32_t* in = kept.pixels.data() + run.offset;
        const std::uint8_t* alphas = kept.alphas.data() + run.offset;
        switch (run.kind) {
            case Kind::Copy:
                std::memcpy(out, in, static_cast<std::size_t>(run.length) * 4);
                break;
            case Kind::Blend:
                for (int i = 0; i < run.length; ++i) {
                    const std::uint32_t s = in[i], d = out[i];
                    const std::uint8_t* keepOf = table.data() + alphas[i] * 256;
                    out[i] = ((s & 0xffu) + keepOf[d & 0xffu]) | (((s >> 8) & 0xffu) + keepOf[(d >> 8) & 0xffu]) << 8 |
                             (((s >> 16) & 0xffu) + keepOf[(d >> 16) & 0xffu]) << 16 |
                             ((s >> 24) + keepOf[d >> 24]) << 24;
                }
                break;
            case Kind::Add:
                for (int i = 0; i < run.length; ++i) {
                    const std::uint32_t s = in[i], d = out[i];
                    const std::uint32_t b = std::min(0xffu, (s & 0xffu) + (d & 0xffu));
                    const std::uint32_t g = std::min(0xffu, ((s >> 8) & 0xffu) + ((d >> 8) & 0xffu));
                    const std::uint32_t r = std::min(0xffu, ((s >> 16) & 0xffu) + ((d >> 16) & 0xffu));
                    // The alpha of the surface stays as it was, as keep() required of SDL.
                    out[i] = (d & 0xff000000u) | r << 16 | g << 8 | b;
                }
                break;
        }
    }
}

// Looks through all entries for each one it drops. Entries with an empty extent count for nothing
// here and may be dropped without freeing any pixels.
void StillPictureCache::evict() {
    while (pixels_ > kPixelBudget && !kept_.empty()) {
        auto oldest = kept_.begin();
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        pixels_ -= oldest->second.pixels.size();
        kept_.erase(oldest);
    }
}

bool StillPictureCache::draw(SDL_Renderer* renderer, SDL_Surface* surface, const Primitive& primitive, const Area& clip,
                             const std::function<void()>& beforeDrawing) {
    if (!renderer || !surface || clip.w <= 0 || clip.h <= 0) return false;
    const Area target{0, 0, surface->w, surface->h};
    std::string key = keyOf(primitive);
    const std::uint64_t hash = std::hash<std::string>{}(key);
    auto layDownIfInside = [&](Kept& kept) {
        // Only where SDL would not have been clipped: a clipped draw may sample differently.
        if (kept.extent.w > 0 && (!inside(kept.extent, clip) || !inside(kept.extent, target))) return false;
        kept.lastUse = frame_;
        // Off the target or fully transparent: the draw is done without touching the surface.
        if (kept.extent.w == 0) return true;
        // Comes before the lock, because it may have SDL write to this same surface.
        beforeDrawing();
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
        layDown(kept, surface);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        return true;
    };
    // Two keys can share a hash, so the bytes themselves decide.
    if (auto it = kept_.find(hash); it != kept_.end() && it->second.key == key) return layDownIfInside(it->second);

    Seen& seen = seen_[hash];
    if (seen.key != key) seen = Seen{key, 0, 0, false};
    if (seen.refused) return false;
    // Drawing the same primitive several times in one frame counts once.
    if (seen.lastFrame != frame_) {
        seen.streak = seen.lastFrame + 1 == frame_ && seen.streak > 0 ? seen.streak + 1 : 1;
        seen.lastFrame = frame_;
    }
    // With kStillFrames = 2, a primitive first seen in frame 10 is left to SDL in frames 10 and
    // 11, and is kept and laid down in frame 12.
    if (seen.streak <= kStillFrames) return false;

    Kept kept;
    kept.key = std::move(key);
    // What is queued has to reach the surface before keep() switches the render target. The
    // callback may run again in layDownIfInside(), and it has also run when this ends in false, so
    // it must bear both.
    beforeDrawing();
    const Outcome outcome = keep(renderer, surface, primitive, kept);
    if (outcome != Outcome::Kept) {
        // Not one to keep, or SDL failed: not tried again every frame.
        seen.refused = outcome == Outcome::Refused;
        seen.streak = 0;
        return false;
    }
    // An entry found here has the same hash but another key; the newer picture takes its place.
    if (auto old = kept_.find(hash); old != kept_.end()) {
        pixels_ -= old->second.pixels.size();
        kept_.erase(old);
    }
    // Counted before the move below, which takes the pixels out of `kept`.
    pixels_ += kept.pixels.size();
    Kept& stored = kept_[hash] = std::move(kept);
    stored.lastUse = frame_;
    evict();
    // Looked up again because evict() may have dropped the new entry: when others were used in
    // this frame too, the ages tie and any of them can go. The caller then draws it with SDL.
    auto it = kept_.find(hash);
    return it != kept_.end() && layDownIfInside(it->second);
}

}  // namespace qe::sdl
