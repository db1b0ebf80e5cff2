#pragma once

// A button: a normal picture, optional pressed and disabled pictures and an optional title.
// Pressed without a pressed picture it grows by the zoom scale (when the pressed action is on);
// dark (not bright) without a disabled picture it shows the normal picture shaded grey.
// Releasing a touch over it reports Ended and then a click; anywhere else, Canceled.

#include <string>
#include <string_view>

#include "engine/ui/Widget.h"

namespace qe {
class Label;
class Scale9Sprite;
}  // namespace qe

namespace qe::ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(std::string_view normal, std::string_view pressed = {}, std::string_view disabled = {},
                          TextureResType type = TextureResType::Local);
    const char* className() const override { return "Button"; }

    // Empty names keep the picture as it is. A missing picture logs one line and shows nothing.
    void loadTextures(std::string_view normal, std::string_view pressed, std::string_view disabled,
                      TextureResType type = TextureResType::Local);
    void loadTextureNormal(std::string_view name, TextureResType type = TextureResType::Local);
    void loadTexturePressed(std::string_view name, TextureResType type = TextureResType::Local);
    void loadTextureDisabled(std::string_view name, TextureResType type = TextureResType::Local);
    const std::string& getNormalPicture() const { return normalName_; }
    const std::string& getPressedPicture() const { return pressedName_; }
    const std::string& getDisabledPicture() const { return disabledName_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);

    void setPressedActionEnabled(bool enabled) { pressedAction_ = enabled; }
    bool isPressedActionEnabled() const { return pressedAction_; }
    // How much bigger the pressed button draws (0.1 = 10 %).
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    void setTitleText(std::string text);
    const std::string& getTitleText() const;
    void setTitleFontName(std::string font);
    const std::string& getTitleFontName() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    // The caption, for what the setters above do not cover (alignment, width).
    Label* getTitleRenderer() const { return title_; }

    // Which picture shows now: "normal", "pressed" or "disabled" (for tests and dumps).
    const char* currentLook() const { return look_; }

    void describe(NodeDescription& out) const override;

    Button();

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    Size getAutoRenderSize() const override;

private:
    void loadInto(Scale9Sprite* renderer, std::string& name, std::string_view picture);
    void show(Scale9Sprite* renderer, float zoom, bool grey);

    Scale9Sprite* normal_ = nullptr;  // protected children, alive with the button
    Scale9Sprite* pressed_ = nullptr;
    Scale9Sprite* disabled_ = nullptr;
    Label* title_ = nullptr;
    std::string normalName_, pressedName_, disabledName_;
    bool scale9_ = false;
    bool pressedAction_ = false;
    float zoomScale_ = 0.1f;
    const char* look_ = "normal";
};

}  // namespace qe::ui
