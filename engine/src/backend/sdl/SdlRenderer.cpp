#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "StillPictureCache.h"
#include "engine/core/Log.h"

namespace qe::sdl {

// A picture as one renderer holds it. Owned by the Texture2D (its renderer handle).
struct SdlRenderer::Uploaded {
    std::uint64_t serial = 0;  // the renderer it belongs to
    std::uint64_t id = 0;      // never reused, unlike the address (the still-picture cache's key)
    SDL_Texture* texture = nullptr;
    bool opaque = false;  // every texel has alpha 255
    float width = 0, height = 0;
    // Whether a region (an atlas frame) is opaque, by its packed texel rectangle: a background
    // packed in an atlas with see-through pictures is still copied rather than blended.
    std::unordered_map<std::uint64_t, bool> opaqueRegions;

    bool regionOpaque(const Texture2D& picture, const Rect& source, bool rotated) {
        if (opaque) return true;
        const auto x0 = static_cast<long>(std::floor(source.minX()));
        const auto y0 = static_cast<long>(std::floor(source.minY()));
        // A turned frame's texels are its height wide and its width high.
        const auto w = static_cast<long>(std::ceil(rotated ? source.size.height : source.size.width));
        const auto h = static_cast<long>(std::ceil(rotated ? source.size.width : source.size.height));
        const long tw = picture.getPixelsWide(), th = picture.getPixelsHigh();
        if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > tw || y0 + h > th || w > 0xffff || h > 0xffff)
            return false;
        const std::uint64_t key = (static_cast<std::uint64_t>(x0) << 48) | (static_cast<std::uint64_t>(y0) << 32) |
                                  (static_cast<std::uint64_t>(w) << 16) | static_cast<std::uint64_t>(h);
        if (auto it = opaqueRegions.find(key); it != opaqueRegions.end()) return it->second;
        const auto& rgba = picture.getPixels();
        bool all = true;
        for (long y = y0; all && y < y0 + h; ++y)
            for (long x = x0; all && x < x0 + w; ++x) all = rgba[static_cast<std::size_t>((y * tw + x) * 4 + 3)] == 255;
        opaqueRegions.emplace(key, all);
        return all;
    }
};

namespace {

// The renderers alive now, by serial. A texture that outlives its renderer finds its serial gone:
// SDL destroyed the SDL_Texture together with the renderer, so only the bookkeeping is freed.
// Intentionally never destroyed, so that textures released during static destruction still find it.
std::mutex& registryMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::set<std::uint64_t>& liveRenderers() {
    static auto* live = new std::set<std::uint64_t>;
    return *live;
}
std::atomic<std::uint64_t> g_nextSerial{1};
std::atomic<std::uint64_t> g_nextUpload{1};

bool isLive(std::uint64_t serial) {
    std::lock_guard lock(registryMutex());
    return liveRenderers().count(serial) != 0;
}

SDL_BlendMode toSdl(int mode) { return static_cast<SDL_BlendMode>(mode); }

SDL_Color toSdl(Color4B c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// The texture coordinates' map from pixels must keep the axes apart for SDL's software renderer,
// which draws two triangles that make an upright rectangle as one rectangle copy taken from the
// texture coordinates of two opposite corners only: a picture packed turned in its atlas would come
// out mirrored across its diagonal. Such triangles are sent without shared vertices, which SDL does
// not take for rectangles.
bool keepsAxesApart(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const float px1 = b.position.x - a.position.x, py1 = b.position.y - a.position.y;
    const float px2 = c.position.x - a.position.x, py2 = c.position.y - a.position.y;
    const float det = px1 * py2 - px2 * py1;
    if (std::abs(det) < 1e-6f) return true;  // degenerate: nothing is drawn anyway
    const float tu1 = b.tex_coord.x - a.tex_coord.x, tv1 = b.tex_coord.y - a.tex_coord.y;
    const float tu2 = c.tex_coord.x - a.tex_coord.x, tv2 = c.tex_coord.y - a.tex_coord.y;
    // d(u)/d(y) and d(v)/d(x) of the affine map, relative to the main terms.
    const float dudy = (px1 * tu2 - px2 * tu1) / det;
    const float dvdx = (tv1 * py2 - tv2 * py1) / det;
    const float dudx = (tu1 * py2 - tu2 * py1) / det;
    const float dvdy = (px1 * tv2 - px2 * tv1) / det;
    const float scale = std::max(std::abs(dudx) + std::abs(dvdy), 1e-12f);
    return std::abs(dudy) + std::abs(dvdx) <= 1e-4f * scale;
}

// Each channel of `count` pixels becomes v * keep / 255 (rounded down) plus the same channel of
// `add`: SDL's blend of one colour. x / 255 is (x + 1 + (x >> 8)) >> 8 for every product of two
// channel values.
void dimRow(std::uint32_t* pixels, int count, unsigned keep, std::uint32_t add) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i add4 = _mm_set1_epi32(static_cast<int>(add));
    auto scale = [&](__m128i v) {
        const __m128i x = _mm_mullo_epi16(v, keep16);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const __m128i lo = scale(_mm_unpacklo_epi8(d, zero));
        const __m128i hi = scale(_mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_add_epi8(_mm_packus_epi16(lo, hi), add4));
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t d = pixels[i];
        std::uint32_t v = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const std::uint32_t x = ((d >> shift) & 0xffu) * keep;
            v |= ((x + 1 + (x >> 8)) >> 8) << shift;
        }
        pixels[i] = v + add;
    }
}

}  // namespace

