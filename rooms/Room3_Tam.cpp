#include "rooms/Room3_Tam.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/anim/GAFObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "host/GAHelper.h"
#include "pet/PetAnimation.h"
#include "pet/PetPerCent.h"
#include "state/KyLib.h"
#include "state/KySoundManager.h"
#include "toolkit/NodeLookup.h"

namespace {

constexpr int kShowerZ = 10;
constexpr int kFoamZ = 12;
constexpr int kTubFoamZ = 13;
constexpr int kTubZ = 15;
constexpr int kSoapZ = 20;
constexpr int kFloatingZ = 20;

constexpr float kBeforeBathY = -0.1f;  // of the screen height, where the waiting pet is put
constexpr float kFoamGrowSeconds = 0.15f;
constexpr float kFoamPulse = 0.05f;
constexpr float kFoamPulseSeconds = 1.5f;
constexpr float kDropGrowSeconds = 0.02f;
constexpr float kDropScale = 0.8f;
constexpr float kSplashSeconds = 0.2f;
constexpr float kRinsedSeconds = 2.5f;

constexpr const char* kFoamFrame = "Pet2_R3_Xaphongbot.png";
constexpr const char* kFloatingFrame = "Pet2_R3_Bongbong.png";
constexpr const char* kDropFrame = "Pet2_R3_Xnuoc.png";
constexpr const char* kSplashFrame = "Pet2_R3_Xnuoctan.png";
constexpr const char* kRinsedFrame = "Pet2_R3_Bot.png";

constexpr const char* kBathDoneSound = "eff_pet_tam.mp3";
constexpr const char* kSoapSound = "eff_xaphong.mp3";
constexpr const char* kShowerSound = "eff_voihoasen.mp3";

KySoundManager& sounds() { return *KySoundManager::getInstance(); }
qe::Random& dice() { return qe::Random::shared(); }
float randomFloat(float lo, float hi) { return lo + static_cast<float>(dice().nextDouble()) * (hi - lo); }

bool insideBox(const qe::Rect& box, const qe::Rect& inner) {
    return box.containsPoint({inner.minX(), inner.minY()}) && box.containsPoint({inner.maxX(), inner.minY()}) &&
           box.containsPoint({inner.minX(), inner.maxY()}) && box.containsPoint({inner.maxX(), inner.maxY()});
}

}  // namespace

Room3_Tam::Room3_Tam() : shown_(*this, PetAnimationList::Removal::KeepActions) {}

Room3_Tam::~Room3_Tam() = default;

// --- layout and life cycle -------------------------------------------------------------------------

void Room3_Tam::didLoadFromCSB() {
    GAHelper::report("Tam VC", "", "");
    qe::EventListenerTouchOneByOne* touches = qe::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](qe::Touch* touch, qe::Event* event) { return touchBegan(touch, event); };
    touches->onTouchMoved = [this](qe::Touch* touch, qe::Event* event) { touchMoved(touch, event); };
    touches->onTouchEnded = [this](qe::Touch* touch, qe::Event* event) { touchEnded(touch, event); };
    touches->onTouchCancelled = [this](qe::Touch* touch, qe::Event* event) { touchCancelled(touch, event); };
    qe::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);

    soap_ = toolkit::lookUp<qe::Node>(this, "xaphong", kLayoutFile);
    shower_ = toolkit::lookUp<qe::Node>(this, "voihoasen", kLayoutFile);
    marker_ = toolkit::lookUp<qe::Node>(this, "quillo", kLayoutFile);
}

void Room3_Tam::onEnter() {
    qe::ui::Layout::onEnter();
    setContentSize(KyLib::getSizeScreen());
    qe::ui::Helper::doLayout(this);
    ready_ = true;
    dragging_ = false;
    cleanliness_ = PetPerCent::getInstance()->getPerBan();
    playAni_TruocTam(cleanliness_ < kCleanFrom ? "beforetam_ban" : "beforetam_sach", true);
    setZStudio();
}

void Room3_Tam::onExitTransitionDidStart() {
    qe::ui::Layout::onExitTransitionDidStart();
    sounds().stopAllKySound();
}

