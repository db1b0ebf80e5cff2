/*
 * A push button built from three stacked picture renderers and a title label, all held as
 * protected children. Loading a picture goes through one helper that updates the size, lays the
 * children out again and refreshes the press state. The press state handlers then choose which
 * single renderer is visible, falling back to the normal picture where a state has none.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Label.h"
#include "engine/ui/Scale9Sprite.h"

namespace qe::ui {
namespace {

// The shade of a dark button that has no disabled picture of its own.
constexpr Color3B kDarkShade{128, 128, 128};

}  // namespace

Button::Button() {
    ignoreSize_ = true;
    setTouchEnabled(true);
    // Pointers to the members are looped over, so that each new sprite is stored in the field
    // itself.
    for (Scale9Sprite** r : {&normal_, &pressed_, &disabled_}) {
        *r = Scale9Sprite::create();
        (*r)->setScale9Enabled(false);
        (*r)->setVisible(false);
        addProtectedChild(*r, 0);
    }
    normal_->setVisible(true);
    title_ = Label::create();
    title_->setFontSize(14.0f);
    addProtectedChild(title_, 1);
}

Button* Button::create() { return createWithInit<Button>(); }

Button* Button::create(std::string_view normal, std::string_view pressed, std::string_view disabled,
                       TextureResType type) {
    Button* button = create();
    button->loadTextures(normal, pressed, disabled, type);
    return button;
}

// An empty name leaves that state's picture as it was, so a button can be given just a normal
// picture.
void Button::loadTextures(std::string_view normal, std::string_view pressed, std::string_view disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(std::string_view name, TextureResType) { loadInto(normal_, normalName_, name); }

void Button::loadTexturePressed(std::string_view name, TextureResType) { loadInto(pressed_, pressedName_, name); }

void Button::loadTextureDisabled(std::string_view name, TextureResType) { loadInto(disabled_, disabledName_, name); }

// The stored name changes only when the picture was set, so it keeps matching what is displayed.
void Button::loadInto(Scale9Sprite* renderer, std::string& name, std::string_view picture) {
    if (picture.empty()) return;
    // A missing picture is logged by the picture look-up; the old one stays.
    if (renderer->setPicture(picture)) name = std::string(picture);
    // The size comes first because onSizeChanged copies it to the renderers. The press state
    // follows because the choice of renderer depends on which pictures exist: a dark button
    // showing shaded normal art must switch once its own picture arrives.
    updateContentSizeFromRenderer();
    onSizeChanged();
    refreshPressState();
}

void Button::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    for (Scale9Sprite* r : {normal_, pressed_, disabled_}) r->setScale9Enabled(enabled);
}

void Button::setCapInsets(const Rect& insets) {
    for (Scale9Sprite* r : {normal_, pressed_, disabled_}) r->setCapInsets(insets);
}

void Button::setTitleText(std::string text) { title_->setString(std::move(text)); }
const std::string& Button::getTitleText() const { return title_->getString(); }
void Button::setTitleFontName(std::string font) { title_->setFontFile(std::move(font)); }
const std::string& Button::getTitleFontName() const { return title_->getFontFile(); }
void Button::setTitleFontSize(float size) { title_->setFontSize(size); }
float Button::getTitleFontSize() const { return title_->getFontSize(); }
// Color3B carries no alpha, so the title's present alpha is passed back in to survive the change.
void Button::setTitleColor(const Color3B& color) { title_->setTextColor(Color4B(color, title_->getTextColor().a)); }
Color3B Button::getTitleColor() const {
    const Color4B& c = title_->getTextColor();
    return {c.r, c.g, c.b};
}

// Only the normal picture decides the natural size; the others are fitted to it. Without one the
// current size is returned.
Size Button::getAutoRenderSize() const {
    if (normal_->hasPicture()) return normal_->getOriginalSize();
    return getContentSize();
}

// Hidden renderers are resized too, so a change of state needs no new layout. A 200 by 80 button
// centres everything at (100, 40).
void Button::onSizeChanged() {
    const Size& s = getContentSize();
    Vec2 centre{s.width * 0.5f, s.height * 0.5f};
    for (Scale9Sprite* r : {normal_, pressed_, disabled_}) {
        r->setContentSize(s);
        r->setPosition(centre);
    }
    title_->setPosition(centre);
}

// Scale and colour are reset on all three before the chosen one is adjusted; otherwise the zoom or
// shade of an earlier state would linger on a shared normal renderer. A zoom of 0.1 gives a scale
// of 1.1.
void Button::show(Scale9Sprite* renderer, float zoom, bool grey) {
    for (Scale9Sprite* r : {normal_, pressed_, disabled_}) {
        r->setVisible(r == renderer);
        r->setScale(1.0f);
        r->setColor(Color3B::WHITE);
    }
    renderer->setScale(1.0f + zoom);
    if (grey) renderer->setColor(kDarkShade);
}

void Button::onPressStateChangedToNormal() {
    show(normal_, 0.0f, false);
    look_ = "normal";
}

void Button::onPressStateChangedToPressed() {
    // The zoom applies only with the pressed action on, and then also to a pressed picture, not
    // just to the normal fallback.
    float zoom = pressedAction_ ? zoomScale_ : 0.0f;
    show(pressed_->hasPicture() ? pressed_ : normal_, zoom, false);
    look_ = "pressed";
}

void Button::onPressStateChangedToDisabled() {
    // Shading is only for the borrowed normal picture; a real disabled picture keeps its own
    // colours.
    if (disabled_->hasPicture())
        show(disabled_, 0.0f, false);
    else
        show(normal_, 0.0f, true);
    look_ = "disabled";
}

void Button::describe(NodeDescription& out) const {
    out.text = title_->getString();
    out.picture = normalName_;
}

}  // namespace qe::ui
