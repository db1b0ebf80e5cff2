#pragma once

// Flappy chicken (game 1). The chick hangs at a third of the screen's width; each tap gives it an
// upward speed that grows with how quickly the taps follow each other, gravity pulls it down.
// Column pairs slide in from the right every 1.3 s once the first tap has been made; flying past a
// pair scores a point (and pays a coin). The gap between the columns narrows as the score grows.
// Touching a column, the ground or the top of the world ends the game: the chick drops to the
// ground and the result dialog opens.
//
// Motion and contacts are Box2D's (the frame shared with Swing chicken, minigames::BoxGameLayer):
// the chick is a dynamic body, the columns, score markers and ground tiles kinematic ones moving
// left.
//
// The end is minigames::endGame; the result dialog's replay calls refreshGame().

#include <cstdint>

#include "minigames/BoxGameLayer.h"

namespace qe {
class Label;
}  // namespace qe

class ChimSP;

class ChickenGameLayer : public minigames::BoxGameLayer {
public:
    static constexpr int kGameIndex = minigames::kFlappy;
    static constexpr int kChickTag = 88;
    static constexpr int kColumnTag = 120;
    static constexpr int kMarkerTag = 68;
    static constexpr int kGroundTag = 100;
    static constexpr float kGravity = -92.0f;       // m/s²
    static constexpr float kScrollSpeed = -8.333f;  // m/s
    static constexpr float kColumnSeconds = 1.3f;   // between two column pairs
    static constexpr float kSpawnX = 960.0f;
    static constexpr float kGroundTop = 128.0f;

    static qe::Scene* scene();
    static ChickenGameLayer* create();
    const char* className() const override { return "ChickenGameLayer"; }
    bool init() override;
    ~ChickenGameLayer() override;

    // The gap for a score, and the upward speed (m/s) of a tap `sinceLast` ms after the last one.
    static int gapForScore(int score);
    static float flapSpeed(std::int64_t sinceLast);

    bool onTouchBegan(qe::Touch* touch, qe::Event* event) override;
    void TaoChuongNgaiVat(float dt);
    void checkGameOver();
    void checkTangDiem();
    void TaoNenDat();
    void createBodyMap(qe::Sprite* sprite);
    void GameOver();
    void addEarnCoinView();
    void chimcamdau(float dt);
    void refreshGame() override;

    // What a player sees (screen points; speeds in points a second).
    struct View {
        bool started = false, dead = false;
        int score = 0;
        float chickX = 0, chickY = 0, chickVy = 0, chickHalfHeight = 0;
        bool hasGap = false;
        float gapLeft = 0, gapRight = 0;  // the column pair's sides
        float gapBottom = 0, gapTop = 0;  // the opening between them
        float nextFlapSpeed = 0;          // what a tap now would give, points a second
        float gravity = 0;                // points a second squared
        float groundTop = kGroundTop, worldTop = 0;
    };
    View view() const;
    // A hash of the game's state (score, chick, every body), for golden replays.
    std::uint64_t stateHash() const;

    ChimSP* chick() const { return chick_; }
    bool isDead() const { return dead_ != 0; }

protected:
    void update(float dt) override;
    void onEnter() override;

private:
    qe::Label* ready_ = nullptr;
    qe::Sprite* tapHint_ = nullptr;
    ChimSP* chick_ = nullptr;
    std::uint8_t dead_ = 0;
    std::uint8_t started_ = 0;
    float referenceHeight_ = 0;
    float previousHeight_ = 0;
    std::int64_t lastTapMillis_ = 0;
};
