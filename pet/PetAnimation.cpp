/*
 * Builds a pet layer out of separately loaded animation objects that share one position. Each
 * factory goes through one template that allocates the layer, runs the chosen initialiser and
 * hands back an autoreleased result. The dressed initialisers load the head first, because its
 * stage decides the position of the other parts, and then add the parts in drawing order, since
 * children with equal z are drawn as they were added. Clothes, room and cleanliness are read from
 * shared state during the build, so a later change shows only in a newly built layer.
 */
#include "pet/PetAnimation.h"

#include "engine/anim/GAFAsset.h"
#include "pet/PetPerCent.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"

namespace {

constexpr int kBedroom = 4;
// The whole animations of the toilet and the bath sit above the room's furniture groups.
constexpr int kWholeAnimationZ = 10;

// The initialiser is a template argument, so its signature also picks the right init overload from
// those inherited from qe::Layer. A failed layer is deleted directly because it has not been
// autoreleased yet; a successful one must be added to a parent or retained by the caller to stay
// alive.
template <bool (PetAnimation::*Init)(const std::string&, bool)>
PetAnimation* build(const std::string& name, bool looped) {
    auto* layer = new PetAnimation;
    if (!(layer->*Init)(name, looped)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

int worn(const char* key) { return DataManager::getInstance()->getIntergerWithKey(key); }

std::string numbered(const std::string& prefix, int index) { return prefix + std::to_string(index) + ".gaf"; }

}  // namespace

PetAnimation* PetAnimation::create(const std::string& name, bool looped) {
    return build<&PetAnimation::init>(name, looped);
}
PetAnimation* PetAnimation::createOne(const std::string& name, bool looped) {
    return build<&PetAnimation::initOne>(name, looped);
}
PetAnimation* PetAnimation::createTam(const std::string& name, bool looped) {
    return build<&PetAnimation::initTam>(name, looped);
}
PetAnimation* PetAnimation::createNgu(const std::string& name, bool looped) {
    return build<&PetAnimation::initNgu>(name, looped);
}

// Has to run before any part is placed: the positions are worked out from the content size set
// here.
bool PetAnimation::initLayer(const std::string& name) {
    if (!qe::Layer::init()) return false;
    setContentSize(KyLib::getSizeScreen());
    name_ = name;
    return true;
}

qe::RefPtr<qe::GAFObject> PetAnimation::loadPart(const std::string& file, bool looped) {
    // A missing or malformed file has been logged by the player; the part stays empty.
    qe::GAFAsset* asset = qe::GAFAsset::create(file);
    if (!asset) return {};
    qe::RefPtr<qe::GAFObject> object(asset->createObject());
    if (!object) return {};
    object->setLocator(true);
    object->setLooped(looped);
    // Started at load, before the part has a parent, so the parts of one pet all begin within the
    // same build.
    object->start();
    return object;
}

// The stage's y runs down while the layer's runs up, hence the plus sign on the frame's y. For a
// 640 x 1136 layer and a 400 x 600 frame at (10, 20), the result is (110, 888): the stage then
// spans x 120 to 520 and y 868 down to 268, with equal margins on opposite sides.
qe::Vec2 PetAnimation::centerScreenPosition(const qe::GAFAsset* asset, qe::Size size) {
    const qe::Rect frame = asset ? asset->getFrameRect() : qe::Rect{};
    return {(size.width - frame.size.width) * 0.5f - frame.origin.x,
            frame.origin.y + (size.height + frame.size.height) * 0.5f};
}

qe::Vec2 PetAnimation::partsPosition(const qe::GAFObject* head) const {
    qe::Vec2 p = centerScreenPosition(head ? head->getAsset() : nullptr, getContentSize());
    // Every dressed part shares the head's stage, whose top sits at a fixed height on every screen.
    p.y = KyLib::getSizeScreen().height * kPartsTopY;
    return p;
}

// The slot is filled even when loading fails, so a null slot means the part is absent and the
// getters can report it.
void PetAnimation::addPart(qe::RefPtr<qe::GAFObject>& slot, const std::string& file, bool looped, qe::Vec2 position) {
    slot = loadPart(file, looped);
    if (!slot) return;
    slot->setPosition(position);
    addChild(slot.get());
}

void PetAnimation::addThanPet(const std::string& prefix, bool looped, int index, qe::Vec2 position) {
    addPart(body_, numbered(prefix, index), looped, position);
}

void PetAnimation::addChanPet(const std::string& prefix, bool looped, int index, qe::Vec2 position) {
    addPart(feet_, numbered(prefix, index), looped, position);
}

void PetAnimation::addBanPet(const std::string& prefix, bool looped, qe::Vec2 position) {
    addPart(dirt_, prefix + ".gaf", looped, position);
}

void PetAnimation::addDirtIfDirty(const std::string& name, bool looped, qe::Vec2 position) {
    if (name == "Ban" || name == "Normal") return;
    // Exactly 20 still counts as clean.
    if (!(PetPerCent::getInstance()->getPerBan() < kDirtyBelow)) return;
    addBanPet(name + "_ban", looped, position);
}

bool PetAnimation::initOne(const std::string& name, bool looped) {
    if (!initLayer(name)) return false;
    head_ = loadPart(name + ".gaf", looped);
    // A missing file still counts as success, so the caller gets an empty layer, not null.
    if (!head_) return true;
    head_->setPosition(centerScreenPosition(head_->getAsset(), getContentSize()));
    addChild(head_.get(), kWholeAnimationZ);
    return true;
}

bool PetAnimation::init(const std::string& name, bool looped) {
    if (!initLayer(name)) return false;
    // No head item in the bedroom (the pet goes to bed without its glasses).
    const int headItem = KyLib::roomID == kBedroom ? 0 : worn(keys::kDau);
    // Loaded now but added further down: the position needs its asset, while the drawing order
    // needs it after the body.
    head_ = loadPart(numbered(name + "_dau", headItem), looped);
    const qe::Vec2 p = partsPosition(head_.get());
    if (head_) head_->setPosition(p);

    // The eating poses sit behind the kitchen table: no feet.
    if (name != "Eat" && name != "NoEat") addChanPet(name + "_chan", looped, worn(keys::kChan), p);
    addThanPet(name + "_than", looped, worn(keys::kThan), p);
    // The head is added after feet and body so that it is drawn over them.
    if (head_) addChild(head_.get());
    addDirtIfDirty(name, looped, p);
    return true;
}

// Both indices are fixed at 0, so the clothes worn do not show here.
bool PetAnimation::initTam(const std::string& name, bool looped) {
    if (!initLayer(name)) return false;
    head_ = loadPart(name + "_dau0.gaf", looped);
    const qe::Vec2 p = partsPosition(head_.get());
    if (head_) {
        head_->setPosition(p);
        addChild(head_.get());
    }
    // In the bath the body part carries the dirt and is drawn over the head.
    addThanPet(name + "_than", looped, 0, p);
    return true;
}

bool PetAnimation::initNgu(const std::string& name, bool looped) {
    if (!initLayer(name)) return false;
    head_ = loadPart(name + "_dau0.gaf", looped);
    const qe::Vec2 p = partsPosition(head_.get());
    if (head_) head_->setPosition(p);
    // The body follows the clothes worn although the head is always the bare one.
    addThanPet(name + "_than", looped, worn(keys::kThan), p);
    if (head_) addChild(head_.get());
    addDirtIfDirty(name, looped, p);
    return true;
}

// Walks the children, not the four slots, because the order of adding differs between
// initialisers; absent parts are skipped.
std::vector<qe::GAFObject*> PetAnimation::parts() const {
    std::vector<qe::GAFObject*> present;
    for (qe::Node* child : getChildren())
        for (qe::GAFObject* part : {feet_.get(), body_.get(), head_.get(), dirt_.get()})
            if (part && child == part) present.push_back(part);
    return present;
}