void Room3_Tam::onExit() {
    // Leaving with the soap in hand (a room button pressed with another finger, the room reloaded):
    // the foam already made still counts.
    if (mode_ == Mode::Soap) storeSoapCounter();
    mode_ = Mode::None;
    selected_ = nullptr;
    dragging_ = false;
    unschedule(kDropTimerKey);
    unschedule(kRinseTimerKey);
    shown_.clear();
    foam_.clear();
    drops_.clear();
    qe::ui::Layout::onExit();
}

void Room3_Tam::setZStudio() {
    if (qe::Node* tubFoam = toolkit::findDescendant(this, "spBot")) tubFoam->setLocalZOrder(kTubFoamZ);
    if (qe::Node* tub = toolkit::findDescendant(this, "spBon1")) tub->setLocalZOrder(kTubZ);
    if (qe::Node* dish = toolkit::findDescendant(this, "xaphong_gia")) dish->setLocalZOrder(kTubZ);
    if (soap_) soap_->setLocalZOrder(kSoapZ);
    // Only its box counts: an invisible marker costs the renderer nothing.
    if (marker_) {
        marker_->setOpacity(0);
        marker_->setVisible(false);
    }
}

// --- touches ---------------------------------------------------------------------------------------

bool Room3_Tam::touchBegan(qe::Touch* touch, qe::Event*) {
    if (dragging_ || !ready_) return false;
    selectSpriteForTouch(convertToNodeSpace(touch->getLocation()));
    return true;
}

void Room3_Tam::selectSpriteForTouch(qe::Vec2 point) {
    if (shower_ && shower_->isVisible() && shower_->getBoundingBox().containsPoint(point)) {
        mode_ = Mode::Shower;
        showerReleased_ = false;
        xSelecSelSprite(shower_, kShowerZ);
        dragging_ = true;
        return;
    }
    if (soap_ && soap_->isVisible() && soap_->getBoundingBox().containsPoint(point)) {
        mode_ = Mode::Soap;
        dragging_ = true;
        xSelecSelSprite(soap_, kSoapZ);
        dirtHidden_ = false;
        playAni_Tam("dangtam", true);
        sounds().stopEffect(kBathDoneSound);
        sounds().playEffect(kSoapSound, true);
        cleanliness_ = PetPerCent::getInstance()->getPerBan();
        soapCounter_ = static_cast<int>(cleanliness_);
        bubblesMade_ = 0;
        return;
    }
    selected_ = nullptr;
    mode_ = Mode::None;
    lastPoint_ = point;
}

void Room3_Tam::xSelecSelSprite(qe::Node* sprite, int z) {
    if (selected_ && selected_ != sprite) selected_->stopAllActions();
    selected_ = sprite;
    sprite->stopAllActions();
    sprite->setLocalZOrder(z);
    home_ = sprite->getPosition();
    lastPoint_ = home_;
    if (sprite == shower_) {
        sounds().playEffect(kShowerSound, true);
        // The shower's own reading of cleanliness: the rinse must not read the store every frame.
        cleanliness_ = PetPerCent::getInstance()->getPerBan();
        schedule([this](float dt) { runNuocRoi(dt); }, kDropInterval, kDropTimerKey);
        schedule([this](float dt) { updateNuoc(dt); }, kRinseTimerKey);
    }
}

void Room3_Tam::touchMoved(qe::Touch* touch, qe::Event*) {
    if (!ready_) return;
    const qe::Vec2 point = convertToNodeSpace(touch->getLocation());
    const qe::Vec2 delta = point - lastPoint_;
    lastPoint_ = point;
    if (!selected_) return;
    if (mode_ == Mode::Shower && point.y < kShowerLowest * KyLib::getSizeScreen().height) return;
    panForTranslation(delta);
}

void Room3_Tam::panForTranslation(qe::Vec2 delta) {
    if (!selected_) return;
    selected_->setPosition(selected_->getPosition() + delta);
    if (mode_ == Mode::Soap) runBotXaPhongWithLocation();
}

void Room3_Tam::touchEnded(qe::Touch* touch, qe::Event*) { release(touch->getLocation()); }

