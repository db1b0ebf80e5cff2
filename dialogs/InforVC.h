#pragma once

// The profile dialog ("InforVC.csb"), opened from any room: the pet's name, level and size class,
// the share buttons, and the way to the renaming dialog. Added to the room with z-order 42; when
// it closes it posts "R%d.start_TalkingAgain" for the room it was opened in (KyLib::roomID).
//
// While a share has handed the screen to the host (from the first share press until the dialog
// closes), KyLib::isCancelRefreshRoom and KyLib::isCancelPush are set, so that coming back from the
// host's share screen does not refresh the room.

#include <array>
#include <climits>
#include <string_view>

#include "dialogs/DialogVC.h"

namespace qe::ui {
class Text;
}

class InforVC : public DialogVC {
public:
    static constexpr std::string_view kLayoutFile = "InforVC.csb";
    static constexpr int kZOrder = 42;
    // Share buttons carry this plus their channel (ShareManagerHelper) as their tag.
    static constexpr int kShareTagBase = 500;

    // The pet's size class by level: the first row whose last level is at least the level.
    struct SizeClass {
        int lastLevel;
        std::string_view name;
    };
    static constexpr std::array<SizeClass, 6> kSizeClasses{{
        {5, "TODDLER"},
        {10, "PRESHOOLER"},
        {20, "KID"},
        {30, "TWEEN"},
        {40, "TEEN"},
        {INT_MAX, "STUDENT"},
    }};
    static std::string_view sizeNameForLevel(int level);

    static InforVC* create();
    const char* className() const override { return "InforVC"; }

    // "name_lb" shows the stored name again (the renaming dialog calls it on its parent).
    void setNameString();
    // The size class of the stored level.
    std::string_view returnSizeOfPet() const;

    void onShare(qe::Ref* sender);
    void onEdit(qe::Ref* sender);
    void goClose(qe::Ref* sender);

    InforVC();

protected:
    void lookUpNodes() override;
    void onDialogEnter() override;
    qe::ui::Widget::ClickCallback handlerFor(std::string_view name) override;

private:
    qe::Node* bg_ = nullptr;
    qe::ui::Text* nameLabel_ = nullptr;
    qe::ui::Text* levelLabel_ = nullptr;
    qe::ui::Text* sizeLabel_ = nullptr;
};
