#pragma once

// A label's text as the rendering side draws it (TextRasterizer): the laid-out lines with the font,
// size, colour and alignment. Labels and text widgets make one for each draw.

#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace qe {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// Everything a renderer needs to draw a label, in the label's own space.
struct TextRenderInfo {
    std::string text;
    std::string fontFile;  // as asked for
    std::string fontPath;  // resolved through the search paths; empty when the font is missing
    float fontSize = 0;
    Color4B color;  // text colour times the displayed colour, alpha times the displayed opacity
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
    Size dimensions;  // as set (0 = follows the text)
    Size contentSize;
    float lineHeight = 0;
    // The wrapped lines, top first, with the left edge of each line (alignment applied) and its
    // baseline-free top in node space (y up: the first line's top is the content height).
    struct Line {
        std::string text;
        float x = 0;
        float top = 0;
        float width = 0;
    };
    std::vector<Line> lines;
};

}  // namespace qe