Viewport Viewport::from(const FrameMapping& mapping) {
    Viewport v;
    v.scaleX = mapping.scaleX;
    v.scaleY = mapping.scaleY;
    const Size frame = mapping.frame;
    const Size win = mapping.win;
    v.offsetX = (frame.width - win.width * v.scaleX) / 2;
    v.offsetY = (frame.height - win.height * v.scaleY) / 2;
    v.winHeight = win.height;
    return v;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), serial_(g_nextSerial++) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    std::lock_guard lock(registryMutex());
    liveRenderers().insert(serial_);
}

SdlRenderer::~SdlRenderer() {
    still_.reset();  // its scratch target belongs to the SDL renderer
    batchOwner_.reset();
    for (SDL_Texture* spare : spareLayers_) SDL_DestroyTexture(spare);
    if (readback_) SDL_DestroyTexture(readback_);
    for (Layer& layer : layers_) SDL_DestroyTexture(layer.target);
    // Textures uploaded by this renderer stay with their Texture2D objects; from now on they free
    // only their bookkeeping (the SDL renderer, which the caller destroys next, takes its textures).
    std::lock_guard lock(registryMutex());
    liveRenderers().erase(serial_);
}

void SdlRenderer::beginFrame(const Viewport& viewport, Color4B clear) {
    viewport_ = viewport;
    stats_ = {};
    clips_.clear();
    if (SDL_GetRendererOutputSize(renderer_, &pixelsWide_, &pixelsHigh_) != 0) pixelsWide_ = pixelsHigh_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    baseClips_ = 0;
    if (still_) still_->beginFrame();
}

void SdlRenderer::beginPartialFrame(const Viewport& viewport, const Rect& worldRect, Color4B clear) {
    viewport_ = viewport;
    stats_ = {};
    clips_.clear();
    if (SDL_GetRendererOutputSize(renderer_, &pixelsWide_, &pixelsHigh_) != 0) pixelsWide_ = pixelsHigh_ = 0;
    // The rectangle in whole pixels, a pixel wider each side for the edges' smoothing.
    const Vec2 a = viewport_.toPixels({worldRect.minX(), worldRect.maxY()});
    const Vec2 b = viewport_.toPixels({worldRect.maxX(), worldRect.minY()});
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x))) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y))) - 1);
    const int x1 = std::min(pixelsWide_, static_cast<int>(std::ceil(std::max(a.x, b.x))) + 1);
    const int y1 = std::min(pixelsHigh_, static_cast<int>(std::ceil(std::max(a.y, b.y))) + 1);
    const PixelRect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    const SDL_Rect fill{r.x, r.y, r.w, r.h};
    SDL_RenderFillRect(renderer_, &fill);
    // Everything the frame draws stays inside: the rest of the target keeps its picture.
    clips_.push_back(r);
    baseClips_ = 1;
    applyClip();
    if (still_) still_->beginFrame();
}

void SdlRenderer::endFrame() {
    flush();
    if (!layers_.empty()) {
        logWarning("renderer: %zu layer(s) left open at the end of a frame", layers_.size());
        while (!layers_.empty()) endLayer(255, {});
    }
    if (clips_.size() > baseClips_) {
        logWarning("renderer: %zu clip(s) left open at the end of a frame", clips_.size() - baseClips_);
        clips_.clear();
        applyClip();
    }
    if (baseClips_ > 0) {
        clips_.clear();
        applyClip();
        baseClips_ = 0;
    }
    batchOwner_.reset();
}

