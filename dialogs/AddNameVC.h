#pragma once

// The naming scene ("AddNameVC.csb"), shown on the first run before any room: the player types the
// pet's name, then picks a year on a scrolling picker, and goes on to the living room.
//
// Name panel ("nameBG"): an invisible text field under the blinking label "nameLabel"; the
// first-run rule of NameFilters keeps ASCII letters, digits and single spaces. "btNameOk" stores the
// name ("kNamePet", then "kisAddName") and turns the panel into the year panel ("ageBG").
//
// Year picker: a vertical scroll view of 50 rows, three showing, over the area "layerAge" inside
// "pickerBG". Rows 1 to 48 show the years 1970 to 2017; rows 0 and 49 are empty so that the first
// and last year can stand in the middle row. With the row height r and the content offset y, the
// selected index is k = -y / r rounded (0 to 47), the year 1970 + k. It starts on 2001; "backAge"
// and "nextAge" move one year later or earlier; a movement by the player snaps to a whole row when
// it ends. "onOk" stores the year ("kAgePet", then "kisAddAge") and fades through white into
// "Room1.csb".
//
// If the name was confirmed in an earlier run but the year was not, the scene opens on the year
// panel. The atlas "AddNameVC.plist" (loaded by the launch sequence) is removed when the scene
// leaves the stage.

#include <string>
#include <string_view>

#include "dialogs/NameEntry.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"

class AddNameVC : public qe::Scene, public qe::HandlerOwner, public qe::ui::ScrollViewDelegate {
public:
    static constexpr std::string_view kLayoutFile = "AddNameVC.csb";
    static constexpr std::string_view kAtlas = "AddNameVC.plist";
    static constexpr std::string_view kNextScene = "Room1.csb";

    // The picker: rows, years and timings.
    static constexpr int kRowCount = 50;
    static constexpr int kFirstYear = 1970;  // row 1
    static constexpr int kLastIndex = 47;    // k of the last year, 2017
    static constexpr int kStartIndex = 31;   // 2001
    static constexpr float kButtonMoveSeconds = 0.2f;
    static constexpr float kButtonBusySeconds = 0.21f;
    static constexpr float kSnapSeconds = 0.25f;
    static constexpr float kPanelSwapSeconds = 0.25f;
    static constexpr float kBlinkInterval = 0.5f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr const char* kYearFont = "UTM Futura Extra.ttf";
    static constexpr float kYearFontSize = 45.0f;
    static constexpr float kYearScaleX = 0.8f;

    static AddNameVC* create();
    const char* className() const override { return "AddNameVC"; }

    void initAddName();
    void initAddAge();
    void setNameLabel();
    void updateTextField(float dt);
    // The snapping at the end of a movement by the player.
    void updateScrollView();
    void textFieldEvent(qe::Ref* sender, qe::ui::TextField::EventType type);

    void onNameOk(qe::Ref* sender);
    void onOk(qe::Ref* sender);
    void backAge(qe::Ref* sender);
    void nextAge(qe::Ref* sender);

    // The picker as it stands: the index k with ties going to the later year (snapping and the
    // confirmation) or to the earlier one (the buttons), clamped to 0 to 47; the selected year.
    int selectedIndex() const;
    int selectedYear() const { return kFirstYear + selectedIndex(); }
    qe::ui::ScrollView* getPicker() const { return scrollView_; }
    float getRowHeight() const { return rowHeight_; }

    void didLoadFromCSB() override;
    qe::ui::Widget::ClickCallback onLocateClickCallback(const std::string& callbackName) override;
    void scrollViewDidEndScrolling(qe::ui::ScrollView* view) override;

    void onEnter() override;
    void onExit() override;
    // A new window size: the scene and "background" take it and lay out their panels again.
    bool visibleSizeChanged(const qe::Size& visible) override;

    AddNameVC();

private:
    enum class Ties { TowardsLater, TowardsEarlier };
    // -offset.y / r rounded by `ties`, not clamped.
    int indexFromOffset(Ties ties) const;
    void moveBy(int delta);

    qe::Node* background_ = nullptr;
    // The name's field, its label and "btNameOk".
    NameEntry nameEntry_;
    qe::Node* nameBG_ = nullptr;
    qe::Node* ageBG_ = nullptr;
    qe::Node* layerAge_ = nullptr;
    qe::Node* pickerBG_ = nullptr;
    qe::ui::ScrollView* scrollView_ = nullptr;  // a child of "pickerBG"

    float rowHeight_ = 0;
    bool pickerBusy_ = false;
    // One-shot presses: the name and the year are each confirmed once.
    bool nameConfirmed_ = false;
    bool yearConfirmed_ = false;
};
