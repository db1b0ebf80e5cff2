#pragma once

// A text as a widget. Its size is its text's measured size; with a text area width the text wraps
// at that width (and a text area height fixes the height). Setting the widget's size sets the
// text area.

#include <string>

#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace qe::ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(std::string text, std::string fontName, float fontSize);
    const char* className() const override { return "Text"; }

    void setString(std::string text);
    const std::string& getString() const { return label_->getString(); }
    // Characters (code points), not bytes.
    std::size_t getStringLength() const { return label_->getStringLength(); }
    void setFontName(std::string font);
    const std::string& getFontName() const { return label_->getFontFile(); }
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    void setTextColor(const Color4B& color) { label_->setTextColor(color); }
    const Color4B& getTextColor() const { return label_->getTextColor(); }
    void setTextAreaSize(const Size& size);
    Size getTextAreaSize() const { return label_->getDimensions(); }
    void setTextHorizontalAlignment(TextHAlignment alignment) { label_->setHorizontalAlignment(alignment); }
    void setTextVerticalAlignment(TextVAlignment alignment) { label_->setVerticalAlignment(alignment); }
    TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }
    // The label that holds the text (what a renderer draws).
    Label* getVirtualRenderer() const { return label_; }

    void setContentSize(const Size& size) override;
    void describe(NodeDescription& out) const override;

    Text();

private:
    void syncSize();

    Label* label_ = nullptr;  // a protected child
    bool syncing_ = false;
};

}  // namespace qe::ui
