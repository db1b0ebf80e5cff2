/*
 * Presents a reached level, pays its coin bonus when one is due and offers a way to the garments
 * it unlocks. The first entry runs initData, which fixes level_, then setData, which writes the
 * labels, pays and picks the unlock pictures or the plain pet. That order matters, since setData
 * clears the key that initData reads. Timers then grow the two labels with a sparkle each. The
 * dialog is left through goClose, or through goUnlock, which replaces the whole scene with the
 * store.
 */
#include "dialogs/LevelVC.h"

#include <cstdio>
#include <string>

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/TransformActions.h"
#include "engine/asset/SpriteFrameCache.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transitions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "pet/LevelBonus.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "state/KySoundManager.h"
#include "state/PayManager.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/RoomInterface.h"
#include "toolkit/Screens.h"

namespace {

constexpr DialogVC::Definition kDefinition{
    .layoutFile = LevelVC::kLayoutFile,
    .screenName = "LevelUp VC",
};

constexpr char kStoreLayout[] = "StoreVC.csb";
constexpr float kStoreTransitionSeconds = 0.3f;
constexpr int kWardrobePage = 5;

DataManager& data() { return *DataManager::getInstance(); }

void setShown(qe::Node* n, bool shown) {
    if (n) n->setVisible(shown);
}

}  // namespace

const LevelVC::Unlock* LevelVC::unlockFor(int level) {
    // Only an exact level matches: 10 finds its row, 11 finds none and gives null.
    for (const Unlock& u : kUnlocks)
        if (u.level == level) return &u;
    return nullptr;
}

int LevelVC::bonusForLevel(int level) { return levels::bonus(level); }

LevelVC::LevelVC() : DialogVC(kDefinition) {}

LevelVC* LevelVC::create() { return catalogue::create<LevelVC>(); }

qe::ui::Widget::ClickCallback LevelVC::handlerFor(std::string_view name) {
    static constexpr std::array<HandlerEntry<LevelVC>, 2> kHandlers{{
        {"goClose", &LevelVC::goClose},
        {"goUnlock", &LevelVC::goUnlock},
    }};
    return bind(this, kHandlers, name);
}

void LevelVC::lookUpNodes() {
    const std::string_view file = kLayoutFile;
    bg_ = toolkit::lookUp<qe::Node>(this, "BG", file, toolkit::Search::Direct);
    panel_ = toolkit::lookUp<qe::Node>(this, "Panel", file, toolkit::Search::Direct);
    lbLevel_ = toolkit::lookUp<qe::ui::Text>(bg_, "lb_Level", file);
    lbBonus_ = toolkit::lookUp<qe::ui::Text>(bg_, "lb_Bonus", file);
    for (int i = 0; i < 2; ++i) {
        lbCells_[static_cast<std::size_t>(i)] =
            toolkit::lookUp<qe::ui::Text>(bg_, keys::numbered("lb_Cell", i + 1), file);
        imgCells_[static_cast<std::size_t>(i)] =
            toolkit::lookUp<qe::ui::ImageView>(bg_, keys::numbered("img_Cell", i + 1), file);
    }
    imgUnlock_ = toolkit::lookUp<qe::Node>(bg_, "img_Unlock", file);
    petFun_ = toolkit::lookUp<qe::Node>(bg_, "petFun", file);
}

void LevelVC::onDialogEnter() {
    // Back on stage under another screen: the bonus was paid when it first entered.
    if (entered_) return;
    entered_ = true;
    // Both labels start at scale zero and stay invisible until grow() scales them up, so dropping
    // the timers below would hide the level and the bonus for good.
    if (lbLevel_) lbLevel_->setScale(0);
    if (lbBonus_) lbBonus_->setScale(0);
    if (panel_) panel_->setLocalZOrder(1);
    if (bg_) bg_->setLocalZOrder(3);
    initData();
    setData();
    // The zero delay leaves the sound and the two effect timers to the scheduler instead of
    // starting them inside the entering call. Both delays count from that callback, so the level
    // grows at 0.25 s and the bonus at 0.5 s after it.
    scheduleOnce(
        [this](float) {
            KySoundManager::getInstance()->playEffect(kSound);
            scheduleOnce([this](float dt) { addEff_Level(dt); }, kLevelEffectDelay, "LevelVC.effLevel");
            scheduleOnce([this](float dt) { addEff_Bonus(dt); }, kBonusEffectDelay, "LevelVC.effBonus");
        },
        0.0f, "LevelVC.shown");
}

void LevelVC::initData() {
    const int due = data().getIntergerWithKey(keys::kLevelBonusDue);
    // The due key holds the level reached, not an amount of coins: a due value of 7 shows level 7
    // even if the stored level differs. With nothing due, a stored level of 0 is shown as 1.
    level_ = due > 0 ? due : std::max(1, data().getIntergerWithKey(keys::kLevelPet));
}