// --- textures -------------------------------------------------------------------------------------

SdlRenderer::Uploaded* SdlRenderer::upload(const Texture2D& texture) {
    if (auto* existing = static_cast<Uploaded*>(texture.rendererHandle()); existing && existing->serial == serial_)
        return existing;
    const int w = texture.getPixelsWide();
    const int h = texture.getPixelsHigh();
    const auto& rgba = texture.getPixels();
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return nullptr;
    SDL_Texture* sdlTexture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!sdlTexture) {
        if (failedUploads_.insert(texture.getKey()).second)
            logWarning("renderer: picture \"%s\" (%d x %d) cannot be uploaded: %s", texture.getKey().c_str(), w, h,
                       SDL_GetError());
        return nullptr;
    }
    // The texture cache keeps straight RGBA bytes; the renderers draw ARGB words fastest.
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    bool opaque = true;
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        opaque = opaque && p[3] == 255;
        argb[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    SDL_UpdateTexture(sdlTexture, nullptr, argb.data(), w * 4);
    SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
    auto* uploaded =
        new Uploaded{serial_, g_nextUpload++, sdlTexture, opaque, static_cast<float>(w), static_cast<float>(h), {}};
    const_cast<Texture2D&>(texture).setRendererHandle(uploaded, [](void* handle) {
        auto* u = static_cast<Uploaded*>(handle);
        if (isLive(u->serial)) SDL_DestroyTexture(u->texture);
        delete u;
    });
    ++stats_.uploads;
    return uploaded;
}

int SdlRenderer::sdlBlendFor(BlendMode mode, bool opaqueTexture, bool opaqueColours) const {
    switch (mode) {
        case BlendMode::Normal:
            // Nothing to blend when every texel and vertex is opaque: a straight copy is much faster
            // for the software renderer (full-screen backgrounds).
            return opaqueTexture && opaqueColours ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

// --- batching -------------------------------------------------------------------------------------

void SdlRenderer::useBatch(SDL_Texture* texture, const Texture2D* owner, int sdlBlend) {
    if (texture == batchTexture_ && sdlBlend == batchBlend_) return;
    flush();
    batchTexture_ = texture;
    batchOwner_ = const_cast<Texture2D*>(owner);
    batchBlend_ = sdlBlend;
}

void SdlRenderer::flush() {
    if (!indices_.empty()) {
        if (batchTexture_) {
            SDL_SetTextureBlendMode(batchTexture_, toSdl(batchBlend_));
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, toSdl(batchBlend_));
        }
        if (SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size())) != 0) {
            static bool reported = false;
            if (!reported) {
                reported = true;
                logWarning("renderer: drawing failed: %s", SDL_GetError());
            }
        }
        ++stats_.drawCalls;
    }
    vertices_.clear();
    indices_.clear();
}

// --- primitives -----------------------------------------------------------------------------------

void SdlRenderer::drawTexturedQuad(const TexturedQuad& quad) {
    if (!quad.texture || clippedAway() || quad.color.a == 0) return;
    Uploaded* up = upload(*quad.texture);
    if (!up) return;
    const bool opaqueColour = quad.color.a == 255;
    const bool opaqueTexels =
        opaqueColour && quad.blend == BlendMode::Normal && up->regionOpaque(*quad.texture, quad.source, quad.rotated);
    useBatch(up->texture, quad.texture, sdlBlendFor(quad.blend, opaqueTexels, opaqueColour));

    const std::array<Vec2, 4> corners = quadCorners(quad.destination, quad.transform);
    const std::array<Vec2, 4> uv = quadTexCoords(quad);
    const SDL_Color colour = toSdl(quad.color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = viewport_.toPixels(corners[i]);
        v[i] = SDL_Vertex{{p.x, p.y}, colour, {uv[i].x / up->width, uv[i].y / up->height}};
    }
    // Corners: bottom left, bottom right, top left, top right.
    const bool upright =
        keepsAxesApart(v[0], v[1], v[2]) && v[0].position.y == v[1].position.y && v[0].position.x == v[2].position.x;
    if (software_ && !upright && copyTurned(*up, v, batchBlend_)) {
        ++stats_.primitives;
        return;
    }
    // The quad as SDL gets it: four shared corners, or six of its own (see keepsAxesApart).
    SDL_Vertex own[6];
    int ownIndices[6];
    int count = 0;
    if (keepsAxesApart(v[0], v[1], v[2])) {
        std::copy(v, v + 4, own);
        count = 4;
        const int shared[6] = {0, 1, 2, 2, 1, 3};
        std::copy(shared, shared + 6, ownIndices);
    } else {
        int i = 0;
        for (int k : {0, 1, 2, 2, 1, 3}) {
            own[i] = v[k];
            ownIndices[i] = i;
            ++i;
        }
        count = 6;
    }
    ++stats_.primitives;
    if (drawStill(up, own, count, ownIndices, 6, batchBlend_)) {
        ++stats_.stillDraws;
        return;
    }
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), own, own + count);
    for (int k : ownIndices) indices_.push_back(base + k);
    stats_.triangles += 2;
}

