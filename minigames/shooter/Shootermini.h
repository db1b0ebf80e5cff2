#pragma once

// Shooter (game 2), the scene of "Shootermini.csb". A gun at the bottom turns towards each tap and
// fires one bullet; one monster at a time swings left and right across the upper screen while it
// shrinks. A hit scores a point, throws the monster off and brings one of another kind; a miss ends
// the game at once, and so does the time bar when it empties. The time allowed per monster falls
// as the score grows (timePlay).
//
// Only one bullet flies at a time. The end of a game is minigames::endGame (coins = the score).

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/layout/HandlerOwner.h"
#include "engine/scene/Scene.h"

namespace qe {
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
class Event;
namespace ui {
class Text;
class LoadingBar;
}  // namespace ui
}  // namespace qe

class Shootermini : public qe::Scene, public qe::HandlerOwner {
public:
    static constexpr std::string_view kLayoutFile = "Shootermini.csb";
    static constexpr int kGameIndex = 2;
    static constexpr int kKinds = 4;
    static constexpr float kBarTick = 0.05f;        // the time bar's step, seconds
    static constexpr float kShrinkSeconds = 15.0f;  // a monster's shrink to nothing
    static constexpr float kBulletScale = 0.6f;
    static constexpr float kBulletSpeedWidths = 5;  // screen widths a second
    static constexpr float kThrowSeconds = 0.7f;
    static constexpr float kGameOverDelay = 0.5f;
    static constexpr int kBulletTag = 6;

    static Shootermini* create();
    const char* className() const override { return "Shootermini"; }

    void didLoadFromCSB() override;
    qe::ui::Widget::ClickCallback onLocateClickCallback(const std::string& callbackName) override;

    // Seconds a full time bar lasts at `score`.
    static int timePlay(int score);
    int getTimePlay() const { return timePlay(score_); }

    void initValueForGame();
    void setValueForScoreLabel();
    void startGame();
    int randomMonster();
    void setMap(float);
    void addMonsterWithNumber(int kind);
    void monsterAction();
    bool onTouchBegan(qe::Touch* touch, qe::Event* event);
    void updateKillMonster(float);
    void hitMonster();
    void addExploisiveAt(qe::Vec2 position, int kind);
    void boomHit();
    void loadingTime(float);
    void gameOver();
    void addEarnCoinView(float);
    void refreshGame();
    void closeGame();

    // What a player sees.
    struct View {
        float width = 0, height = 0;
        float gunX = 0, gunY = 0, gunRotation = 0;
        bool hasMonster = false;
        int kind = 0;
        float monsterX = 0, monsterY = 0;   // the monster's centre
        float monsterVx = 0;                // points a second along its current leg
        float legEndX = 0;                  // where the current leg ends
        float legLeft = 0;                  // seconds left of the current leg
        float restY = 0;                    // the height the monster swings at
        float boxWidth = 0, boxHeight = 0;  // its bounding box now
        bool canShoot = false;
        bool over = false;
        int score = 0;
        float percent = 0;  // the time bar
        float bulletSpeed = 0;
    };
    View view() const;
    int score() const { return score_; }
    bool isOver() const { return over_; }
    int previousKind() const { return previousKind_; }
    std::size_t flyingBullets() const { return bullets_.size(); }
    int explosions() const { return explosions_; }  // set off so far
    // A digest of the game's state (score, monster, bar, bullets), for golden replays.
    std::uint64_t stateHash() const;

    Shootermini() = default;
    ~Shootermini() override;

protected:
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

private:
    void startLeg(float x, float seconds);
    void missStep(qe::Sprite* bullet);
    void fire(qe::Vec2 touch);

    qe::Node* gun_ = nullptr;
    qe::ui::Text* scoreLabel_ = nullptr;
    qe::ui::Text* highLabel_ = nullptr;
    qe::ui::LoadingBar* bar_ = nullptr;
    qe::Sprite* monster_ = nullptr;
    std::vector<qe::Sprite*> bullets_;  // retained while flying
    qe::EventListenerTouchOneByOne* touches_ = nullptr;

    bool canShoot_ = false;
    bool over_ = false;
    bool ended_ = false;
    int score_ = 0;
    int kind_ = 0;
    int previousKind_ = 0;
    int halfWidth_ = 0;
    int height_ = 0;
    int explosions_ = 0;
    // The current leg of the swing, for the player's view.
    float legFromX_ = 0, legToX_ = 0, legSeconds_ = 0, legElapsed_ = 0;
};
