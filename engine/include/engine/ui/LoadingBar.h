#pragma once

// A bar that shows the left part (or, with direction Right, the right part) of its picture by a
// percentage from 0 to 100. It takes the picture's size until a size is set; then the picture is
// stretched to it. The progress actions drive it through ProgressTarget.

#include <string>
#include <string_view>

#include "engine/action/ProgressTarget.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace qe::ui {

class LoadingBar : public Widget, public ProgressTarget {
public:
    enum class Direction { Left, Right };

    static LoadingBar* create();
    static LoadingBar* create(std::string_view picture, float percent = 0.0f);
    const char* className() const override { return "LoadingBar"; }

    void loadTexture(std::string_view picture, TextureResType type = TextureResType::Local);
    const std::string& getPictureName() const { return pictureName_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setPercentage(float percentage) override { setPercent(percentage); }
    float getPercentage() const override { return percent_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    void describe(NodeDescription& out) const override;
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    LoadingBar();

protected:
    Size getAutoRenderSize() const override;

private:
    RefPtr<Sprite> sprite_;  // drawn by the bar, not in the tree
    std::string pictureName_;
    Direction direction_ = Direction::Left;
    float percent_ = 100.0f;
};

}  // namespace qe::ui