void Room3_Tam::touchCancelled(qe::Touch* touch, qe::Event*) {
    // The finger is gone without a release (the window lost it, the game went to the background):
    // the drag ends as if let go where it was last seen.
    if (selected_)
        qe::logInfo("bath: the drag was cancelled; the %s goes home", mode_ == Mode::Soap ? "soap" : "shower");
    release(touch->getLocation());
}

void Room3_Tam::release(qe::Vec2 location) {
    // The touch began on neither the soap nor the shower.
    if (!selected_) {
        mode_ = Mode::None;
        return;
    }
    const qe::Vec2 point = convertToNodeSpace(location);
    const float d = point.distance(home_);
    const float width = KyLib::getSizeScreen().width;
    const float seconds = (width > 0 ? d / width : 0.0f) * 0.5f + 0.15f;
    ready_ = false;
    dragging_ = false;
    qe::Node* sprite = selected_;
    sprite->stopAllActions();
    sprite->runAction(qe::Sequence::create(qe::MoveTo::create(seconds, home_), qe::CallFunc::create([this] {
                                               ready_ = true;
                                               mode_ = Mode::None;
                                               selected_ = nullptr;
                                               unschedule(kRinseTimerKey);
                                           })));
    if (mode_ == Mode::Shower) {
        unschedule(kDropTimerKey);
        showerReleased_ = true;
    } else if (mode_ == Mode::Soap) {
        storeSoapCounter();
    }
    stopDragSounds();
}

void Room3_Tam::storeSoapCounter() {
    // Picking the soap up and putting it down again without foam leaves the cleanliness alone (the
    // counter starts from the truncated value, which would lower it by the fraction).
    if (bubblesMade_ > 0) {
        PetPerCent& pet = *PetPerCent::getInstance();
        const float target = static_cast<float>(std::min(soapCounter_, 100));
        pet.setPerBan(target - pet.getPerBan());
        cleanliness_ = target;
    }
    soapCounter_ = 0;
    bubblesMade_ = 0;
}

void Room3_Tam::stopDragSounds() {
    sounds().stopEffect(kShowerSound);
    sounds().stopEffect(kSoapSound);
}

// --- foam ------------------------------------------------------------------------------------------

void Room3_Tam::runBotXaPhongWithLocation() {
    if (!soap_ || !marker_) return;
    const qe::Vec2 at = soap_->getPosition();
    if (!marker_->getBoundingBox().containsPoint(at)) return;
    const qe::Rect soapBox = soap_->getBoundingBox();
    for (const qe::RefPtr<qe::Sprite>& bubble : foam_)
        if (insideBox(soapBox, bubble->getBoundingBox())) return;

    qe::Sprite* bubble = qe::Sprite::createWithSpriteFrameName(kFoamFrame);
    bubble->setPosition(at);
    bubble->setScale(0.0f);
    addChild(bubble, kFoamZ);
    foam_.emplace_back(bubble);
    const float scale = static_cast<float>(dice().nextInt(8, 13)) / 10.0f;
    if (dice().nextInt(1, 4) == 1) {
        // This one fades and lets a soap bubble go; once faded it is no foam any more.
        const float fade = static_cast<float>(dice().nextInt(0, 25)) / 5.0f;
        bubble->runAction(qe::Sequence::create(qe::ScaleTo::create(kFoamGrowSeconds, scale),
                                               qe::DelayTime::create(kBubbleFadeWait), qe::FadeOut::create(fade),
                                               qe::CallFunc::create([this, bubble] {
                                                   floatBubble(bubble->getPosition());
                                                   removeFoam(bubble);
                                               })));
    } else {
        bubble->runAction(
            qe::Sequence::create(qe::ScaleTo::create(kFoamGrowSeconds, scale), qe::CallFunc::create([bubble, scale] {
                                     bubble->runAction(qe::RepeatForever::create(qe::Sequence::create(
                                         qe::ScaleTo::create(kFoamPulseSeconds, scale + kFoamPulse),
                                         qe::ScaleTo::create(kFoamPulseSeconds, scale - kFoamPulse))));
                                 })));
    }

    ++soapCounter_;
    ++bubblesMade_;
    if (!dirtHidden_ && soapCounter_ > kDirtHiddenAbove) {
        dirtHidden_ = true;
        if (PetAnimation* pet = shown_.back())
            if (qe::GAFObject* dirt = pet->getBody()) dirt->setVisible(false);
    }
}

