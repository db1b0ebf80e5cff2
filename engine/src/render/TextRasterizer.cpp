/*
 * Turns laid-out text into white pictures whose alpha holds the glyph shapes, and draws them as
 * tinted quads. A draw derives a pixel density from the transform and the screen scale, then looks
 * for a picture under a key built from font, size, density and line layout; a miss renders the
 * lines with SDL_ttf and stores the result. Colour is left out of the key, so a label's shadow,
 * outline and text share one picture. The cache holds the references to its textures, while opened
 * fonts are kept apart from it and survive clearing.
 */
#include "engine/render/TextRasterizer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/asset/Texture2D.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace qe {
namespace {

// Densities are taken in quarter steps between these, so a silly node scale cannot ask for a
// picture the size of a wall.
constexpr float kMinDensity = 0.25f;
constexpr float kMaxDensity = 4.0f;
// Fonts are opened at whole pixel sizes within this range (a bigger size is drawn at the largest
// and stretched).
constexpr int kMaxOpenPixels = 400;
// Pictures kept; beyond it the least recently drawn quarter goes.
constexpr std::size_t kCacheLimit = 384;
constexpr const char* kBuiltInFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Rounding to quarters lets small scale changes during an animation reuse a picture: 1.6 becomes
// 6.4, then 6, then 1.5. A density of 0.05 rounds to zero and is lifted to 0.25; zero, negative or
// non-finite input counts as 1.
float quantisedDensity(float density) {
    if (!std::isfinite(density) || density <= 0) return 1.0f;
    return std::clamp(std::round(density * 4.0f) / 4.0f, kMinDensity, kMaxDensity);
}

}  // namespace

struct TextRasterizer::Impl {
    struct Entry {
        RefPtr<Texture2D> texture;
        Rect destination;
        std::uint64_t lastUse = 0;
    };

    std::unordered_map<std::string, Entry> cache;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;  // open for the life of the process
    std::set<std::string> reported;
    std::string fallback;
    // A counter, not a time: it goes up once per lookup, so no two entries share a lastUse value.
    std::uint64_t clock = 0;
    bool triedInit = false;
    bool initialised = false;

    bool ready() {
        if (!triedInit) {
            triedInit = true;
            // Label.cpp measures text through the same font engine and may have started it
            // already, hence the check before starting it. A failed start is remembered and not
            // tried again.
            initialised = TTF_WasInit() || TTF_Init() == 0;
            if (!initialised) logWarning("text: the font engine did not start (%s); no text is drawn", TTF_GetError());
        }
        return initialised;
    }

    // Text is looked up on every draw, so without the set of reported keys one bad font would log
    // a warning each frame.
    void reportOnce(const std::string& what, const std::string& line) {
        if (reported.insert(what).second) logWarning("%s", line.c_str());
    }

    TTF_Font* font(const std::string& path, int pixels) {
        auto key = std::make_pair(path, pixels);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(path.c_str(), pixels);
        if (!f) reportOnce("open:" + path, "text: font \"" + path + "\" cannot be read: " + TTF_GetError());
        // A null is stored too, so an unreadable file is tried once per pixel size.
        fonts[key] = f;
        return f;
    }

    // The label's own font, else the fallback; empty when there is none.
    std::string fontPathFor(const TextRenderInfo& info) {
        if (!info.fontPath.empty()) return info.fontPath;
        std::string path = fallback.empty() ? std::string(kBuiltInFallback) : fallback;
        std::error_code ec;
        // The error_code overload makes a failing file check return false instead of throwing in
        // the middle of a draw.
        if (!std::filesystem::is_regular_file(path, ec)) {
            reportOnce("nofallback",
                       "text: no fallback font at \"" + path + "\"; texts in missing fonts are not drawn");
            return {};
        }
        return path;
    }

    // Runs before the new picture is inserted, so the cache can briefly hold 385 entries. At 385
    // the cutoff is the value at index 96 in order of use, and the 97 entries up to and including
    // it go, leaving 288. Textures returned earlier may lose the cache's reference here.
    void evict() {
        if (cache.size() <= kCacheLimit) return;
        std::vector<std::uint64_t> uses;
        uses.reserve(cache.size());
        for (const auto& [key, entry] : cache) uses.push_back(entry.lastUse);
        std::nth_element(uses.begin(), uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 4), uses.end());
        const std::uint64_t cutoff = uses[uses.size() / 4];
        std::erase_if(cache, [cutoff](const auto& item) { return item.second.lastUse <= cutoff; });
    }

    Texture2D* make(const TextRenderInfo& info, const std::string& path, float density, Rect& destination);
};

