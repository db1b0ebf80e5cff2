#pragma once

// The size-up dialog ("SizeUpVC.csb"), opened over the kitchen at the levels where the pet changes
// size (5, 10, 20, 30, 40): the pig grows in "Pet_SizeUp.gaf" under light rays and a widening ring,
// with the size name of its new level; one second after the animation ends it closes and hands over
// to the level-up dialog, which pays the bonus.

#include <string_view>

#include "dialogs/DialogVC.h"

namespace qe {
class GAFObject;
namespace ui {
class Text;
}
}  // namespace qe

class SizeUpVC : public DialogVC {
public:
    static constexpr std::string_view kLayoutFile = "SizeUpVC.csb";
    static constexpr char kAnimation[] = "Pet_SizeUp.gaf";
    static constexpr char kSound[] = "eff_sizeup.mp3";
    static constexpr int kZOrder = 42;
    static constexpr int kZAnimation = 10;
    static constexpr float kCloseAfter = 1.0f;
    // Without its animation the dialog still closes, after about the animation's length.
    static constexpr float kCloseWithoutAnimation = 5.0f;
    static constexpr float kRingWait = 4.35f + 0.1f;
    static constexpr float kRingScale = 5;
    static constexpr float kRingSeconds = 0.75f;
    static constexpr float kSparkleAfter = 0.2f;
    static constexpr float kSparkleSeconds = 1;

    static SizeUpVC* create();
    const char* className() const override { return "SizeUpVC"; }
    SizeUpVC();

    void initData();
    void onFinish(qe::GAFObject* animation);
    void onClose(float dt);
    qe::GAFObject* animation() const { return animation_; }
    bool handedOver() const { return handedOver_; }

protected:
    void lookUpNodes() override;
    void onDialogEnter() override;
    void onExitTransitionDidStart() override;
    qe::ui::Widget::ClickCallback handlerFor(std::string_view) override { return {}; }

private:
    void startRing();

    bool entered_ = false;
    bool handedOver_ = false;
    qe::ui::Text* sizeLabel_ = nullptr;
    qe::Node* rays_ = nullptr;
    qe::Node* ring_ = nullptr;
    qe::GAFObject* animation_ = nullptr;
};