void Room3_Tam::removeFoam(qe::Sprite* bubble) {
    const auto it = std::find_if(foam_.begin(), foam_.end(),
                                 [bubble](const qe::RefPtr<qe::Sprite>& b) { return b.get() == bubble; });
    bubble->stopAllActions();
    bubble->removeFromParent();
    if (it != foam_.end()) foam_.erase(it);
}

void Room3_Tam::floatBubble(qe::Vec2 at) {
    const float height = KyLib::getSizeScreen().height;
    qe::Sprite* bubble = qe::Sprite::createWithSpriteFrameName(kFloatingFrame);
    bubble->setPosition(at);
    addChild(bubble, kFloatingZ);
    const float seconds = randomFloat(4.0f, 9.0f);
    const float drift = static_cast<float>(dice().nextInt(-125, 125));
    bubble->runAction(qe::Sequence::create(
        qe::Spawn::create(qe::MoveBy::create(seconds, {drift, 0.7f * height}), qe::ScaleTo::create(seconds, 1.2f)),
        qe::RemoveSelf::create()));
}

// --- water -----------------------------------------------------------------------------------------

void Room3_Tam::runNuocRoi(float) {
    if (!shower_) return;
    const float h = shower_->getBoundingBox().size.height;
    const int step = static_cast<int>(-0.1f * h);
    const int dy = -static_cast<int>(0.3f * h);
    for (int k : {0, 1, -1, 2, -2, 3, -3}) nuocRoiInitWithPos({static_cast<float>(k * step), static_cast<float>(dy)});
}

void Room3_Tam::nuocRoiInitWithPos(qe::Vec2 offset) {
    const qe::Size visible = KyLib::getSizeScreen();
    const qe::Vec2 start = shower_->getPosition() + offset;
    const int z = shower_->getLocalZOrder() + 1;
    qe::Sprite* drop = qe::Sprite::createWithSpriteFrameName(kDropFrame);
    drop->setPosition(start);
    drop->setScale(0.0f);
    addChild(drop, z);
    drops_.emplace_back(drop);
    const float endX = offset.x > 0 ? start.x + 0.005f * visible.width : start.x - 0.015f * visible.width;
    const qe::Vec2 end{endX, 0.2f * visible.height + offset.y};
    drop->runAction(qe::ScaleTo::create(kDropGrowSeconds, kDropScale));
    drop->runAction(
        qe::Sequence::create(qe::MoveTo::create(kDropFallSeconds, end), qe::CallFunc::create([this, drop, z] {
                                 const qe::Size screen = KyLib::getSizeScreen();
                                 qe::Sprite* splash = qe::Sprite::createWithSpriteFrameName(kSplashFrame);
                                 const float dx = randomFloat(-0.007f, 0.015f) * screen.width;
                                 splash->setPosition(drop->getPosition() + qe::Vec2{dx, -0.013f * screen.height});
                                 splash->setScale(0.0f);
                                 addChild(splash, z - 1);
                                 splash->runAction(qe::Sequence::create(qe::ScaleTo::create(kSplashSeconds, kDropScale),
                                                                        qe::RemoveSelf::create()));
                                 removeDrop(drop);
                             })));
}

void Room3_Tam::removeDrop(qe::Sprite* drop) {
    const auto it =
        std::find_if(drops_.begin(), drops_.end(), [drop](const qe::RefPtr<qe::Sprite>& d) { return d.get() == drop; });
    // The drop's own action calls this: it must outlive the call.
    qe::RefPtr<qe::Sprite> keep(drop);
    drop->removeFromParent();
    if (it != drops_.end()) drops_.erase(it);
}