void SdlRenderer::drawColorQuad(const ColorQuad& quad) {
    if (clippedAway()) return;
    bool opaque = true;
    bool invisible = true;
    for (const Color4B& c : quad.corners) {
        opaque = opaque && c.a == 255;
        invisible = invisible && c.a == 0;
    }
    if (invisible && quad.blend != BlendMode::Opaque) return;
    if (!opaque && blendIntoSurface(quad)) {
        ++stats_.primitives;
        ++stats_.directBlends;
        return;
    }
    useBatch(nullptr, nullptr, sdlBlendFor(quad.blend, true, opaque));
    const std::array<Vec2, 4> corners = quadCorners(quad.destination, quad.transform);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = viewport_.toPixels(corners[i]);
        v[i] = SDL_Vertex{{p.x, p.y}, toSdl(quad.corners[i]), {0, 0}};
    }
    static constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    ++stats_.primitives;
    if (drawStill(nullptr, v, 4, kQuadIndices, 6, batchBlend_)) {
        ++stats_.stillDraws;
        return;
    }
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), v, v + 4);
    for (int k : kQuadIndices) indices_.push_back(base + k);
    stats_.triangles += 2;
}

bool SdlRenderer::surfaceDrawable() const {
    if (!surface_ || !layers_.empty() || SDL_GetRenderTarget(renderer_)) return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return sx == 1.0f && sy == 1.0f;
}

bool SdlRenderer::drawStill(const Uploaded* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount, int sdlBlend) {
    if (!still_ || (sdlBlend != SDL_BLENDMODE_BLEND && sdlBlend != SDL_BLENDMODE_ADD && sdlBlend != SDL_BLENDMODE_NONE))
        return false;
    // SDL takes the triangles of one call two by two (two that make an upright rectangle are drawn
    // as one): a primitive that would follow an odd number of triangles in the batch is left to
    // SDL, so that the pairs stay what they were.
    if ((indexCount / 3) % 2 != 0 || (indices_.size() / 3) % 2 != 0 || !surfaceDrawable()) return false;
    const PixelRect clip = clips_.empty() ? PixelRect{0, 0, pixelsWide_, pixelsHigh_} : clips_.back();
    StillPictureCache::Primitive primitive;
    primitive.textureId = texture ? texture->id : 0;
    primitive.texture = texture ? texture->texture : nullptr;
    primitive.sdlBlend = sdlBlend;
    primitive.vertices = vertices;
    primitive.vertexCount = vertexCount;
    primitive.indices = indices;
    primitive.indexCount = indexCount;
    bool touched = false;
    const bool drawn = still_->draw(renderer_, surface_, primitive, {clip.x, clip.y, clip.w, clip.h}, [&] {
        // What is batched and what SDL still holds lies below.
        flush();
        SDL_RenderFlush(renderer_);
        touched = true;
    });
    if (touched) applyClip();  // keeping a picture draws into a target of its own
    return drawn;
}

void SdlRenderer::setSoftwareSurface(SDL_Surface* surface) {
    surface_ = software_ && surface && surface->format && surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? surface
                                                                                                              : nullptr;
    if (surface_ && SDL_RenderTargetSupported(renderer_)) {
        if (!still_) still_ = std::make_unique<StillPictureCache>();
    } else {
        still_.reset();
    }
}