Texture2D* TextRasterizer::Impl::make(const TextRenderInfo& info, const std::string& path, float density,
                                      Rect& destination) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes.
    if (!(info.fontSize > 0) || !std::isfinite(info.fontSize)) return nullptr;
    // The cap at a million comes before rounding to keep the conversion to int in range. Size 13
    // at density 1.25 asks for 16.25 pixels and opens at 16, so the scale below is 16/13, about
    // 1.23, not 1.25.
    const int openPixels =
        std::clamp(static_cast<int>(std::lround(std::min(info.fontSize * density, 1.0e6f))), 1, kMaxOpenPixels);
    TTF_Font* f = font(path, openPixels);
    if (!f) return nullptr;
    // Pixels per point actually used (the font size was rounded to whole pixels).
    const float scale = static_cast<float>(openPixels) / info.fontSize;

    struct Rendered {
        SDL_Surface* surface;
        float left;  // points, label space
        float top;
    };
    std::vector<Rendered> rendered;
    const SDL_Color white{255, 255, 255, 255};
    float minX = 0, maxX = 0, maxY = 0, minY = 0;
    bool first = true;
    for (const TextRenderInfo::Line& line : info.lines) {
        // Skipping an empty line does not move the others, since each line carries its own top.
        if (line.text.empty()) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.text.c_str(), white);
        if (!s) continue;
        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? s
                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        // Conversion makes a new surface, so the source is released here even when the conversion
        // failed.
        if (argb != s) SDL_FreeSurface(s);
        if (!argb) continue;
        // The label laid the line out with its own measure; the drawn width may differ a little
        // (hinting at this size, or an estimate for a missing font), so the line is aligned again.
        const float drawnWidth = static_cast<float>(argb->w) / scale;
        float left = line.x;
        if (info.hAlign == TextHAlignment::Center) left = line.x + (line.width - drawnWidth) * 0.5f;
        if (info.hAlign == TextHAlignment::Right) left = line.x + line.width - drawnWidth;
        const float bottom = line.top - static_cast<float>(argb->h) / scale;
        // The first line sets the bounds outright; starting from the zeros would stretch the box
        // to the label's origin.
        if (first) {
            minX = left, maxX = left + drawnWidth, maxY = line.top, minY = bottom;
            first = false;
        } else {
            minX = std::min(minX, left), maxX = std::max(maxX, left + drawnWidth);
            maxY = std::max(maxY, line.top), minY = std::min(minY, bottom);
        }
        rendered.push_back({argb, left, line.top});
    }
    if (rendered.empty()) return nullptr;

    // Whole pixels, with the picture's corner on the point grid of the box.
    const int width = static_cast<int>(std::ceil((maxX - minX) * scale)) + 1;
    // The extra pixel leaves room for line offsets that round up when the surfaces are copied in.
    const int height = static_cast<int>(std::ceil((maxY - minY) * scale)) + 1;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    // Transparent pixels are white as well, so filtering at glyph edges does not blend in black;
    // the quad's colour supplies the tint.
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (const Rendered& r : rendered) {
        const int ox = static_cast<int>(std::lround((r.left - minX) * scale));
        // Label space has y going up and picture rows go down, so the offset is measured from the
        // highest top.
        const int oy = static_cast<int>(std::lround((maxY - r.top) * scale));
        SDL_LockSurface(r.surface);
        for (int y = 0; y < r.surface->h; ++y) {
            const int ty = oy + y;
            if (ty < 0 || ty >= height) continue;
            // Rows are found through the pitch, in bytes, because a surface row may be padded
            // beyond its width.
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(r.surface->pixels) +
                                                       static_cast<std::ptrdiff_t>(y) * r.surface->pitch);
            for (int x = 0; x < r.surface->w; ++x) {
                const int tx = ox + x;
                if (tx < 0 || tx >= width) continue;
                const auto alpha = static_cast<std::uint8_t>(row[x] >> 24);
                std::uint8_t& out = rgba[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) +
                                          static_cast<std::size_t>(tx)) *
                                             4 +
                                         3];
                // Where line boxes overlap, the stronger alpha wins, so the empty part of a later
                // line cannot erase glyphs of an earlier one.
                out = std::max(out, alpha);
            }
        }
        SDL_UnlockSurface(r.surface);
        SDL_FreeSurface(r.surface);
    }

    std::string key = "text:";
    for (const TextRenderInfo::Line& line : info.lines) {
        if (key.size() > 5) key += '\n';
        key += line.text;
    }
    // The size comes from the whole-pixel picture, not the measured bounds, so one texture pixel
    // covers exactly 1/scale points. The top edge stays at maxY and the spare pixels hang off the
    // right and bottom.
    destination = Rect{minX, maxY - static_cast<float>(height) / scale, static_cast<float>(width) / scale,
                       static_cast<float>(height) / scale};
    return Texture2D::createWithPixels(std::move(key), width, height, std::move(rgba));
}

