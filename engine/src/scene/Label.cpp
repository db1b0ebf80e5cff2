#include "engine/scene/Label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/asset/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/TextRasterizer.h"

namespace qe {
namespace {

// Fonts are opened at whole point sizes within this range; bigger or smaller texts are measured
// at the nearest end and scaled, so a silly size in a layout file cannot make the font engine
// allocate glyphs the size of a wall.
constexpr int kMinOpenSize = 1;
constexpr int kMaxOpenSize = 400;
// Without the font file: average advance and line height as fractions of the size, close to the
// game's rounded display fonts.
constexpr float kEstimatedAdvance = 0.55f;
constexpr float kEstimatedLineHeight = 1.2f;

// Replaces every byte that does not start a well-formed UTF-8 sequence with '?', so measuring
// never sees broken text (a text field may hold half of a character while the game edits it).
std::string sanitizedUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const std::size_t len = utf8::sequenceLength(in, i);
        if (len > 0) {
            out.append(in.substr(i, len));
            i += len;
        } else {
            out.push_back('?');
            ++i;
        }
    }
    return out;
}

class FontCache {
public:
    static FontCache& shared() {
        static FontCache cache;
        return cache;
    }

    // The resolved path of a font file, or "" (logged once per name) when it is not shipped.
    std::string resolve(std::string_view fontFile) {
        if (fontFile.empty()) return {};
        std::string path = FileUtils::getInstance().fullPathForFilename(fontFile);
        if (path.empty() && reportedMissing_.insert(std::string(fontFile)).second)
            logWarning("font \"%.*s\" not found; text sizes are estimated", static_cast<int>(fontFile.size()),
                       fontFile.data());
        return path;
    }

    // A font opened at `pointSize` (already clamped), or null when the file cannot be read.
    TTF_Font* font(const std::string& path, int pointSize) {
        if (path.empty() || !ready()) return nullptr;
        auto key = std::make_pair(path, pointSize);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(path.c_str(), pointSize);
        if (!f && brokenFiles_.insert(path).second)
            logWarning("font \"%s\" cannot be read (%s); text sizes are estimated", path.c_str(), TTF_GetError());
        fonts_[key] = f;  // a failure is remembered too, so it is tried once
        return f;
    }

    // At exit: the fonts go back to the font engine (leak checkers look after static destructors).
    ~FontCache() {
        for (auto& [key, font] : fonts_)
            if (font) TTF_CloseFont(font);
        if (initialised_) TTF_Quit();
    }

private:
    FontCache() = default;

    bool ready() {
        if (!triedInit_) {
            triedInit_ = true;
            initialised_ = TTF_WasInit() || TTF_Init() == 0;
            if (!initialised_)
                logWarning("the font engine did not start (%s); text sizes are estimated", TTF_GetError());
        }
        return initialised_;
    }

    // Fonts stay open for the life of the process; the game uses a handful.
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> reportedMissing_;
    std::set<std::string> brokenFiles_;
    bool triedInit_ = false;
    bool initialised_ = false;
};

struct Metrics {
    TTF_Font* font = nullptr;
    float scale = 1.0f;  // design points per font pixel
    float size = 0.0f;
};

Metrics metricsFor(const std::string& path, float fontSize) {
    Metrics m;
    m.size = std::isfinite(fontSize) && fontSize > 0 ? fontSize : 0.0f;
    if (m.size <= 0) return m;
    int open = std::clamp(static_cast<int>(std::lround(std::min(m.size, 1.0e6f))), kMinOpenSize, kMaxOpenSize);
    m.font = FontCache::shared().font(path, open);
    m.scale = m.size / static_cast<float>(open);
    return m;
}

float lineWidth(const Metrics& m, std::string_view line) {
    if (m.size <= 0 || line.empty()) return 0.0f;
    if (m.font) {
        int w = 0, h = 0;
        std::string text(line);
        if (TTF_SizeUTF8(m.font, text.c_str(), &w, &h) == 0) return static_cast<float>(w) * m.scale;
    }
    return static_cast<float>(utf8::codePointCount(line)) * m.size * kEstimatedAdvance;
}

float lineHeight(const Metrics& m) {
    if (m.size <= 0) return 0.0f;
    if (m.font) return static_cast<float>(TTF_FontLineSkip(m.font)) * m.scale;
    return m.size * kEstimatedLineHeight;
}

// Greedy wrap of one paragraph at spaces; words wider than the line are broken between
// characters.
void wrapParagraph(const Metrics& m, std::string_view para, float maxWidth, std::vector<std::string>& out) {
    if (maxWidth <= 0 || lineWidth(m, para) <= maxWidth) {
        out.emplace_back(para);
        return;
    }
    std::string current;
    auto flush = [&] {
        out.push_back(current);
        current.clear();
    };
    std::size_t i = 0;
    while (i <= para.size()) {
        std::size_t end = para.find(' ', i);
        if (end == std::string_view::npos) end = para.size();
        std::string_view word = para.substr(i, end - i);
        std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
        if (lineWidth(m, candidate) <= maxWidth) {
            current = std::move(candidate);
        } else {
            if (!current.empty()) flush();
            // The word alone may still be too wide: cut it into pieces that fit (at least one
            // character a line, so a very narrow label still ends).
            std::string piece;
            for (std::size_t k = 0; k < word.size();) {
                std::size_t len = utf8::charLength(word, k);
                std::string next = piece + std::string(word.substr(k, len));
                if (!piece.empty() && lineWidth(m, next) > maxWidth) {
                    out.push_back(piece);
                    piece = std::string(word.substr(k, len));
                } else {
                    piece = std::move(next);
                }
                k += len;
            }
            current = std::move(piece);
        }
        i = end + 1;
    }
    out.push_back(current);
}

}  // namespace

