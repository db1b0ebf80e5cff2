/*
 * Takes the player through two steps, a typed name and then a year chosen on a scrolling picker,
 * and stores each as it is confirmed. Loading the layout fills the node pointers, and onEnter()
 * then picks the first step from the stored flag. Confirming the name builds the picker and swaps
 * the panels; confirming the year replaces the scene. The picker keeps no selected year of its
 * own: the buttons, the snapping and the confirmation each work it out from the scroll offset
 * through indexFromOffset().
 */
#include "dialogs/AddNameVC.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dialogs/DialogVC.h"
#include "dialogs/NameFilters.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/TransformActions.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/core/Log.h"
#include "engine/layout/CSLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transitions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "host/GAHelper.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

constexpr char kBlinkTimer[] = "updateTextField";
constexpr char kPickerBusyTimer[] = "pickerBusy";
// Higher than kPickerZOrder, so "layerAge" draws over the rows of the scroll view when both are
// children of "pickerBG".
constexpr int kLayerAgeZOrder = 5;
constexpr int kPickerZOrder = 2;
constexpr qe::Color3B kFadeColour{255, 255, 255};

using Handler = void (AddNameVC::*)(qe::Ref*);
struct HandlerEntry {
    std::string_view name;
    Handler operation;
};
// Names are matched exactly. Keep the array size equal to the number of entries: a spare slot
// would hold an empty name and a null member pointer.
constexpr std::array<HandlerEntry, 4> kHandlers{{
    {"onNameOk", &AddNameVC::onNameOk},
    {"onOk", &AddNameVC::onOk},
    {"backAge", &AddNameVC::backAge},
    {"nextAge", &AddNameVC::nextAge},
}};

}  // namespace

AddNameVC::AddNameVC() : nameEntry_(namefilter::filterFirstRunInsertion, "name") {}

AddNameVC* AddNameVC::create() { return catalogue::create<AddNameVC>(); }

void AddNameVC::didLoadFromCSB() {
    const std::string_view file = kLayoutFile;
    background_ = toolkit::lookUp<qe::Node>(this, "background", file, toolkit::Search::Direct);
    auto* field = toolkit::lookUp<qe::ui::TextField>(background_, "nameTextField", file);
    auto* label = toolkit::lookUp<qe::ui::Text>(background_, "nameLabel", file);
    nameBG_ = toolkit::lookUp<qe::Node>(background_, "nameBG", file);
    ageBG_ = toolkit::lookUp<qe::Node>(background_, "ageBG", file);
    auto* ok = toolkit::lookUp<qe::ui::Button>(background_, "btNameOk", file);
    layerAge_ = toolkit::lookUp<qe::Node>(background_, "layerAge", file);
    pickerBG_ = toolkit::lookUp<qe::Node>(background_, "pickerBG", file);
    nameEntry_.attach(field, label, ok);
}

qe::ui::Widget::ClickCallback AddNameVC::onLocateClickCallback(const std::string& callbackName) {
    for (const HandlerEntry& entry : kHandlers) {
        if (entry.name == callbackName) {
            // The member pointer is copied, but the callback holds a bare `this`, so it must not
            // be called after the scene is gone.
            Handler operation = entry.operation;
            return [this, operation](qe::Ref* sender) { (this->*operation)(sender); };
        }
    }
    return {};
}

// --- entering and leaving -------------------------------------------------------------------------

void AddNameVC::onEnter() {
    qe::Scene::onEnter();
    if (background_) qe::ui::Helper::doLayout(background_);
    qe::ActionTimeline* timeline = qe::CSLoader::createTimeline(kLayoutFile);
    runAction(timeline);
    timeline->play("show", false);

    if (nameBG_) nameBG_->setVisible(false);
    if (ageBG_) ageBG_->setVisible(false);
    nameEntry_.forgetLength();
    if (DataManager::getInstance()->getBoolWithKey(keys::kisAddName)) {
        // The name was confirmed in an earlier run; only the year is missing.
        nameConfirmed_ = true;
        // initAddAge() builds the picker and leaves the visibility of the panel to its callers.
        if (ageBG_) ageBG_->setVisible(true);
        initAddAge();
    } else {
        initAddName();
    }
}

bool AddNameVC::visibleSizeChanged(const qe::Size& visible) {
    setContentSize(visible);
    // The layout gives "background" the whole scene.
    if (background_) {
        background_->setContentSize(visible);
        qe::ui::Helper::doLayout(background_);
    }
    return true;
}