bool SdlRenderer::blendIntoSurface(const ColorQuad& quad) {
    if (!surface_ || quad.blend != BlendMode::Normal || !layers_.empty() || SDL_GetRenderTarget(renderer_))
        return false;
    const Color4B c = quad.corners[0];
    for (const Color4B& corner : quad.corners)
        if (corner.r != c.r || corner.g != c.g || corner.b != c.b || corner.a != c.a) return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    if (sx != 1.0f || sy != 1.0f) return false;
    // Only an upright rectangle on whole pixels: SDL's coverage of its edges is then exactly the
    // pixels inside.
    const std::array<Vec2, 4> corners = quadCorners(quad.destination, quad.transform);
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = viewport_.toPixels(corners[i]);
        if (p[i].x != std::floor(p[i].x) || p[i].y != std::floor(p[i].y)) return false;
    }
    // Corners: bottom left, bottom right, top left, top right.
    if (p[0].y != p[1].y || p[2].y != p[3].y || p[0].x != p[2].x || p[1].x != p[3].x) return false;
    const float fx0 = std::min(p[0].x, p[1].x), fx1 = std::max(p[0].x, p[1].x);
    const float fy0 = std::min(p[0].y, p[2].y), fy1 = std::max(p[0].y, p[2].y);
    if (fx0 < -1e6f || fx1 > 1e6f || fy0 < -1e6f || fy1 > 1e6f) return false;
    int x0 = std::max(0, static_cast<int>(fx0)), x1 = std::min(surface_->w, static_cast<int>(fx1));
    int y0 = std::max(0, static_cast<int>(fy0)), y1 = std::min(surface_->h, static_cast<int>(fy1));
    if (!clips_.empty()) {
        const PixelRect& r = clips_.back();
        x0 = std::max(x0, r.x), y0 = std::max(y0, r.y);
        x1 = std::min(x1, r.x + r.w), y1 = std::min(y1, r.y + r.h);
    }
    flush();
    SDL_RenderFlush(renderer_);  // what SDL still holds lies below
    if (x1 <= x0 || y1 <= y0) return true;
    if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return false;
    // SDL's blend of a colour: each channel becomes d * (255 - a) / 255 + c * a / 255 (the alpha
    // channel adds a), in whole numbers. The second term cannot carry into the next channel (the
    // sum is at most 255), so it is added to the whole pixel.
    const unsigned a = c.a;
    const std::uint32_t add = (c.b * a / 255) | (c.g * a / 255) << 8 | (c.r * a / 255) << 16 | a << 24;
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * surface_->pitch);
        dimRow(row + x0, x1 - x0, 255 - a, add);
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    return true;
}

void SdlRenderer::drawTriangles(const TriangleMesh& mesh) {
    if (clippedAway() || mesh.triangleCount() == 0) return;
    Uploaded* up = nullptr;
    if (mesh.texture) {
        up = upload(*mesh.texture);
        if (!up) return;
    }
    bool opaqueColours = true;
    for (const Vertex& vertex : mesh.vertices) opaqueColours = opaqueColours && vertex.color.a == 255;
    useBatch(up ? up->texture : nullptr, mesh.texture, sdlBlendFor(mesh.blend, up ? up->opaque : true, opaqueColours));

    // The mesh on its own first, as SDL would get it alone.
    meshVertices_.clear();
    meshIndices_.clear();
    for (const Vertex& vertex : mesh.vertices) {
        const Vec2 p = viewport_.toPixels(mesh.transform.apply(vertex.position));
        const Vec2 uv = up ? Vec2{vertex.texCoord.x / up->width, vertex.texCoord.y / up->height} : Vec2{};
        meshVertices_.push_back(SDL_Vertex{{p.x, p.y}, toSdl(vertex.color), {uv.x, uv.y}});
    }
    const std::size_t count = mesh.vertices.size();
    auto index = [&](std::size_t i) -> std::size_t { return mesh.indices.empty() ? i : mesh.indices[i]; };
    const std::size_t indexCount =
        mesh.indices.empty() ? count - count % 3 : mesh.indices.size() - mesh.indices.size() % 3;

    bool shared = true;
    if (up) {
        for (std::size_t i = 0; shared && i < indexCount; i += 3) {
            const std::size_t a = index(i), b = index(i + 1), c = index(i + 2);
            if (a >= count || b >= count || c >= count) continue;
            shared = keepsAxesApart(meshVertices_[a], meshVertices_[b], meshVertices_[c]);
        }
    }
    int drawn = 0;
    if (shared) {
        for (std::size_t i = 0; i < indexCount; i += 3) {
            const std::size_t a = index(i), b = index(i + 1), c = index(i + 2);
            if (a >= count || b >= count || c >= count) continue;  // a broken index drops its triangle
            for (std::size_t k : {a, b, c}) meshIndices_.push_back(static_cast<int>(k));
            ++drawn;
        }
    } else {
        // Every triangle gets vertices of its own (see keepsAxesApart).
        std::vector<SDL_Vertex> own;
        own.swap(meshVertices_);
        for (std::size_t i = 0; i < indexCount; i += 3) {
            const std::size_t a = index(i), b = index(i + 1), c = index(i + 2);
            if (a >= count || b >= count || c >= count) continue;
            for (std::size_t k : {a, b, c}) {
                meshIndices_.push_back(static_cast<int>(meshVertices_.size()));
                meshVertices_.push_back(own[k]);
            }
            ++drawn;
        }
    }
    ++stats_.primitives;
    if (drawn > 0 && drawStill(up, meshVertices_.data(), static_cast<int>(meshVertices_.size()), meshIndices_.data(),
                               static_cast<int>(meshIndices_.size()), batchBlend_)) {
        ++stats_.stillDraws;
        return;
    }
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), meshVertices_.begin(), meshVertices_.end());
    for (int k : meshIndices_) indices_.push_back(base + k);
    stats_.triangles += drawn;
}