Label* Label::create() { return createWithInit<Label>(); }

Label* Label::createWithTTF(std::string text, std::string fontFile, float fontSize, const Size& dimensions,
                            TextHAlignment hAlign, TextVAlignment vAlign) {
    Label* label = create();
    if (!label) return nullptr;
    label->text_ = std::move(text);
    label->fontFile_ = std::move(fontFile);
    label->fontPath_ = FontCache::shared().resolve(label->fontFile_);
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlign_ = hAlign;
    label->vAlign_ = vAlign;
    label->relayout();
    return label;
}

Label* Label::createWithSystemFont(std::string text, std::string font, float fontSize, const Size& dimensions,
                                   TextHAlignment hAlign, TextVAlignment vAlign) {
    return createWithTTF(std::move(text), std::move(font), fontSize, dimensions, hAlign, vAlign);
}

void Label::setString(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    relayout();
}

std::size_t Label::getStringLength() const { return utf8::codePointCount(text_); }

void Label::setFontFile(std::string fontFile) {
    if (fontFile == fontFile_) return;
    fontFile_ = std::move(fontFile);
    fontPath_ = FontCache::shared().resolve(fontFile_);
    relayout();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Label::setTTFConfig(std::string fontFile, float size) {
    if (fontFile != fontFile_) {
        fontFile_ = std::move(fontFile);
        fontPath_ = FontCache::shared().resolve(fontFile_);
    }
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    dimensions_ = {clean(width), clean(height)};
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
}

void Label::setHorizontalAlignment(TextHAlignment h) { hAlign_ = h; }

void Label::setVerticalAlignment(TextVAlignment v) { vAlign_ = v; }

void Label::relayout() {
    Metrics m = metricsFor(fontPath_, fontSize_);
    std::string text = sanitizedUtf8(text_);
    lines_.clear();
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string_view para = std::string_view(text).substr(start, nl == std::string::npos ? nl : nl - start);
        wrapParagraph(m, para, dimensions_.width, lines_);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    if (text.empty()) lines_.clear();
    lineWidths_.clear();
    float widest = 0;
    for (const std::string& line : lines_) {
        lineWidths_.push_back(lineWidth(m, line));
        widest = std::max(widest, lineWidths_.back());
    }
    lineHeight_ = lineHeight(m);
    float width = dimensions_.width > 0 ? dimensions_.width : widest;
    float height = dimensions_.height > 0 ? dimensions_.height : lineHeight_ * static_cast<float>(lines_.size());
    setContentSize({width, height});
}

TextRenderInfo Label::getRenderInfo() const {
    TextRenderInfo info;
    info.text = text_;
    info.fontFile = fontFile_;
    info.fontPath = fontPath_;
    info.fontSize = fontSize_;
    info.color = displayedTint({textColor_.r, textColor_.g, textColor_.b}, textColor_.a);
    info.hAlign = hAlign_;
    info.vAlign = vAlign_;
    info.dimensions = dimensions_;
    info.contentSize = getContentSize();
    info.lineHeight = lineHeight_;
    float blockHeight = lineHeight_ * static_cast<float>(lines_.size());
    float boxHeight = getContentSize().height;
    float top = boxHeight;
    if (vAlign_ == TextVAlignment::Center) top = (boxHeight + blockHeight) * 0.5f;
    if (vAlign_ == TextVAlignment::Bottom) top = blockHeight;
    float boxWidth = getContentSize().width;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        float w = lineWidths_[i];
        float x = hAlign_ == TextHAlignment::Left     ? 0.0f
                  : hAlign_ == TextHAlignment::Center ? (boxWidth - w) * 0.5f
                                                      : boxWidth - w;
        info.lines.push_back({lines_[i], x, top - lineHeight_ * static_cast<float>(i), w});
    }
    return info;
}

Size Label::measureLine(std::string_view utf8, std::string_view fontFile, float fontSize) {
    Metrics m = metricsFor(FontCache::shared().resolve(fontFile), fontSize);
    std::string text = sanitizedUtf8(utf8);
    return {lineWidth(m, text), lineHeight(m)};
}

void Label::enableOutline(const Color4B& color, float width) {
    outlineColor_ = color;
    outlineWidth_ = std::isfinite(width) ? std::clamp(width, 0.0f, 64.0f) : 0.0f;
}

void Label::enableShadow(const Color4B& color, const Vec2& offset) {
    shadowColor_ = color;
    shadowOffset_ = std::isfinite(offset.x) && std::isfinite(offset.y) ? offset : Vec2{};
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    if (lines_.empty()) return;
    TextRenderInfo info = getRenderInfo();
    const Color4B text = info.color;
    // The shadow and the outline are the text's own picture drawn again in their colours, under
    // the text: the shadow once, moved; the outline eight times round a circle of its width. They
    // take the label's tint and opacity as the text does.
    auto under = [&](const Color4B& colour, Vec2 offset) {
        const Color4B shown = displayedTint({colour.r, colour.g, colour.b}, colour.a);
        info.color = shown;
        TextRasterizer::shared().draw(renderer, info, transform * AffineTransform{1, 0, 0, 1, offset.x, offset.y});
    };
    if (shadowOffset_.x != 0 || shadowOffset_.y != 0) under(shadowColor_, shadowOffset_);
    if (outlineWidth_ > 0) {
        for (int i = 0; i < 8; ++i) {
            const float angle = static_cast<float>(i) * 0.78539816f;
            under(outlineColor_, {outlineWidth_ * std::cos(angle), outlineWidth_ * std::sin(angle)});
        }
    }
    info.color = text;
    TextRasterizer::shared().draw(renderer, info, transform);
}

void Label::describe(NodeDescription& out) const { out.text = text_; }

}  // namespace qe
