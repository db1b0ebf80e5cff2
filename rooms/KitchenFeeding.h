#pragma once

// The kitchen's own activity: the food plates under the pet, the carousel that browses them, and
// feeding (real food, the pill against fullness, the pill against sleepiness), with the growth
// ring and the level-up that eating leads to.
//
// The owned foods are three parallel lists (kind, count, growth value) built from the store on
// every entering, in ascending kind order; the first three are on the plates (tags 301 to 303, left
// to right) and the lists rotate when the player browses. Three flags keep the moving parts apart:
// browsing (a slide is running), eating (a feeding runs until the plates are rebuilt) and refusing
// (a refusal's bounce). A plate tap during a slide or a feeding does nothing, and so does a browse
// during a feeding; touches on the pet wait for eating and refusing to end.
//
// A feeding is saved at the tap (feeding::eat, one transaction); what follows only shows it.

#include <string_view>
#include <vector>

#include "engine/ui/Widget.h"
#include "rooms/Feeding.h"
#include "rooms/RoomActivity.h"

namespace qe {
class Node;
namespace ui {
class Button;
}
}  // namespace qe

class FoodBtMNG;
class RoomBase;

class KitchenFeeding final : public RoomActivity {
public:
    static constexpr char kEatSound[] = "eff_eat.mp3";
    static constexpr char kPillSound[] = "eff_thuoc.mp3";
    static constexpr char kTouchTickleSound[] = "eff_touch_cu.mp3";
    static constexpr char kBrowsePicture[] = "R2_BtNextBack.png";
    static constexpr char kTable[] = "r2_Ban";
    static constexpr int kKinds = 21;
    static constexpr int kPlates = 3;
    static constexpr int kPlateTag = 301;  // + 0, 1, 2
    static constexpr int kBackTag = 311;
    static constexpr int kNextTag = 312;
    static constexpr int kZPlate = 5;
    static constexpr int kZBrowse = 21;  // with the room's other buttons
    static constexpr int kZNewPlate = 21;
    static constexpr int kZTable = 4;
    static constexpr int kZFlying = 4;
    static constexpr int kZDialog = 42;
    static constexpr int kZPillEffect = 1000;
    static constexpr float kPlateY = 0.2f;  // of the screen height
    static constexpr float kSlideSeconds = 0.25f;
    static constexpr float kCloseGapSeconds = 0.4f;
    static constexpr float kBounceSeconds = 0.25f;
    static constexpr float kFlySeconds = 0.25f;
    static constexpr float kLabelStep = 0.05f;
    static constexpr float kPillEffectSeconds = 4;

    explicit KitchenFeeding(RoomBase& room);

    // --- RoomActivity ----------------------------------------------------------------------------
    void onEnter() override;
    void onRoomEntered() override;
    void onLeave() override;
    bool isPetBusy() const override { return eating_ || refusing_; }
    void stopSounds() override;

    // --- the plates ------------------------------------------------------------------------------
    void addNextBackBt();
    void addFoodVC();
    void nextFood();
    void backFood();
    void checkAnHienBackNext();
    void clickOnFoodBt(FoodBtMNG* plate);

    // --- feeding ---------------------------------------------------------------------------------
    void foodUpdatePercent(const feeding::Outcome& meal, int value);
    void setPerTT(const feeding::GrowthStep& step);
    void setLevelUp(int level);
    void aniPet_Eat(float dt);
    void aniPet_NoEat(float dt);
    void onChongNo();
    void onChongNgu();
    void labelPerRunAction(float dt);

    // What the kitchen shows (tests and the simulator's checks).
    const std::vector<int>& kinds() const { return kinds_; }
    const std::vector<int>& counts() const { return counts_; }
    FoodBtMNG* plate(int index) const;
    qe::ui::Button* backButton() const { return back_; }
    qe::ui::Button* nextButton() const { return next_; }
    bool isBrowsing() const { return browsing_; }
    bool isEating() const { return eating_; }
    bool isRefusing() const { return refusing_; }

private:
    FoodBtMNG* makePlate(std::size_t entry);
    void removePlates();
    void rebuildPlates();
    void slide(int direction);
    void updatePlatesAfterMeal(FoodBtMNG* eaten, std::size_t entry, int countBefore);
    void fly(FoodBtMNG* plate);
    void addPillEffect(const char* file);
    void openBonusDueDialog();

    RoomBase& room_;
    std::vector<int> kinds_;
    std::vector<int> counts_;
    std::vector<int> values_;
    qe::ui::Button* back_ = nullptr;
    qe::ui::Button* next_ = nullptr;
    bool browsing_ = false;
    bool eating_ = false;
    bool refusing_ = false;
    bool tinted_ = false;
    float fullnessTarget_ = 0;
};