TextRasterizer& TextRasterizer::shared() {
    // Never destroyed: labels may be drawn (and pictures released) during static destruction.
    static auto* rasterizer = new TextRasterizer;
    return *rasterizer;
}

TextRasterizer::TextRasterizer() : impl_(new Impl) {}

TextRasterizer::~TextRasterizer() { delete impl_; }

// No cache clearing is needed: the font path is part of each key, so texts using the fallback get
// new pictures on their next lookup.
void TextRasterizer::setFallbackFont(std::string path) { impl_->fallback = std::move(path); }

std::size_t TextRasterizer::cachedCount() const { return impl_->cache.size(); }

void TextRasterizer::clearCache() { impl_->cache.clear(); }

// Destination is set in label points, and only when a texture is returned. The caller gets a plain
// pointer whose reference belongs to the cache, so it should not be kept past a later call that
// may evict or clear.
Texture2D* TextRasterizer::rasterize(const TextRenderInfo& info, float pixelsPerPoint, Rect& destination) {
    if (info.lines.empty() || !impl_->ready()) return nullptr;
    const std::string path = impl_->fontPathFor(info);
    if (path.empty()) return nullptr;
    const float density = quantisedDensity(pixelsPerPoint);

    std::string key = path;
    key += '\x1f';
    // Everything that shapes the picture must be in the key. Vertical alignment is covered by each
    // line's top.
    key += std::to_string(info.fontSize) + '\x1f' + std::to_string(density) + '\x1f' +
           std::to_string(static_cast<int>(info.hAlign));
    for (const TextRenderInfo::Line& line : info.lines) {
        key += '\x1e';
        key += line.text;
        key +=
            '\x1f' + std::to_string(line.x) + '\x1f' + std::to_string(line.top) + '\x1f' + std::to_string(line.width);
    }
    const std::uint64_t now = ++impl_->clock;
    if (auto it = impl_->cache.find(key); it != impl_->cache.end()) {
        it->second.lastUse = now;
        destination = it->second.destination;
        return it->second.texture.get();
    }
    Texture2D* texture = impl_->make(info, path, density, destination);
    // Failures are not cached, so the same text is attempted again on the next draw.
    if (!texture) return nullptr;
    impl_->evict();
    impl_->cache[key] = Impl::Entry{texture, destination, now};
    return texture;
}

void TextRasterizer::draw(Renderer& renderer, const TextRenderInfo& info, const AffineTransform& transform) {
    // Fully transparent text leaves before any picture is made for it.
    if (info.color.a == 0 || info.lines.empty()) return;
    // The node's own scale (its area scale), times the screen's pixels per design point.
    const float nodeScale = std::sqrt(std::abs(transform.a * transform.d - transform.b * transform.c));
    Director* director = Director::instanceIfAlive();
    // The larger axis is used so text stays sharp when the two differ. With no director, or during
    // its teardown, the scale is 1.
    const float screen = director ? std::max(director->getScaleX(), director->getScaleY()) : 1.0f;
    Rect destination;
    Texture2D* texture = rasterize(info, screen * nodeScale, destination);
    if (!texture) return;
    TexturedQuad quad;
    quad.texture = texture;
    quad.source =
        Rect{0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh())};
    quad.destination = destination;
    quad.transform = transform;
    quad.color = info.color;
    renderer.drawTexturedQuad(quad);
}

}  // namespace qe
