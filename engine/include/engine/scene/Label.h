#pragma once

// A line or block of text in a TrueType font. The label measures its text with the font file
// (found through the search paths) and takes the measured size as its content size, so that
// anchors, hit tests and layout work before anything is drawn. Without the font file it measures
// with an estimate (one log line per missing font) and carries on.
//
// Sizes are design points. With dimensions of width 0 the text keeps its own lines; with a width
// it wraps at spaces (a word longer than the width is broken between characters); a height of 0
// follows the lines.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/TextRenderInfo.h"
#include "engine/scene/Node.h"

namespace qe {

class Label : public Node {
public:
    static Label* create();
    static Label* createWithTTF(std::string text, std::string fontFile, float fontSize, const Size& dimensions = {},
                                TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    // The game's "system font" texts use the same path: the name is a font file or a family that
    // is not shipped (then the estimate is used).
    static Label* createWithSystemFont(std::string text, std::string font, float fontSize, const Size& dimensions = {},
                                       TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);

    const char* className() const override { return "Label"; }

    void setString(std::string text);
    const std::string& getString() const { return text_; }
    // Characters (UTF-8 code points), not bytes.
    std::size_t getStringLength() const;

    void setFontFile(std::string fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // Font and size together (one re-measure).
    void setTTFConfig(std::string fontFile, float size);

    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    float getWidth() const { return dimensions_.width; }

    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // The wrapped lines and the line height of the last measure.
    const std::vector<std::string>& getLines() const { return lines_; }
    float getLineHeight() const { return lineHeight_; }
    // Whether the font file was found (false: sizes are estimates).
    bool isFontResolved() const { return !fontPath_.empty(); }

    // A rim of `width` design points round the glyphs in `color`, drawn under the text (a width of
    // 0 removes it). It fades and tints with the label.
    void enableOutline(const Color4B& color, float width);
    float getOutlineWidth() const { return outlineWidth_; }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    // A copy of the text in `color` under it, moved by `offset` design points (y up); an offset of
    // (0, 0) removes it.
    void enableShadow(const Color4B& color, const Vec2& offset);
    const Vec2& getShadowOffset() const { return shadowOffset_; }
    const Color4B& getShadowColor() const { return shadowColor_; }

    TextRenderInfo getRenderInfo() const;

    // Width and height of one line of text (no wrapping) in a font file at a size, the way a label
    // measures it.
    static Size measureLine(std::string_view utf8, std::string_view fontFile, float fontSize);

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    void describe(NodeDescription& out) const override;

    // Labels are placed by their centre unless told otherwise.
    Label() { setAnchorPoint({0.5f, 0.5f}); }

private:
    void relayout();

    std::string text_;
    std::string fontFile_;
    std::string fontPath_;
    float fontSize_ = 24.0f;
    Color4B textColor_{255, 255, 255, 255};
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    std::vector<std::string> lines_;
    std::vector<float> lineWidths_;
    float lineHeight_ = 0;
    Color4B outlineColor_{0, 0, 0, 255};
    float outlineWidth_ = 0;
    Color4B shadowColor_{0, 0, 0, 255};
    Vec2 shadowOffset_;
};

}  // namespace qe
