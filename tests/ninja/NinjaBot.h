#pragma once

// A player for Ninja Jump, for tests and benchmarks (not part of the game): it reads the game's own
// state (the ninja's place and lift, the charge, the columns ahead with their speed and bounds) and
// decides, before each frame, whether to press, hold or let go, as a careful human would. It
// presses as soon as the ninja stands, then, while the charge grows, predicts where a jump let go
// now would end and lets go in the middle of the range of charges that land on the next column.
//
// Also here: a hash of the game's state, for golden replays.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "minigames/ninja/Background.h"
#include "minigames/ninja/Hero.h"
#include "minigames/ninja/Pillow.h"
#include "minigames/ninja/PlayScene.h"
#include "minigames/ninja/Water.h"

namespace ninjatest {

using ninja::Hero;
using ninja::Pillow;
using ninja::PlayScene;

// FNV-1a over the values that make up a game: score, ninja, flight, every column, the scrolling.
inline std::uint64_t stateHash(const PlayScene& game) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    auto add = [&mix](auto value) { mix(&value, sizeof value); };
    add(game.getScore());
    add(game.getLastLandedId());
    add(game.isCrashed());
    add(game.isOver());
    add(game.getCharge());
    add(game.getVy());
    add(game.getHero()->getState());
    add(game.getHero()->getPositionX());
    add(game.getHero()->getPositionY());
    add(game.getTrack()->getPositionX());
    for (const Pillow* p : game.getPillows()) {
        add(p->getID());
        add(p->getPositionX());
        add(p->getPositionY());
        add(p->getContentSize().height);
        add(p->getCollisionDirection());
    }
    add(game.getWater()->getPositionX());
    add(game.getBackground()->getFarNode()->getPositionX());
    return h;
}

// What a jump let go now with a given charge would do.
struct Outcome {
    int landedOn = -1;  // the id of the column landed on, or -1
    bool crashed = false;
};

class NinjaBot {
public:
    enum class Move { None, Press, Release };

    // From now on the bot lets go as soon as a jump would land nowhere: the game ends.
    void aimToMiss() { miss_ = true; }

    // Before a frame: what to do with the one finger.
    Move decide(const PlayScene& game) {
        observe(game);
        const Hero& hero = *game.getHero();
        if (game.isOver()) return Move::None;
        switch (hero.getState()) {
            case Hero::kStanding:
                window_.reset();
                heldFrames_ = 0;
                return Move::Press;
            case Hero::kCrouching:
            case Hero::kCrouched:
                return whileCharging(game);
            default:
                return Move::None;
        }
    }

    // The jump let go now with `charge`, played forward frame by frame with the game's rules;
    // moving columns are carried on at their speed, turning at their bounds.
    Outcome predict(const PlayScene& game, double charge) const {
        const Hero& hero = *game.getHero();
        const double vx = charge * PlayScene::kSin15;
        double vy = charge * PlayScene::kCos15;
        double y = hero.getPositionY() + hero.getLift();
        const double peak = y + vy * vy * 0.5 / PlayScene::kGravity;
        const float heroRight = hero.getPositionX();
        const qe::Size heroSize = hero.getContentSize();
        struct Column {
            int id;
            double left;  // world x of the left side at the release
            double top;
            double speed;  // signed, units a second
            double lower, upper;
            int direction;
        };
        std::vector<Column> columns;
        for (const Pillow* p : game.getPillows()) {
            const qe::Rect r = game.columnRect(p);
            Column c{p->getID(), r.minX(), r.maxY(), 0.0, p->getLowerBound(), p->getUpperBound(), 0};
            if (p->isSwinging()) {
                auto seen = lastTop_.find(p->getID());
                const double rising = seen == lastTop_.end() ? 1.0 : (r.maxY() >= seen->second ? 1.0 : -1.0);
                c.speed = rising * p->getSpeed();
            }
            columns.push_back(c);
        }
        const double dt = 1.0 / 120.0;
        for (int step = 1; step < 120 * 4; ++step) {
            const double shift = vx * dt * (step - 1);  // the track's move starts a frame late
            for (Column& c : columns) {
                if (c.speed == 0) continue;
                c.top += c.speed * dt;
                if (c.top > c.upper && c.speed > 0) c.speed = -c.speed;
                if (c.top < c.lower && c.speed < 0) c.speed = -c.speed;
            }
            y += vy * dt;
            vy -= PlayScene::kGravity * dt;
            if (y <= 0) return {};
            const qe::Rect box{heroRight - heroSize.width, static_cast<float>(y), heroSize.width, heroSize.height};
            for (Column& c : columns) {
                const qe::Rect r{static_cast<float>(c.left - shift), 0.0f, Pillow::kWidth, static_cast<float>(c.top)};
                const qe::Rect topZone{r.minX(), r.maxY(), r.size.width, 100.0f};
                const qe::Rect side{r.minX() - 5.0f, 0.0f, 5.0f, r.size.height - 5.0f};
                if (c.direction == 0) {
                    if (topZone.intersectsRect(box)) {
                        c.direction = 1;
                    } else if (side.intersectsRect(box) && vy < 0) {
                        c.direction = 2;
                    }
                }
                if (!r.intersectsRect(box)) continue;
                if (c.direction == 1 && r.size.height < peak) return {c.id, false};
                if (c.direction != 0) return {-1, true};
                if (std::fabs(r.maxY() - y) > 2 * std::fabs(heroRight - r.minX())) return {-1, true};
                return {c.id, false};
            }
        }
        return {};
    }

private:
    Move whileCharging(const PlayScene& game) {
        ++heldFrames_;
        const double charge = game.getCharge();
        if (miss_) return predict(game, charge).landedOn < 0 ? Move::Release : Move::None;
        const int target = game.getLastLandedId() + 1;
        // The charges still to come that land on the target, when let go at once.
        std::vector<double> landing;
        for (double c = charge; c <= PlayScene::kMaxCharge + 0.5; c += PlayScene::kChargeStep)
            if (predict(game, c).landedOn == target) landing.push_back(c);
        if (!window_ && !landing.empty()) window_ = (landing.front() + landing.back()) / 2;
        const bool landsNow = !landing.empty() && landing.front() == charge;
        if (landsNow && window_ && charge + 0.5 >= *window_) return Move::Release;
        if (landsNow && landing.size() == 1) return Move::Release;  // the last chance
        // A swinging column may come into reach; after 3 s of holding, jump anyway.
        if (charge >= PlayScene::kMaxCharge && heldFrames_ > 360) return Move::Release;
        return Move::None;
    }

    void observe(const PlayScene& game) {
        std::map<int, double> tops;
        for (const Pillow* p : game.getPillows()) tops[p->getID()] = game.columnRect(p).maxY();
        lastTop_ = previousTop_;
        previousTop_ = std::move(tops);
    }

    bool miss_ = false;
    std::optional<double> window_;
    int heldFrames_ = 0;
    std::map<int, double> previousTop_;  // this frame's tops
    std::map<int, double> lastTop_;      // the frame before
};

}  // namespace ninjatest