bool SdlRenderer::copyTurned(const Uploaded& texture, const SDL_Vertex (&corners)[4], int sdlBlend) {
    // The corners whose texture coordinates are the source rectangle's top left, top right and
    // bottom left corners: they give the directions of the source's x and y axes on screen.
    float u0 = corners[0].tex_coord.x, u1 = u0, v0 = corners[0].tex_coord.y, v1 = v0;
    for (const SDL_Vertex& c : corners) {
        u0 = std::min(u0, c.tex_coord.x), u1 = std::max(u1, c.tex_coord.x);
        v0 = std::min(v0, c.tex_coord.y), v1 = std::max(v1, c.tex_coord.y);
    }
    auto cornerAt = [&](float u, float v) -> const SDL_Vertex* {
        for (const SDL_Vertex& c : corners)
            if (std::abs(c.tex_coord.x - u) < 1e-6f && std::abs(c.tex_coord.y - v) < 1e-6f) return &c;
        return nullptr;
    };
    const SDL_Vertex* tl = cornerAt(u0, v0);
    const SDL_Vertex* tr = cornerAt(u1, v0);
    const SDL_Vertex* bl = cornerAt(u0, v1);
    if (!tl || !tr || !bl || tl == tr || tl == bl) return false;
    const float ex = tr->position.x - tl->position.x, ey = tr->position.y - tl->position.y;
    const float fx = bl->position.x - tl->position.x, fy = bl->position.y - tl->position.y;
    const float w = std::hypot(ex, ey), h = std::hypot(fx, fy);
    if (w < 0.5f || h < 0.5f) return false;
    // Only a rectangle on screen can be a rotated copy; a skewed quad stays triangles.
    if (std::abs(ex * fx + ey * fy) > 1e-3f * w * h) return false;
    // Screen y points down: the source's y axis is its x axis turned a quarter clockwise unless the
    // picture is mirrored, which SDL expresses as a vertical flip of the source.
    const bool mirrored = ex * fy - ey * fx < 0;
    const double angle = std::atan2(ey, ex) * 180.0 / 3.14159265358979323846;

    float cx = 0, cy = 0;
    for (const SDL_Vertex& c : corners) cx += c.position.x * 0.25f, cy += c.position.y * 0.25f;
    const SDL_FRect destination{cx - w / 2, cy - h / 2, w, h};
    const SDL_Rect source{static_cast<int>(std::lround(u0 * texture.width)),
                          static_cast<int>(std::lround(v0 * texture.height)),
                          static_cast<int>(std::lround((u1 - u0) * texture.width)),
                          static_cast<int>(std::lround((v1 - v0) * texture.height))};
    if (source.w <= 0 || source.h <= 0) return false;
    // The texture's linear filtering makes it a smooth rotation: a slightly turned pet part keeps a
    // clean outline (nearest texels, as SDL's software triangles take them, look torn), at about
    // three times the cost of a nearest one. A quarter turn at the picture's own size (a frame
    // packed turned, drawn upright) moves whole texels, so it takes the fast nearest way.
    // (SDL stretches the source to the destination's size first and turns the result, so the sizes
    // compare unturned.)
    const bool exactTurn = std::abs(angle - 90.0 * std::round(angle / 90.0)) < 1e-3 &&
                           std::abs(w - static_cast<float>(source.w)) < 0.01f &&
                           std::abs(h - static_cast<float>(source.h)) < 0.01f;
    const SDL_Color colour = corners[0].color;
    auto sdlDraw = [&](SDL_Renderer* renderer) {
        SDL_SetTextureBlendMode(texture.texture, toSdl(sdlBlend));
        SDL_SetTextureColorMod(texture.texture, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(texture.texture, colour.a);
        if (exactTurn) SDL_SetTextureScaleMode(texture.texture, SDL_ScaleModeNearest);
        const int result = SDL_RenderCopyExF(renderer, texture.texture, &source, &destination, angle, nullptr,
                                             mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        // Geometry takes its colours from the vertices; the texture's own settings are put back.
        if (exactTurn) SDL_SetTextureScaleMode(texture.texture, SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(texture.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture.texture, 255);
        return result == 0;
    };
    // A turned picture that stands still (a pet at rest) is laid down again like any other.
    if (still_ && surfaceDrawable()) {
        StillPictureCache::Primitive primitive;
        primitive.textureId = texture.id;
        primitive.texture = texture.texture;
        primitive.sdlBlend = sdlBlend;
        primitive.vertices = corners;
        primitive.vertexCount = 4;
        primitive.sdlDraw = sdlDraw;
        const PixelRect clip = clips_.empty() ? PixelRect{0, 0, pixelsWide_, pixelsHigh_} : clips_.back();
        bool touched = false;
        const bool drawn = still_->draw(renderer_, surface_, primitive, {clip.x, clip.y, clip.w, clip.h}, [&] {
            flush();
            SDL_RenderFlush(renderer_);
            touched = true;
        });
        if (touched) applyClip();
        if (drawn) {
            ++stats_.stillDraws;
            return true;
        }
    }
    flush();
    const bool drawn = sdlDraw(renderer_);
    ++stats_.drawCalls;
    ++stats_.turnedCopies;
    return drawn;
}

// --- clips ----------------------------------------------------------------------------------------

void SdlRenderer::pushClipRect(const Rect& worldRect) {
    flush();
    const Vec2 a = viewport_.toPixels({worldRect.minX(), worldRect.maxY()});  // top left in pixels
    const Vec2 b = viewport_.toPixels({worldRect.maxX(), worldRect.minY()});
    const auto x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
    const auto y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    const auto x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    const auto y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    PixelRect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!clips_.empty()) {
        const PixelRect& o = clips_.back();
        const int ix0 = std::max(r.x, o.x), iy0 = std::max(r.y, o.y);
        const int ix1 = std::min(r.x + r.w, o.x + o.w), iy1 = std::min(r.y + r.h, o.y + o.h);
        r = {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
    }
    clips_.push_back(r);
    applyClip();
}

void SdlRenderer::popClipRect() {
    const std::size_t floor = layers_.empty() ? baseClips_ : layers_.back().clipDepth;
    if (clips_.size() <= floor) {
        if (unbalancedPops_++ == 0) logWarning("renderer: a clip was popped that was never pushed");
        return;
    }
    flush();
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const PixelRect& r = clips_.back();
    // An empty clip draws nothing; clippedAway() skips the primitives before they reach SDL, which
    // would take an empty rectangle for no clipping at all.
    if (r.w <= 0 || r.h <= 0) return;
    SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_RenderSetClipRect(renderer_, &rect);
}

// --- layers ---------------------------------------------------------------------------------------

void SdlRenderer::compositeLayer(SDL_Texture* layer, std::uint8_t opacity, const std::vector<Vec2>& maskFan) {
    if (!maskFan.empty() && maskFan.size() < 3) return;
    const auto w = static_cast<float>(pixelsWide_);
    const auto h = static_cast<float>(pixelsHigh_);
    std::vector<SDL_Vertex> fan;
    for (const Vec2& point : maskFan) {
        const Vec2 p = viewport_.toPixels(point);
        fan.push_back(SDL_Vertex{{p.x, p.y}, SDL_Color{255, 255, 255, opacity}, {p.x / w, p.y / h}});
    }
    // A whole layer, or one cut to an upright rectangle, is a plain copy (through a clip).
    const bool rectangle = fan.size() == 4 && fan[0].position.y == fan[1].position.y &&
                           fan[1].position.x == fan[2].position.x && fan[2].position.y == fan[3].position.y &&
                           fan[3].position.x == fan[0].position.x;
    if (fan.empty() || rectangle) {
        bool clipped = false;
        if (rectangle) {
            const float x0 = std::min(fan[0].position.x, fan[2].position.x),
                        x1 = std::max(fan[0].position.x, fan[2].position.x);
            const float y0 = std::min(fan[0].position.y, fan[2].position.y),
                        y1 = std::max(fan[0].position.y, fan[2].position.y);
            PixelRect r{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                        static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
            if (!clips_.empty()) {
                const PixelRect& o = clips_.back();
                const int ix0 = std::max(r.x, o.x), iy0 = std::max(r.y, o.y);
                r = {ix0, iy0, std::min(r.x + r.w, o.x + o.w) - ix0, std::min(r.y + r.h, o.y + o.h) - iy0};
            }
            if (r.w <= 0 || r.h <= 0) return;
            const SDL_Rect rect{r.x, r.y, r.w, r.h};
            SDL_RenderSetClipRect(renderer_, &rect);
            clipped = true;
        }
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(layer, opacity);
        SDL_RenderCopy(renderer_, layer, nullptr, nullptr);
        SDL_SetTextureAlphaMod(layer, 255);
        if (clipped) applyClip();
        ++stats_.drawCalls;
        return;
    }
    SDL_Texture* source = layer;
    if (software_) {
        // Read the layer back into a static texture, which the software triangles can take.
        int rw = 0, rh = 0;
        if (readback_ &&
            (SDL_QueryTexture(readback_, nullptr, nullptr, &rw, &rh) != 0 || rw != pixelsWide_ || rh != pixelsHigh_)) {
            SDL_DestroyTexture(readback_);
            readback_ = nullptr;
        }
        if (!readback_)
            readback_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pixelsWide_,
                                          pixelsHigh_);
        if (!readback_) return;
        readbackPixels_.resize(static_cast<std::size_t>(pixelsWide_) * static_cast<std::size_t>(pixelsHigh_));
        SDL_Texture* below = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, layer);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, readbackPixels_.data(), pixelsWide_ * 4);
        SDL_SetRenderTarget(renderer_, below);
        applyClip();
        SDL_UpdateTexture(readback_, nullptr, readbackPixels_.data(), pixelsWide_ * 4);
        source = readback_;
    }
    std::vector<int> indices;
    for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, source, fan.data(), static_cast<int>(fan.size()), indices.data(),
                       static_cast<int>(indices.size()));
    ++stats_.drawCalls;
}