void LevelVC::setData() {
    if (lbLevel_) {
        lbLevel_->setString(std::to_string(level_));
        // From three digits on, the label changes to the font size reserved for big levels.
        if (level_ > 99) lbLevel_->setFontSize(kBigLevelFontSize);
    }
    if (lbBonus_) lbBonus_->setString("+" + std::to_string(numCoinBonus()));

    const int due = data().getIntergerWithKey(keys::kLevelBonusDue);
    if (due > 0) {
        // Paying and clearing the due key belong to one transaction. Saved apart, an interruption
        // between them could pay the bonus twice or lose it.
        DataManager::Transaction payment = data().beginTransaction();
        PayManager::getInstance()->congXu(numCoinBonus());
        data().setIntergerWithKey(keys::kLevelBonusDue, 0);
        payment.commit();
        // The amount is still right after the key is cleared, because numCoinBonus() works from
        // level_.
        paid_ = numCoinBonus();
        if (toolkit::RoomInterface* room = toolkit::roomBelow(this)) room->setCoinLB();
    } else {
        qe::logInfo("level-up: no bonus is due at level %d; nothing paid", level_);
    }

    const Unlock* unlock = unlockFor(level_);
    // Exactly one of the two is shown: the pet at ordinary levels, the garment panel at levels
    // with an unlock row.
    setShown(petFun_, unlock == nullptr);
    setShown(imgUnlock_, unlock != nullptr);
    if (!unlock) return;
    const std::array<std::string_view, 2> names = {unlock->name1, unlock->name2};
    for (std::size_t i = 0; i < 2; ++i) {
        if (lbCells_[i]) lbCells_[i]->setString(std::string(names[i]));
        char frame[40];
        // Level and cell number are joined without a separator: level 10 asks for
        // "LevelVC_unlock_101.png" and "LevelVC_unlock_102.png".
        std::snprintf(frame, sizeof frame, "LevelVC_unlock_%d%zu.png", level_, i + 1);
        if (imgCells_[i]) imgCells_[i]->loadTexture(frame, qe::ui::TextureResType::Plist);
    }
}

void LevelVC::grow(qe::Node* label, float x, float y) {
    // The label ends at 0.62 of its width and full height; it grows even when BG is missing, as
    // only the sparkle needs BG.
    if (label) label->runAction(qe::ScaleTo::create(kGrowSeconds, 0.62f, 1.0f));
    if (!bg_) return;
    char file[32];
    std::snprintf(file, sizeof file, "Daily_Hit%d.plist", qe::Random::shared().nextInt(2, 7));
    qe::ParticleSystemQuad* sparkle = qe::ParticleSystemQuad::create(file);
    if (!sparkle) return;
    const qe::Size s = bg_->getContentSize();
    // x and y are fractions of BG's size: 0.5 and 0.6 on a 400 by 500 background put the sparkle
    // at (200, 300).
    sparkle->setPosition({x * s.width, y * s.height});
    bg_->addChild(sparkle, 1000);
    // The sparkle removes itself after its delay, so nobody has to keep a pointer to it.
    sparkle->runAction(qe::Sequence::create(qe::DelayTime::create(kSparkleSeconds), qe::RemoveSelf::create()));
}

void LevelVC::addEff_Level(float) { grow(lbLevel_, 0.68f, 0.73f); }

void LevelVC::addEff_Bonus(float) { grow(lbBonus_, 0.5f, 0.6f); }

void LevelVC::goUnlock(qe::Ref* sender) {
    if (!takeBusy()) return;
    playButtonSound();
    const auto* button = dynamic_cast<qe::ui::Button*>(sender);
    const Unlock* unlock = unlockFor(level_);
    int code = 11;
    // The first cell is recognised by its tag and any other sender counts as the second: at level
    // 5 tag 11 gives code 31, everything else 32. A level without an unlock row keeps the default
    // 11.
    if (unlock) code = button && button->getTag() == kCell1Tag ? unlock->code1 : unlock->code2;
    // The page and garment code travel through KyLib statics, so they are set before the store
    // scene is built.
    KyLib::numCall_Clothes_ID = kWardrobePage;
    KyLib::numLevelCallID = code;
    for (const char* atlas : {"Store_FoodVC.plist", "Store_ClothesVC.plist"})
        qe::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    qe::Scene* store = toolkit::createScene(kStoreLayout);
    if (!store) {
        qe::logWarning("level-up: \"%s\" could not be built; the dialog stays", kStoreLayout);
        return;
    }
    qe::Director::getInstance().replaceScene(qe::TransitionProgressHorizontal::create(kStoreTransitionSeconds, store));
}

void LevelVC::goClose(qe::Ref*) { close({}); }

void LevelVC::onExitTransitionDidStart() {
    DialogVC::onExitTransitionDidStart();
    // Stops the level-up sound as the dialog starts to leave, so that it does not play on over the
    // next screen.
    KySoundManager::getInstance()->stopEffect(kSound);
}
