#pragma once

// One pet animation, assembled from one animation file per body part so that the clothes worn
// show in every animation: a full-screen layer holding the head, body, feet and (when the pet is
// dirty) dirt animation objects of one animation name, stacked at one point and started together.
//
//     PetAnimation* pet = PetAnimation::create("Normal", true);
//     // Normal_dau<kDau>.gaf, Normal_chan<kChan>.gaf, Normal_than<kThan>.gaf, Normal_ban.gaf
//
// File names: the head is "<name>_dau<k>.gaf" (k from "kDau"; always 0 in the bedroom and for the
// bare factories), the feet "<name>_chan<k>.gaf" (k from "kChan"), the body "<name>_than<k>.gaf"
// (k from "kThan"), the dirt "<name>_ban.gaf"; `createOne` plays the single file "<name>.gaf".
// Drawing order, bottom to top: `create` feet, body, head, dirt; `createTam` head, body;
// `createNgu` body, head, dirt.
//
// A PetAnimation plays what it was built with until it is removed; to show something else a room
// builds a new one (PetAnimationList keeps the newest on screen). A part whose file is missing
// stays empty (the animation player logs it) and the others still play.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/GAFObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Scene.h"

class PetAnimation : public qe::Layer {
public:
    // Where the rooms put the whole layer, as a fraction of the screen height (x is 0): the living
    // room, bathroom and bedroom; the kitchen (the pet sits behind its table); the bath.
    static constexpr float kRoomOffsetY = -0.1f;
    static constexpr float kKitchenOffsetY = -0.23f;
    static constexpr float kBathOffsetY = -0.185f;
    // The dressed parts are placed with their stage's top at this fraction of the screen height.
    static constexpr float kPartsTopY = 0.833627f;
    // Below this cleanliness the pet wears the dirt part (except in "Ban" and "Normal", which are
    // drawn dirty or clean by themselves).
    static constexpr float kDirtyBelow = 20.0f;

    // The dressed pet of the four rooms: head, feet (not for "Eat" and "NoEat"), body, dirt.
    static PetAnimation* create(const std::string& name, bool looped);
    // One whole animation from "<name>.gaf" (toilet and bath scenes), centred on the screen.
    static PetAnimation* createOne(const std::string& name, bool looped);
    // The bath: bare head, then the body with index 0 over it; no feet, no dirt.
    static PetAnimation* createTam(const std::string& name, bool looped);
    // Asleep: dressed body, bare head over it, dirt.
    static PetAnimation* createNgu(const std::string& name, bool looped);

    const char* className() const override { return "PetAnimation"; }

    using qe::Layer::init;
    bool init(const std::string& name, bool looped);
    bool initOne(const std::string& name, bool looped);
    bool initTam(const std::string& name, bool looped);
    bool initNgu(const std::string& name, bool looped);

    // Load "<prefix><index>.gaf" ("<prefix>.gaf" for the dirt) as the body, feet or dirt object:
    // added as a child, looped as asked, started and placed at `position`. The prefix already ends
    // in "_than", "_chan" or "_ban".
    void addThanPet(const std::string& prefix, bool looped, int index, qe::Vec2 position);
    void addChanPet(const std::string& prefix, bool looped, int index, qe::Vec2 position);
    void addBanPet(const std::string& prefix, bool looped, qe::Vec2 position);

    // The point at which an animation of `asset` is centred in a layer of `size`: its stage
    // rectangle (origin at its top-left corner, y down) lands in the middle.
    static qe::Vec2 centerScreenPosition(const qe::GAFAsset* asset, qe::Size size);

    // The parts, null when absent. Finish callbacks go on the head (on every part for the tickle).
    qe::GAFObject* getHead() const { return head_.get(); }
    qe::GAFObject* getBody() const { return body_.get(); }
    qe::GAFObject* getFeet() const { return feet_.get(); }
    qe::GAFObject* getDirt() const { return dirt_.get(); }
    // The present parts, bottom to top.
    std::vector<qe::GAFObject*> parts() const;

    const std::string& getAnimationName() const { return name_; }

    PetAnimation() = default;

private:
    // The common start of every initialiser: the layer, sized to the screen.
    bool initLayer(const std::string& name);
    // Loads `file` as a started animation object marked as a locator; null when it cannot be loaded.
    static qe::RefPtr<qe::GAFObject> loadPart(const std::string& file, bool looped);
    // The head's point with its y moved to the common top of the dressed parts.
    qe::Vec2 partsPosition(const qe::GAFObject* head) const;
    void addPart(qe::RefPtr<qe::GAFObject>& slot, const std::string& file, bool looped, qe::Vec2 position);
    // The dirt part when the pet is dirty and the animation does not draw its own dirt.
    void addDirtIfDirty(const std::string& name, bool looped, qe::Vec2 position);

    std::string name_;
    qe::RefPtr<qe::GAFObject> head_;
    qe::RefPtr<qe::GAFObject> body_;
    qe::RefPtr<qe::GAFObject> feet_;
    qe::RefPtr<qe::GAFObject> dirt_;
};