SDL_Texture* SdlRenderer::acquireLayerTexture() {
    while (!spareLayers_.empty()) {
        SDL_Texture* spare = spareLayers_.back();
        spareLayers_.pop_back();
        int w = 0, h = 0;
        if (SDL_QueryTexture(spare, nullptr, nullptr, &w, &h) == 0 && w == pixelsWide_ && h == pixelsHigh_)
            return spare;
        SDL_DestroyTexture(spare);  // the window changed size since
    }
    return SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pixelsWide_, pixelsHigh_);
}

bool SdlRenderer::beginLayer() {
    if (pixelsWide_ <= 0 || pixelsHigh_ <= 0 || !SDL_RenderTargetSupported(renderer_)) return false;
    flush();
    SDL_Texture* target = acquireLayerTexture();
    if (!target) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, target) != 0) {
        spareLayers_.push_back(target);
        return false;
    }
    layers_.push_back(Layer{target, previous, clips_.size()});
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The clips in force go on inside the layer (SDL keeps one clip per target).
    applyClip();
    return true;
}

void SdlRenderer::endLayer(std::uint8_t opacity, const std::vector<Vec2>& maskFan) {
    if (layers_.empty()) {
        logWarning("renderer: a layer was ended that was never begun");
        return;
    }
    flush();
    Layer layer = layers_.back();
    layers_.pop_back();
    if (clips_.size() > layer.clipDepth) {
        logWarning("renderer: %zu clip(s) left open inside a layer", clips_.size() - layer.clipDepth);
        clips_.resize(layer.clipDepth);
    }
    SDL_SetRenderTarget(renderer_, layer.previousTarget);
    applyClip();
    if (opacity > 0 && !clippedAway()) compositeLayer(layer.target, opacity, maskFan);
    spareLayers_.push_back(layer.target);
}

}  // namespace qe::sdl