void AddNameVC::onExit() {
    qe::Scene::onExit();
    qe::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kAtlas);
}

// --- the name -------------------------------------------------------------------------------------

void AddNameVC::initAddName() {
    nameEntry_.setOkEnabled(false);
    if (nameBG_) nameBG_->setVisible(true);
    if (ageBG_) ageBG_->setVisible(false);
    nameEntry_.showField([this](qe::Ref* sender, qe::ui::TextField::EventType type) { textFieldEvent(sender, type); });
    schedule([this](float dt) { updateTextField(dt); }, kBlinkInterval, kBlinkTimer);
}

void AddNameVC::setNameLabel() { nameEntry_.setNameLabel(); }

void AddNameVC::updateTextField(float) { nameEntry_.blink(); }

void AddNameVC::textFieldEvent(qe::Ref*, qe::ui::TextField::EventType type) { nameEntry_.onFieldEvent(type); }

void AddNameVC::onNameOk(qe::Ref*) {
    qe::ui::TextField* field = nameEntry_.field();
    // nameConfirmed_ is set at once, while the panel takes another 0.25 seconds to shrink. A
    // second press in that time is dropped here, so it can neither store nor animate twice.
    if (nameConfirmed_ || !field || !namefilter::canConfirm(field->getString())) return;
    nameConfirmed_ = true;
    DialogVC::playButtonSound();
    unschedule(kBlinkTimer);
    // The name first: a game killed between the two writes never holds a confirmed empty name.
    DataManager* data = DataManager::getInstance();
    data->setStringWithKey(keys::kNamePet, field->getString());
    data->setBoolWithKey(keys::kisAddName, true);
    initAddAge();
    if (nameBG_) {
        // One panel shrinks for 0.25 seconds, then the other grows for 0.25. The year panel is set
        // to scale 0 before its own action because ScaleTo starts from the current scale; without
        // that it would appear at full size at once.
        nameBG_->runAction(
            qe::Sequence::create(qe::ScaleTo::create(kPanelSwapSeconds, 0.0f), qe::CallFunc::create([this] {
                                     if (nameBG_) nameBG_->setVisible(false);
                                     if (!ageBG_) return;
                                     ageBG_->setVisible(true);
                                     ageBG_->setScale(0.0f);
                                     ageBG_->runAction(qe::ScaleTo::create(kPanelSwapSeconds, 1.0f));
                                 })));
    } else if (ageBG_) {
        ageBG_->setVisible(true);
    }
    // The year panel takes no typing.
    field->setTypingWithoutTap(false);
    field->detachWithIME();
}

// --- the year -------------------------------------------------------------------------------------

void AddNameVC::initAddAge() {
    if (scrollView_) return;  // built once
    if (!layerAge_ || !pickerBG_) {
        qe::logWarning("layout \"%s\": the year picker needs \"layerAge\" and \"pickerBG\"; no picker",
                       std::string(kLayoutFile).c_str());
        return;
    }
    layerAge_->setLocalZOrder(kLayerAgeZOrder);
    const qe::Size area = layerAge_->getContentSize();
    const float w = area.width;
    rowHeight_ = area.height / 3.0f;
    // The negated comparisons refuse NaN as well as zero and negative sizes. With rowHeight_ back
    // at 0, indexFromOffset() answers with the starting index instead of dividing.
    if (!(w > 0) || !(rowHeight_ > 0)) {
        qe::logWarning("layout \"%s\": \"layerAge\" has no size; no picker", std::string(kLayoutFile).c_str());
        rowHeight_ = 0;
        return;
    }
    const float r = rowHeight_;

    scrollView_ = qe::ui::ScrollView::create(area);
    scrollView_->setDirection(qe::ui::ScrollView::Direction::Vertical);
    // With r = 100 the content is 5000 high in a view of 300, so the lowest resting offset is
    // -4700, which is -kLastIndex * r. A change to the row count or the years must change
    // kLastIndex too.
    scrollView_->setInnerContainerSize({w, kRowCount * r});
    scrollView_->setPosition(layerAge_->getBoundingBox().origin);
    scrollView_->setDelegate(this);
    pickerBG_->addChild(scrollView_, kPickerZOrder);

    for (int i = 0; i < kRowCount; ++i) {
        qe::ui::Layout* row = qe::ui::Layout::create();
        row->setAnchorPoint({0, 0});
        row->setContentSize({w, r});
        // Rows are stacked upwards from y = 0, so later years lie higher and a more negative
        // offset brings them down into view.
        row->setPosition({0, static_cast<float>(i) * r});
        // Rows 0 and 49 are the empty spacers.
        if (i >= 1 && i < kRowCount - 1) {
            // At offset -k * r, row k is at the bottom of the view and row k + 1 in the middle.
            // For k = 31 that is row 32, and 1969 + 32 = 2001.
            const int year = kFirstYear - 1 + i;
            qe::ui::Text* text = qe::ui::Text::create(std::to_string(year), kYearFont, kYearFontSize);
            text->setScaleX(kYearScaleX);
            text->setTextColor({255, 255, 255, 255});
            text->setAnchorPoint({0.5f, 0.5f});
            text->setPosition({w * 0.5f, r * 0.5f});
            text->setTag(year);
            row->addChild(text);
        }
        scrollView_->addChild(row);
    }
    scrollView_->setContentOffset({scrollView_->getContentOffset().x, -kStartIndex * r}, false);
}