void Room3_Tam::updateNuoc(float) {
    if (!foam_.empty() && !drops_.empty()) {
        // Each bubble bursts at most once, under the first drop found inside it.
        foamBoxes_.clear();
        for (const qe::RefPtr<qe::Sprite>& bubble : foam_) foamBoxes_.push_back(bubble->getBoundingBox());
        std::vector<qe::Sprite*> rinsed;
        for (std::size_t i = 0; i < foam_.size(); ++i) {
            const qe::Rect& box = foamBoxes_[i];
            for (const qe::RefPtr<qe::Sprite>& drop : drops_) {
                if (box.containsPoint(drop->getPosition())) {
                    rinsed.push_back(foam_[i].get());
                    break;
                }
            }
        }
        for (qe::Sprite* bubble : rinsed) {
            const qe::Vec2 at = bubble->getPosition();
            removeFoam(bubble);
            if (dice().nextInt(1, 5) == 1) rinsedBubble(at);
        }
    }
    if (foam_.empty() && cleanliness_ >= kCleanFrom && !bathFinished_) {
        playAni_SauTam("tamxong", false);
        sounds().playEffect(kBathDoneSound, true);
        bathFinished_ = true;
    }
}

void Room3_Tam::rinsedBubble(qe::Vec2 at) {
    const float height = KyLib::getSizeScreen().height;
    qe::Sprite* bubble = qe::Sprite::createWithSpriteFrameName(kRinsedFrame);
    bubble->setPosition(at);
    addChild(bubble, kFloatingZ);
    const qe::Vec2 by{static_cast<float>(dice().nextInt(-100, 100)), height / static_cast<float>(dice().nextInt(2, 4))};
    bubble->runAction(qe::Sequence::create(
        qe::Spawn::create(qe::ScaleTo::create(kRinsedSeconds, 1.0f), qe::MoveBy::create(kRinsedSeconds, by)),
        qe::RemoveSelf::create()));
}

// --- the pet ---------------------------------------------------------------------------------------

qe::Vec2 Room3_Tam::petPosition(float offsetFraction) const { return PetAnimationList::roomPosition(offsetFraction); }

void Room3_Tam::playAni_TruocTam(const std::string& name, bool looped) {
    const int z = marker_ ? marker_->getLocalZOrder() : PetAnimationList::kRoomZ;
    shown_.show(PetAnimation::createOne(name, looped), *this, petPosition(kBeforeBathY), z);
}

void Room3_Tam::playAni_Tam(const std::string& name, bool looped) {
    const int z = marker_ ? marker_->getLocalZOrder() : PetAnimationList::kRoomZ;
    PetAnimation* pet = PetAnimation::createTam(name, looped);
    shown_.show(pet, *this, petPosition(PetAnimation::kBathOffsetY), z);
    bathFinished_ = false;
    // The body carries the dirt in the bath animations: a clean pet shows none.
    if (pet && cleanliness_ >= kCleanFrom)
        if (qe::GAFObject* dirt = pet->getBody()) dirt->setVisible(false);
}

void Room3_Tam::playAni_SauTam(const std::string& name, bool looped) {
    const int z = marker_ ? marker_->getLocalZOrder() : PetAnimationList::kRoomZ;
    PetAnimation* pet = PetAnimation::createOne(name, looped);
    shown_.show(pet, *this, petPosition(kBeforeBathY), z);
    if (qe::GAFObject* head = pet ? pet->getHead() : nullptr) {
        head->setAnimationFinishedPlayDelegate([this](qe::GAFObject* object) { onFinishAni(object); });
        return;
    }
    // Nothing would report the end: the pet waits at once, and the bath stays finished until the
    // soap is picked up again (else the next frame would finish it again).
    qe::logWarning("bath: \"%s\" has no animation; the pet waits again at once", name.c_str());
    cleanliness_ = PetPerCent::getInstance()->getPerBan();
    playAni_TruocTam(cleanliness_ < kCleanFrom ? "beforetam_ban" : "beforetam_sach", true);
}

void Room3_Tam::onFinishAni(qe::GAFObject* head) {
    if (!showerReleased_) {
        if (head) head->start();
        return;
    }
    sounds().stopEffect(kBathDoneSound);
    sounds().stopAllKySound();
    cleanliness_ = PetPerCent::getInstance()->getPerBan();
    playAni_TruocTam(cleanliness_ < kCleanFrom ? "beforetam_ban" : "beforetam_sach", true);
    bathFinished_ = false;
}
