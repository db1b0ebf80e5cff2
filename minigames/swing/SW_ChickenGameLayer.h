#pragma once

// Swing chicken (game 5). A chick in a propeller hat flies up a tower: it keeps its height near
// the bottom of the screen while the world scrolls down past it, and a sideways pull swings it;
// every tap reverses the pull. Rows of two girders come down, with an opening between them and a
// hammer swinging at each inner end; passing a row scores a point (and pays a coin). Touching a
// girder, a hammer or a side of the screen kills the chick: its propeller breaks off, it tumbles,
// and the tower scrolls back up until the ground is in view again.
//
// Motion and contacts are Box2D's (the frame shared with Flappy chicken, minigames::BoxGameLayer).
// The chick's lean (1 degree) and the hammers' swing (0.8 degree) are
// figures tuned at 60 frames a second: they step on every second frame of the game's 1/120 s frame,
// the first on the game's first frame.
//
// The end is minigames::endGame; the result dialog's replay calls refreshGame().

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "minigames/BoxGameLayer.h"

class SW_ChimSP;

class SW_ChickenGameLayer : public minigames::BoxGameLayer {
public:
    static constexpr int kGameIndex = minigames::kSwing;
    static constexpr int kChickTag = 88;
    static constexpr int kLeftGirderTag = 120;
    static constexpr int kRightGirderTag = 110;
    static constexpr int kArmTag = 117;
    static constexpr int kHeadTag = 118;
    static constexpr int kMarkerTag = 68;
    static constexpr int kGroundBackTag = 100;
    static constexpr int kGroundFrontTag = 101;
    static constexpr int kBackgroundTag = 106;
    static constexpr float kChickY = 212.0f;
    static constexpr float kFirstRowY = 930.0f;
    static constexpr float kRowY = 1306.4f;
    static constexpr float kRowSeconds = 2.3f;
    static constexpr float kScrollSpeed = -5.0f;  // m/s
    static constexpr float kRewindSpeed = 16.5f;  // m/s
    static constexpr float kStartPull = -16.0f;   // m/s²
    static constexpr float kFirstTurnPull = 24.0f;
    static constexpr float kPull = 48.0f;
    static constexpr float kLeanStep = 1.0f;  // degrees on every second frame
    static constexpr float kLeanLimit = 25.0f;
    static constexpr float kSwingStep = 0.8f;
    static constexpr float kSwingLimit = 25.0f;
    static constexpr float kArmCentre = -2.5f;  // m below a hammer arm's pivot
    static constexpr float kHeadCentre = -4.86f;
    static constexpr float kLandingY = 918.0f;

    static qe::Scene* scene();
    static SW_ChickenGameLayer* create();
    const char* className() const override { return "SW_ChickenGameLayer"; }
    bool init() override;
    ~SW_ChickenGameLayer() override;

    // The half-opening of a row built at a score.
    static int halfOpeningForScore(int score);

    bool onTouchBegan(qe::Touch* touch, qe::Event* event) override;
    void taoChuongNgaiVat(float dt);
    void batDauActiveGame();
    void setGameActive(float dt);
    void moveTwoFirstBlock();
    void khoiTaoBackGround();
    void khoiTaoChim();
    void taoBackGroundMove();
    void checkTangDiem();
    void checkGameOver();
    void echChetLanQuay(SW_ChimSP* chick);
    void runReverseAllBlockGameOver(float speed);
    void gameOver();
    void addEarnCoinView(float dt);
    void refreshGame() override;

    // What a player sees (screen points; speeds in points a second).
    struct View {
        bool started = false, active = false, over = false, landed = false;
        int score = 0;
        float chickX = 0, chickY = 0, chickVx = 0, chickRotation = 0;
        float pull = 0;  // points a second squared, signed
        bool hasRow = false;
        float rowY = 0, openingLeft = 0, openingRight = 0;
        float headLeftX = 0, headRightX = 0, headY = 0;  // the row's two hammer heads, where they are now
        float width = 0;
    };
    View view() const;
    std::uint64_t stateHash() const;

    SW_ChimSP* chick() const { return chick_; }
    bool isOver() const { return over_ != 0; }
    bool isLanded() const { return landed_; }
    // A hammer's swing: its sprite rotation and whether it is swinging back (direction 1).
    struct Swing {
        float rotation = 0;
        int direction = 1;
    };
    Swing swingOf(const qe::Node* hammer) const;

protected:
    void update(float dt) override;

private:
    qe::Sprite* addPiece(std::string_view picture, int tag, int z, qe::Vec2 position);
    void createBodyMap(qe::Sprite* sprite);
    void destroyWithBody(qe::Node* sprite) override;
    void addGround(float y);

    qe::Sprite* ready_ = nullptr;
    qe::Sprite* tapHint_ = nullptr;
    SW_ChimSP* chick_ = nullptr;
    qe::Sprite* fragments_[2] = {nullptr, nullptr};
    std::unordered_map<const qe::Node*, Swing> swings_;
    std::uint8_t over_ = 0;
    bool started_ = false;
    bool active_ = false;
    bool pullLeft_ = false;
    bool firstRow_ = false;
    bool landed_ = false;
    bool evenFrame_ = false;
    std::string themeName_;
};