// With r = 100, an offset of -3150 gives v = 31.5: TowardsLater yields floor(32.0) = 32,
// TowardsEarlier ceil(31.0) = 31. Away from a tie both agree. The result is left unclamped because
// updateScrollView() tells by it that the content is past an end.
int AddNameVC::indexFromOffset(Ties ties) const {
    // Without a picker onOk() still gets a year to store, 2001.
    if (!scrollView_ || !(rowHeight_ > 0)) return kStartIndex;
    const double v = -static_cast<double>(scrollView_->getContentOffset().y) / rowHeight_;
    // Half a row from a whole one decides by `ties`.
    return static_cast<int>(ties == Ties::TowardsLater ? std::floor(v + 0.5) : std::ceil(v - 0.5));
}

int AddNameVC::selectedIndex() const { return std::clamp(indexFromOffset(Ties::TowardsLater), 0, kLastIndex); }

void AddNameVC::moveBy(int delta) {
    if (pickerBusy_ || !scrollView_) return;
    // Clamped before the step is added, so a press at either end aims outside the range and is
    // dropped below, with no sound and no lock.
    const int k = std::clamp(indexFromOffset(Ties::TowardsEarlier), 0, kLastIndex);
    const int target = k + delta;
    if (target < 0 || target > kLastIndex) return;
    DialogVC::playButtonSound();
    pickerBusy_ = true;
    scrollView_->setContentOffsetInDuration({scrollView_->getContentOffset().x, -target * rowHeight_},
                                            kButtonMoveSeconds);
    // The lock lasts 0.21 seconds against a move of 0.2, so the next press reads the offset after
    // the move has ended, not one between two rows.
    scheduleOnce([this](float) { pickerBusy_ = false; }, kButtonBusySeconds, kPickerBusyTimer);
}

void AddNameVC::backAge(qe::Ref*) { moveBy(+1); }

void AddNameVC::nextAge(qe::Ref*) { moveBy(-1); }

void AddNameVC::scrollViewDidEndScrolling(qe::ui::ScrollView* view) {
    if (view == scrollView_) updateScrollView();
}

// Below index 1 or above 47 the content is put on the end row at once; otherwise it glides to the
// nearest row. With r = 100, an offset of -3160 gives k = 32 and a move to -3200.
void AddNameVC::updateScrollView() {
    if (!scrollView_) return;
    const float x = scrollView_->getContentOffset().x;
    const int k = indexFromOffset(Ties::TowardsLater);
    if (k < 1)
        scrollView_->setContentOffset({x, 0}, false);
    else if (k > kLastIndex)
        scrollView_->setContentOffset({x, -kLastIndex * rowHeight_}, false);
    else
        scrollView_->setContentOffsetInDuration({x, -k * rowHeight_}, kSnapSeconds);
}

void AddNameVC::onOk(qe::Ref*) {
    if (yearConfirmed_) return;
    yearConfirmed_ = true;
    DialogVC::playButtonSound();
    // Worked out once, so the stored year and the reported one are the same text.
    const std::string year = std::to_string(selectedYear());
    // The year first, as for the name: "kisAddAge" true always comes with a stored year.
    DataManager* data = DataManager::getInstance();
    data->setStringWithKey(keys::kAgePet, year);
    data->setBoolWithKey(keys::kisAddAge, true);
    if (qe::Scene* room = toolkit::createScene(kNextScene))
        qe::Director::getInstance().replaceScene(qe::TransitionFade::create(kFadeSeconds, room, kFadeColour));
    GAHelper::report("Nhập Tuổi", year, year);
}
