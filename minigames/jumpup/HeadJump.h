#pragma once

// Jump Up (game 6), a layer in a scene with a physics world of its own (no gravity). In each run a
// pig and a chick come in from the two sides along the ground, one of them at half size. A tap on
// the left half makes the runner from the left jump, one on the right half the runner from the
// right (the arrow keys do the same on a computer); each runner may jump once a run. If the two
// touch the game is over; if one of them runs out of the frame the player scores and the next run
// starts, a little faster. From a score of 5 an overlay in the sky starts moving to distract.
//
// Motion is done with actions; the collisions come from the bodies of "object/bodies.plist" (the
// physics-shape cache) and the world's contact-begin callback, which tells a crash (pig with
// chick) from a pass (a runner with the frame) by the bodies' collision bitmasks. Without the
// shape file the runners get box bodies of their pictures' size, so the game still plays.
//
// The end of a game is minigames::endGame (coins = the score divided by 2).

#include <cstdint>
#include <string_view>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "minigames/ScorePanel.h"

namespace qe {
class PhysicsContact;
class ParticleSystemQuad;
class Touch;
class Event;
}  // namespace qe

class HeadJump : public qe::Layer {
public:
    static constexpr int kGameIndex = 6;
    static constexpr std::string_view kShapeFile = "object/bodies.plist";
    // Collision bitmasks, which the contact callback compares.
    static constexpr std::uint32_t kPigBits = 1;
    static constexpr std::uint32_t kChickBits = 2;
    static constexpr std::uint32_t kFrameBits = 3;
    static constexpr std::uint32_t kGroundBits = 4;
    static constexpr float kGroundLine = 0.38f;  // of the screen height
    static constexpr float kUnlockSeconds = 0.2f;

    // A scene with the physics world holding a new layer.
    static qe::Scene* createScene();
    static HeadJump* create();
    const char* className() const override { return "HeadJump"; }
    bool init() override;

    // The run time at `score`, seconds.
    static float runTime(int score);
    // The design size of the background panel for a visible width.
    static qe::Size designSize(float visibleWidth);
    // Coins for a final score.
    static int coinsFor(int score) { return score / 2; }

    void onSetupNextRun(float);
    bool onTouchBegan(qe::Touch* touch, qe::Event* event);
    // A jump by the half of the screen: left (true) or right.
    void jump(bool left);
    bool onContactBegin(qe::PhysicsContact& contact);
    void animationChickRun(float);
    void animationChickJump(float);
    void animationPigRun(float);
    void animationPigJump(float);
    qe::Vec2 getCollisionPosition(qe::Vec2 small, qe::Vec2 big) const;
    void onGameOver(float);
    void addEarnCoinView(float);
    void animationAnnoying(float);
    void scoreAnimationAnnoying(float);

    // What a player sees.
    struct View {
        float width = 0, height = 0;
        float leftX = 0, rightX = 0;  // the runners' centres, the one from the left and the other
        float leftY = 0, rightY = 0;
        float leftWidth = 0, rightWidth = 0;  // on screen
        bool bigIsLeft = false;
        bool leftUsed = true, rightUsed = true;  // the jumps (locked while set)
        float runTime = 0, runDistance = 0, jumpTime = 0, jumpDistance = 0, jumpHeight = 0;
        bool collided = false, passed = false;
        int score = 0;
    };
    View view() const;
    int score() const { return score_; }
    bool isOver() const { return over_; }
    bool usesBoxBodies() const { return boxBodies_; }
    qe::Node* pigContainer() const { return pigBox_; }
    qe::Node* chickContainer() const { return chickBox_; }
    qe::Node* secondOverlay() const { return overlay2_; }
    qe::Node* firstOverlay() const { return overlay1_; }
    const minigames::ScorePanel& scorePanel() const { return panel_; }
    std::uint64_t stateHash() const;

    HeadJump() = default;
    ~HeadJump() override;

private:
    void attachBody(qe::Sprite* sprite, std::string_view name, std::uint32_t bits);
    qe::Node* leftRunner() const { return pigRight_ ? chickBox_ : pigBox_; }
    qe::Node* rightRunner() const { return pigRight_ ? pigBox_ : chickBox_; }
    void startRun(bool chick, int counter);
    void stopRun(bool chick);

    float W_ = 0, H_ = 0, k_ = 1;
    qe::Size design_;
    qe::Vec2 bigLeft_, bigRight_, smallLeft_, smallRight_;
    float J_ = 0, T_ = 2.5f, D_ = 0, Tj_ = 0, Dj_ = 0;
    bool pigRight_ = true, pigBig_ = true;
    bool rightUsed_ = true, leftUsed_ = true, collided_ = true, passed_ = true;
    bool sparkleStarted_ = false;
    bool over_ = false, ended_ = false;
    bool boxBodies_ = false;
    int chickRun_ = -1, chickJump_ = -1, pigRun_ = -1, pigJump_ = -1;
    int score_ = 0;

    qe::Node* panelNode_ = nullptr;
    qe::Sprite* overlay1_ = nullptr;
    qe::Sprite* overlay2_ = nullptr;
    qe::ParticleSystemQuad* sparkle_ = nullptr;
    qe::Node* pigBox_ = nullptr;
    qe::Node* chickBox_ = nullptr;
    qe::Sprite* pig_ = nullptr;
    qe::Sprite* chick_ = nullptr;
    minigames::ScorePanel panel_;
};
