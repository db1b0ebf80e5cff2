/*
 * Takes typed text from the shared ImeDispatcher, keeps it in text_ and shows it, or a
 * placeholder, in an inner label. An edit changes text_, redraws through refreshLabel and then
 * fires its event, so a handler sees the finished state. A tap or, with typingWithoutTap_, the
 * first typing attaches the field; a newline or leaving the stage detaches it. attached_ guards
 * both directions, so repeated calls fire no second event.
 */
#include "engine/ui/TextField.h"

#include "engine/core/Utf8.h"
#include "engine/event/Event.h"
#include "engine/event/ImeDispatcher.h"

namespace qe::ui {

TextField::TextField() {
    ignoreSize_ = true;
    label_ = Label::create();
    label_->setFontSize(20.0f);
    addProtectedChild(label_, 0);
    setTouchEnabled(true);
    refreshLabel();
}

TextField::~TextField() {
    ImeDispatcher::shared().withdraw(this);
    ImeDispatcher::shared().detach(this);
}

TextField* TextField::create() { return createWithInit<TextField>(); }

TextField* TextField::create(std::string placeholder, std::string fontName, float fontSize) {
    TextField* field = create();
    // Setting the font does not refresh the field by itself; the setPlaceHolder call after it
    // measures the label with the new font.
    field->label_->setTTFConfig(std::move(fontName), fontSize);
    field->setPlaceHolder(std::move(placeholder));
    return field;
}

void TextField::setString(std::string text) {
    text_ = std::move(text);
    refreshLabel();
}

std::size_t TextField::getStringLength() const { return utf8::codePointCount(text_); }

void TextField::setPlaceHolder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    refreshLabel();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void TextField::setTextColor(const Color4B& color) {
    textColor_ = color;
    refreshLabel();
}

void TextField::setFontName(std::string font) {
    label_->setFontFile(std::move(font));
    refreshLabel();
}

void TextField::setFontSize(float size) {
    label_->setFontSize(size);
    refreshLabel();
}

void TextField::setPasswordEnabled(bool enabled) {
    password_ = enabled;
    refreshLabel();
}

void TextField::refreshLabel() {
    if (text_.empty()) {
        label_->setString(placeholder_);
        label_->setTextColor(placeholderColor_);
    } else {
        // One star stands for each code point, not each byte: "né" takes three bytes but shows two
        // stars.
        label_->setString(password_ ? std::string(utf8::codePointCount(text_), '*') : text_);
        label_->setTextColor(textColor_);
    }
    if (ignoreSize_) {
        syncing_ = true;
        Widget::setContentSize(label_->getContentSize());
        syncing_ = false;
        // Widget::setContentSize clears ignoreSize_ because settingAutoSize_ is not set here.
        // Without this line the field would stop following its text after the first refresh.
        ignoreSize_ = true;
    }
    const Size& s = getContentSize();
    label_->setPosition({s.width * 0.5f, s.height * 0.5f});
}

void TextField::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (syncing_) return;
    // A fixed box: the text is aligned inside it.
    label_->setDimensions(size.width, size.height);
    label_->setPosition({size.width * 0.5f, size.height * 0.5f});
}

void TextField::fire(EventType type) {
    RefPtr<TextField> keep(this);
    if (EventCallback cb = eventCallback_) cb(this, type);
}

void TextField::attachWithIME() {
    if (attached_) return;
    attached_ = true;
    ImeDispatcher::shared().attach(this);
    fire(EventType::AttachWithIme);
}

void TextField::detachWithIME() {
    if (!attached_) return;
    // Cleared before the dispatcher is told: should it answer with didDetachWithIme, that call
    // returns at once and DetachWithIme fires only once.
    attached_ = false;
    ImeDispatcher::shared().detach(this);
    fire(EventType::DetachWithIme);
}

void TextField::setTypingWithoutTap(bool on) {
    typingWithoutTap_ = on;
    if (!on) {
        ImeDispatcher::shared().withdraw(this);
    } else if (isRunning()) {
        ImeDispatcher::shared().standBy(this);
    }
}

bool TextField::attachByTyping() {
    if (!typingWithoutTap_ || !isRunning() || !isEnabled()) return false;
    // A field on a hidden panel takes nothing.
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    attachWithIME();
    // Read again rather than assumed true, since an AttachWithIme handler may already have
    // detached the field.
    return attached_;
}

void TextField::didDetachWithIme() {
    if (!attached_) return;
    attached_ = false;
    fire(EventType::DetachWithIme);
}

void TextField::insertText(std::string_view utf8) {
    RefPtr<TextField> keep(this);
    std::size_t newline = utf8.find('\n');
    std::string_view typed = utf8.substr(0, newline);
    if (!typed.empty()) {
        if (maxLengthEnabled_) {
            std::size_t have = utf8::codePointCount(text_);
            // With maxLength_ 5 and three characters present, room is 2, so "abcd" is cut to "ab".
            // A text already over the limit gives 0 instead of wrapping around, and then nothing
            // is added and no InsertText fires.
            std::size_t room = have < static_cast<std::size_t>(maxLength_) ? maxLength_ - have : 0;
            typed = typed.substr(0, utf8::prefixBytes(typed, room));
        }
        if (!typed.empty()) {
            text_.append(typed);
            refreshLabel();
            fire(EventType::InsertText);
        }
    }
    // Return on the keyboard: the entry is finished.
    if (newline != std::string_view::npos) detachWithIME();
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // Erases from the start of the last character to the end, so a multi-byte character goes
    // whole.
    text_.erase(utf8::lastCharStart(text_));
    refreshLabel();
    fire(EventType::DeleteBackward);
}

void TextField::onTouchEnded(Touch* touch, Event* event) {
    // The base handler clears the highlight, so it is read first; a finger that slid off the field
    // does not open the keyboard.
    bool wasHighlighted = isHighlighted();
    Widget::onTouchEnded(touch, event);
    if (wasHighlighted && isRunning()) attachWithIME();
}

void TextField::onEnter() {
    Widget::onEnter();
    if (typingWithoutTap_) ImeDispatcher::shared().standBy(this);
}

void TextField::onExit() {
    ImeDispatcher::shared().withdraw(this);
    detachWithIME();
    Widget::onExit();
}

void TextField::describe(NodeDescription& out) const { out.text = text_; }

}  // namespace qe::ui
