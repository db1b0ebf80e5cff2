#pragma once

// The bath ("Room3_Tam.csb"): the layer the bathroom shows over itself while the bath is open.
//
// The player drags the bar of soap "xaphong" over the pet (the invisible sprite "quillo" marks its
// body) to make foam, and the shower head "voihoasen" to rinse the foam off. Each foam bubble made
// counts one point of cleanliness on top of the cleanliness the soap was picked up at; the count
// goes to the store when the soap is let go, and once it passes 34 the pet's dirt is hidden. The
// shower drops water every 0.05 s while it is held (never below 0.4 of the screen's height); a
// drop that falls into a foam bubble bursts it. Rinsing the last bubble off a pet clean enough
// (20 or more) plays "tamxong" until the shower is back home, then the pet waits again.
//
// One touch at a time: a second finger while one drags is not taken. A touch that is cancelled
// (the window lost, the game sent to the background) ends the drag as a release does, and leaving
// the bath with the soap still held keeps the foam already made.
//
// Drawing order inside the layer: the pet 2, the shower 10 while it is dragged (drops 11, splashes
// 10), foam 12, the foam in the tub "spBot" 13, the tub's front "spBon1" and the soap dish
// "xaphong_gia" 15, the soap and floating bubbles 20.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/ui/Layout.h"
#include "pet/PetAnimationList.h"
#include "toolkit/Screens.h"

namespace qe {
class Event;
class GAFObject;
class Node;
class Sprite;
class Touch;
}  // namespace qe

class Room3_Tam : public qe::ui::Layout, public qe::HandlerOwner {
public:
    static constexpr std::string_view kLayoutFile = "Room3_Tam.csb";
    static constexpr float kShowerLowest = 0.4f;   // of the screen height: the shower stays above
    static constexpr float kDropInterval = 0.05f;  // seconds between two rows of drops
    static constexpr int kDropsPerRow = 7;
    static constexpr float kDropFallSeconds = 1.0f;
    static constexpr int kDirtHiddenAbove = 34;  // the soap counter that hides the dirt
    static constexpr float kCleanFrom = 20.0f;   // cleanliness a finished bath needs
    static constexpr float kBubbleFadeWait = 5.2f;
    static constexpr const char* kDropTimerKey = "runNuocRoi";
    static constexpr const char* kRinseTimerKey = "updateNuoc";

    // What the finger holds.
    enum class Mode { None = 0, Shower = 1, Soap = 2 };

    static Room3_Tam* create() { return catalogue::create<Room3_Tam>(); }
    const char* className() const override { return "Room3_Tam"; }

    Room3_Tam();
    ~Room3_Tam() override;

    // --- layout and life cycle -------------------------------------------------------------------
    // Reports "Tam VC", registers the touch listener, looks the nodes up.
    void didLoadFromCSB() override;
    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    // --- touches ---------------------------------------------------------------------------------
    // The layer's own one-touch listener (the soap and the shower are pictures that let every
    // touch through to it).
    bool touchBegan(qe::Touch* touch, qe::Event* event);
    void touchMoved(qe::Touch* touch, qe::Event* event);
    void touchEnded(qe::Touch* touch, qe::Event* event);
    void touchCancelled(qe::Touch* touch, qe::Event* event);

    // Picks the shower or the soap under `point` (layer coordinates), or nothing.
    void selectSpriteForTouch(qe::Vec2 point);
    void xSelecSelSprite(qe::Node* sprite, int z);
    void panForTranslation(qe::Vec2 delta);

    // --- foam and water --------------------------------------------------------------------------
    // A foam bubble where the soap is, when it is over the pet and no bubble lies within its box.
    void runBotXaPhongWithLocation();
    // One row of drops under the shower.
    void runNuocRoi(float dt);
    void nuocRoiInitWithPos(qe::Vec2 offset);
    // Drops burst the bubbles they fall into; the bath ends when the last one is rinsed off.
    void updateNuoc(float dt);

    // --- the pet ---------------------------------------------------------------------------------
    void playAni_TruocTam(const std::string& name, bool looped);
    void playAni_Tam(const std::string& name, bool looped);
    void playAni_SauTam(const std::string& name, bool looped);
    void onFinishAni(qe::GAFObject* head);
    void setZStudio();

    // --- what tests and tools read ---------------------------------------------------------------
    Mode mode() const { return mode_; }
    bool isReady() const { return ready_; }
    bool isDragging() const { return dragging_; }
    bool isDirtHidden() const { return dirtHidden_; }
    bool isBathFinished() const { return bathFinished_; }
    int soapCounter() const { return soapCounter_; }
    std::size_t foamCount() const { return foam_.size(); }
    std::size_t dropCount() const { return drops_.size(); }
    const PetAnimationList& shownAnimations() const { return shown_; }
    qe::Node* soap() const { return soap_; }
    qe::Node* shower() const { return shower_; }
    qe::Node* petMarker() const { return marker_; }

private:
    // The drag is over (released or cancelled) at `location` (world coordinates).
    void release(qe::Vec2 location);
    // The soap's count becomes the stored cleanliness (only when it made foam).
    void storeSoapCounter();
    void stopDragSounds();
    void removeDrop(qe::Sprite* drop);
    void removeFoam(qe::Sprite* bubble);
    // A soap bubble that rises from a faded foam bubble at `at`, and one rinsed off by a drop.
    void floatBubble(qe::Vec2 at);
    void rinsedBubble(qe::Vec2 at);
    qe::Vec2 petPosition(float offsetFraction) const;

    PetAnimationList shown_;
    std::vector<qe::RefPtr<qe::Sprite>> foam_;
    std::vector<qe::RefPtr<qe::Sprite>> drops_;
    // Per frame of `updateNuoc`: the foam's boxes, kept to spare an allocation a frame.
    std::vector<qe::Rect> foamBoxes_;

    qe::Node* soap_ = nullptr;
    qe::Node* shower_ = nullptr;
    qe::Node* marker_ = nullptr;  // "quillo"
    qe::Node* selected_ = nullptr;
    Mode mode_ = Mode::None;
    qe::Vec2 home_;
    qe::Vec2 lastPoint_;
    int soapCounter_ = 0;
    int bubblesMade_ = 0;
    bool ready_ = false;
    bool dragging_ = false;
    bool showerReleased_ = false;
    bool dirtHidden_ = false;
    bool bathFinished_ = false;
    float cleanliness_ = 0.0f;  // as last read or stored by the bath
};
