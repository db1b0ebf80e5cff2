/*
 * Shows a string through one inner label and keeps the widget as large as that label. Each setter
 * changes the label first and then calls syncSize, which copies the measured size back and centres
 * the label.
 */
#include "engine/ui/Text.h"

namespace qe::ui {

Text::Text() {
    ignoreSize_ = true;
    label_ = Label::create();
    label_->setFontSize(10.0f);
    addProtectedChild(label_, 0);
    syncSize();
}

Text* Text::create() { return createWithInit<Text>(); }

Text* Text::create(std::string text, std::string fontName, float fontSize) {
    Text* t = create();
    t->label_->setTTFConfig(std::move(fontName), fontSize);
    t->setString(std::move(text));
    return t;
}

void Text::setString(std::string text) {
    label_->setString(std::move(text));
    syncSize();
}

void Text::setFontName(std::string font) {
    label_->setFontFile(std::move(font));
    syncSize();
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    syncSize();
}

void Text::setTextAreaSize(const Size& size) {
    label_->setDimensions(size.width, size.height);
    syncSize();
}

// A size given from outside becomes the label's text area, and the widget then takes the size the
// label reports. While syncSize runs, syncing_ sends a nested call straight to the base, which
// stops the two from calling each other endlessly.
void Text::setContentSize(const Size& size) {
    if (syncing_) {
        Widget::setContentSize(size);
        return;
    }
    setTextAreaSize(size);
}

void Text::syncSize() {
    syncing_ = true;
    Widget::setContentSize(label_->getContentSize());
    syncing_ = false;
    const Size& s = getContentSize();
    label_->setPosition({s.width * 0.5f, s.height * 0.5f});
}

void Text::describe(NodeDescription& out) const { out.text = label_->getString(); }

}  // namespace qe::ui
