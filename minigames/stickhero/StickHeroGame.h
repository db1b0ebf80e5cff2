#pragma once

// Stick Hero (game 3), the scene of "StickHeroGame.csb". The ninja stands at the right end of a
// ledge; holding a finger down grows a stick from the ledge's edge, lifting it lets the stick fall
// across the gap. A tip on the next ledge is a crossing (one point, two with a tip in the perfect
// zone), a tip short of it or past it is a fall. While running over the stick a tap flips the
// ninja under it: only upside down can it take the shuriken coin floating in some gaps, and it must
// be upright again before it reaches the next ledge. The shurikens taken are what the game pays.
//
// Rules tuned at 60 frames a second step on every second frame of the game's 1/120 s frame, the
// first on the frame after they start: the stick grows by 9 on every second frame of a hold
// (540 a second). The ninja's run, the stick's fall and the scrolling are timed actions.
//
// The end of a game is minigames::endGame with the shuriken count as the coin counter; replay and
// close belong to the result dialog.

#include <string_view>

#include "engine/layout/HandlerOwner.h"
#include "engine/scene/Scene.h"

namespace qe {
class EventListenerCustom;
class EventListenerTouchOneByOne;
class Sprite;
class Scale9Sprite;
class Touch;
class Event;
namespace ui {
class Text;
}
}  // namespace qe

class StickHero;

class StickHeroGame : public qe::Scene, public qe::HandlerOwner {
public:
    static constexpr std::string_view kLayoutFile = "StickHeroGame.csb";
    static constexpr int kGameIndex = 3;

    // The figures of the rules.
    static constexpr float kLedgeHeight = 350.0f;
    static constexpr float kFirstLedgeX = 20.0f;
    static constexpr float kFirstLedgeWidth = 200.0f;
    static constexpr int kSecondLedgeMinWidth = 100;
    static constexpr int kSecondLedgeMaxWidth = 250;
    static constexpr float kSecondLedgeGap = 200.0f;
    static constexpr int kLedgeMinWidth = 20;
    static constexpr int kLedgeMaxWidth = 200;
    static constexpr float kStickGrowth = 9.0f;       // on every second frame of a hold
    static constexpr float kStickFallSeconds = 0.5f;  // ease-in rate 4
    static constexpr float kRunSpeed = 400.0f;        // units a second
    static constexpr float kPerfectWindow = 7.5f;
    static constexpr float kLandingInset = 3.0f;
    static constexpr float kScrollSeconds = 0.5f;
    static constexpr float kBackgroundFactor = 0.2f;
    static constexpr float kCoinMinGap = 75.0f;
    static constexpr float kCoinScale = 0.65f;

    static StickHeroGame* create();
    const char* className() const override { return "StickHeroGame"; }

    void didLoadFromCSB() override;
    qe::ui::Widget::ClickCallback onLocateClickCallback(const std::string& callbackName) override;

    bool onTouchBegan(qe::Touch* touch, qe::Event* event);
    void onTouchEnded(qe::Touch* touch, qe::Event* event);

    void moveHero();
    void spawnNewLedge();
    void updateHeroFlipped(float dt);
    void updateBackground(float dt);
    void moveBackgroundBy(float seconds, qe::Vec2 shift, float factor);
    void onGameOver();
    void addEarnCoinView(float dt);
    // The layout's pause button: the game has no pause of its own.
    void onPause(qe::Ref*) {}

    // What a player sees, in the container's coordinates (the ninja's x is its right edge).
    struct View {
        int state = 0;
        float ninjaX = 0, ninjaY = 0;
        float ninjaWidth = 0;  // unscaled
        float currentX = 0, currentWidth = 0;
        float targetX = 0, targetWidth = 0;
        bool scrolling = false;  // the next ledge is still sliding in
        bool growing = false;
        float stickX = 0, stickLength = 0;  // the stick being grown or the last one
        bool hasCoin = false;
        float coinX = 0, coinWidth = 0;
        int score = 0;
        int shurikens = 0;
        bool over = false;
    };
    View view() const;

    // The parts, for tests and the art.
    qe::Node* container() const { return container_; }
    StickHero* hero() const { return hero_; }

    StickHeroGame() = default;
    ~StickHeroGame() override;

protected:
    void update(float dt) override;
    void onExit() override;

private:
    qe::Scale9Sprite* makeLedge(float x, float width, bool withMarker);
    void addPoint(float centre);
    void showScore();
    void startFall(bool hangStick);
    int shurikens() const;
    void setShurikens(int count);
    float screenWidth() const;

    qe::ui::Text* scoreLabel_ = nullptr;
    qe::ui::Text* bestLabel_ = nullptr;
    qe::ui::Text* shurikenLabel_ = nullptr;
    qe::Node* container_ = nullptr;
    StickHero* hero_ = nullptr;
    qe::Sprite* backgrounds_[2] = {nullptr, nullptr};
    qe::Scale9Sprite* current_ = nullptr;
    qe::Scale9Sprite* target_ = nullptr;
    qe::Scale9Sprite* next_ = nullptr;  // sliding in while the scene scrolls
    qe::Scale9Sprite* stick_ = nullptr;
    qe::Sprite* coin_ = nullptr;

    qe::EventListenerTouchOneByOne* touches_ = nullptr;
    qe::EventListenerCustom* resume_ = nullptr;

    int score_ = 0;
    bool coinCollected_ = false;
    bool growing_ = false;
    int growTicks_ = 0;
    bool over_ = false;
};
