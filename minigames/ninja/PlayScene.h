#pragma once

// Ninja Jump (game 4 of the mini-game menu): the ninja stands on a column; pressing and holding
// anywhere charges a jump, releasing jumps at a fixed 75 degrees with the charged speed. While the
// ninja is in the air the columns, the water and the scenery scroll left under it and it moves
// only up and down under gravity. Landing on a later column scores (columns skipped in one jump
// pay double); touching a column from the side or falling into the water ends the game and hands
// the score to the result dialog.
//
// The scene is built from "PlayScene.csb"; its layout reader makes this class and the loader calls
// didLoadFromCSB, which sets the game up. The space bar charges and jumps like a touch.
//
// Time: the flight is integrated by the game itself in a step scheduled every 1/120 s, with the
// step's time capped at 1/60 s so that a late frame cannot carry the ninja through a column.

#include <deque>

#include "engine/event/Event.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/scene/Scene.h"
#include "minigames/MiniGames.h"

namespace qe::ui {
class Text;
}

namespace ninja {

class Background;
class Hero;
class Pillow;
class Water;

class PlayScene : public qe::Scene, public qe::HandlerOwner {
public:
    static constexpr int kGameIndex = minigames::kNinjaJump;
    static constexpr double kGravity = 2500.0;
    static constexpr double kSin15 = 0.25881904510252074;
    static constexpr double kCos15 = 0.9659258262890683;
    static constexpr double kChargeAtPress = 500.0;
    static constexpr double kChargeStep = 40.0;
    static constexpr int kChargeSteps = 30;
    static constexpr double kMaxCharge = kChargeAtPress + kChargeStep * kChargeSteps;  // 1700
    static constexpr float kPhysicsInterval = 1.0f / 120.0f;
    static constexpr double kMaxStep = 0.016666668;
    static constexpr float kFirstHeight = 260.0f;
    static constexpr float kFirstX = 150.0f;
    static constexpr int kColumns = 5;

    // The next column from the last one's x and height: its x, its height, and the bound its
    // upper bound is drawn under.
    struct PillowAtt {
        float x = 0;
        float height = 0;
        double bound = 0;
    };

    static PlayScene* create();
    const char* className() const override { return "PlayScene"; }
    void didLoadFromCSB() override;

    // Touch (and space bar) handlers: a press charges when the ninja stands; a release jumps when
    // it is charging.
    bool onTouchBegan(qe::Touch* touch, qe::Event* event);
    void onTouchEnded(qe::Touch* touch, qe::Event* event);

    void updateHeroPosition(float dt);
    void updatePhysics(float dt);
    static PillowAtt generateNextPillowAtt(float lastX, float lastHeight);
    void onHeroLandOnPillow(Pillow* pillow);
    void onGameOver();
    void addEarnCoinView();

    // --- what tests, the bot and the benchmarks read -----------------------------------------------
    Hero* getHero() const { return hero_; }
    qe::Node* getTrack() const { return track_; }
    const std::deque<Pillow*>& getPillows() const { return pillows_; }
    Water* getWater() const { return water_; }
    Background* getBackground() const { return background_; }
    int getScore() const { return score_; }
    double getCharge() const { return charge_; }
    double getVx() const { return vx_; }
    double getVy() const { return vy_; }
    double getPeakHeight() const { return peakHeight_; }
    bool isCrashed() const { return crashed_ != 0; }
    bool isOver() const { return over_; }
    int getLastLandedId() const { return lastLandedId_; }
    // The world rectangle a column takes in the flight step's tests: from the ground to its top.
    qe::Rect columnRect(const Pillow* pillow) const;

private:
    void setUpLabels();
    Pillow* addPillow(const qe::Size& size, float x, int id);
    void startCharge();
    void release();
    void stopWorld();
    void recycleFrontPillow();
    void showBonus(int points);

    qe::Node* track_ = nullptr;
    std::deque<Pillow*> pillows_;  // left to right; children of the track
    Hero* hero_ = nullptr;
    Water* water_ = nullptr;
    Background* background_ = nullptr;
    qe::ui::Text* scoreLabel_ = nullptr;
    qe::ui::Text* bestLabel_ = nullptr;

    double charge_ = 0;
    double vx_ = 0;
    double vy_ = 0;
    double peakHeight_ = 0;
    unsigned char crashed_ = 0;
    // Set when the ninja reached the water: the flight step ends, the result dialog takes over.
    bool over_ = false;
    bool spaceHeld_ = false;
    int score_ = 0;
    int lastLandedId_ = 0;
};

}  // namespace ninja
