#pragma once

// A one-line text entry. A touch released on it attaches it to the keyboard (the ImeDispatcher);
// typed text and the delete key arrive through insertText and deleteBackward, each followed by
// its event, so the listener may still change or cut the text (the game filters names that way).
// A newline from the keyboard closes it. Detaching (by the game, by another field taking the
// keyboard, by leaving the stage or dying) reports DetachWithIme once.
//
// Its size follows the shown text (the placeholder while empty) unless a size is set; then the
// text is aligned inside that box.

#include <functional>
#include <string>
#include <string_view>

#include "engine/event/TextInputTarget.h"
#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace qe::ui {

class TextField : public Widget, public TextInputTarget {
public:
    enum class EventType { AttachWithIme, DetachWithIme, InsertText, DeleteBackward };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static TextField* create();
    static TextField* create(std::string placeholder, std::string fontName, float fontSize);
    ~TextField() override;
    const char* className() const override { return "TextField"; }

    void setString(std::string text);
    const std::string& getString() const { return text_; }
    // Characters (code points), not bytes.
    std::size_t getStringLength() const;
    void setPlaceHolder(std::string placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& color);
    void setTextColor(const Color4B& color);
    void setFontName(std::string font);
    const std::string& getFontName() const { return label_->getFontFile(); }
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    void setTextHorizontalAlignment(TextHAlignment alignment) { label_->setHorizontalAlignment(alignment); }
    void setTextVerticalAlignment(TextVAlignment alignment) { label_->setVerticalAlignment(alignment); }
    TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }

    // Typed text beyond the maximum (in characters) is dropped; text set by code is not cut.
    void setMaxLengthEnabled(bool enabled) { maxLengthEnabled_ = enabled; }
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    void setMaxLength(int length) { maxLength_ = length < 0 ? 0 : length; }
    int getMaxLength() const { return maxLength_; }
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return password_; }

    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    // Opens the keyboard for this field (the field that had it loses it).
    void attachWithIME();
    // Closes it, if this field has it.
    void detachWithIME();
    bool getAttachWithIME() const { return attached_; }
    // On a computer, typing goes to this field without a tap first while it is on stage and shown
    // (ImeDispatcher::standBy); a phone's keyboard still opens only from a tap.
    void setTypingWithoutTap(bool on);
    bool isTypingWithoutTap() const { return typingWithoutTap_; }
    bool attachByTyping() override;

    // What the keyboard sends.
    void insertText(std::string_view utf8) override;
    void deleteBackward() override;
    void didDetachWithIme() override;

    void onTouchEnded(Touch* touch, Event* event) override;
    void onEnter() override;
    void onExit() override;
    void setContentSize(const Size& size) override;

    Label* getVirtualRenderer() const { return label_; }
    void describe(NodeDescription& out) const override;

    TextField();

private:
    void refreshLabel();
    void fire(EventType type);

    Label* label_ = nullptr;  // a protected child
    std::string text_;
    std::string placeholder_;
    Color4B textColor_{255, 255, 255, 255};
    Color4B placeholderColor_{166, 166, 166, 255};
    EventCallback eventCallback_;
    int maxLength_ = 0;
    bool maxLengthEnabled_ = false;
    bool password_ = false;
    bool attached_ = false;
    bool typingWithoutTap_ = false;
    bool syncing_ = false;
};

}  // namespace qe::ui
