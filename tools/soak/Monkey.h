#pragma once

// The monkey: picks the next thing a player, the system or the host does to the game, as one line
// of the simulator's script language. Everything it picks comes from its own generator, so a seed
// gives the same lines against the same game, and the lines are exactly what a reproduction runs.
//
// It looks at the game only through a GameView (what is on the screen and which state the process
// is in), so that it picks up every screen that exists without a list of them: it taps the visible
// widgets that take touches, wherever they are, besides random points.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace quillo::soak {

// A small, fully specified generator (splitmix64): the same numbers on every compiler and library,
// unlike the standard distributions.
class SoakRandom {
public:
    explicit SoakRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [lo, hi], both included.
    std::int64_t range(std::int64_t lo, std::int64_t hi);
    // Uniform in [0, 1).
    double unit();
    bool chance(double p) { return unit() < p; }

private:
    std::uint64_t state_;
};

// Something on the screen that takes touches.
struct Target {
    qe::Vec2 centre;    // design points
    std::string press;  // a name `press` finds this node by, or empty (then it is tapped)
};

struct GameView {
    bool background = false;         // the system has sent the game away
    bool textFieldAttached = false;  // typed text goes somewhere
    std::vector<Target> targets;     // front to back does not matter
    // Where a drag could pick something up (Simulator::dragStarts): the drawn pieces of the nodes
    // that listen to touches, and of those the grips, pieces that take touches themselves.
    std::vector<qe::Vec2> dragStarts;
    std::vector<qe::Vec2> grips;
};

// What the monkey chose: a script line, or the end of the process.
struct Step {
    enum class Kind { Line, Kill };
    Kind kind = Kind::Line;
    std::string line;        // the script line (for Kill: "quit", which a reproduction uses)
    double gameSeconds = 0;  // frames this step runs for, roughly (waits and drags)
};

// How often each kind of step comes, relative to the others.
struct MonkeyWeights {
    double pressTarget = 26;
    double tapAnywhere = 18;
    double drag = 7;
    // A finger put down on something that takes touches (a drag start or a widget), moved about
    // in a few legs with pauses while it is held, and lifted: one line a step.
    double pickUpAndDrag = 8;
    // Things to grab on the screen (grips) invite a grab: the pick-ups' weight times this.
    double gripsInvite = 5;
    double touchPhase = 6;  // a single down, move or up of a finger held across other steps
    double keyBack = 4;
    double type = 10;  // only while a text field takes text
    double erase = 3;  // ditto
    double shortWait = 16;
    double longWait = 1.5;
    double host = 6;
    double background = 3;
    double sleepForward = 3;
    double sleepBack = 2;
    double kill = 1.2;
};

class Monkey {
public:
    explicit Monkey(std::uint64_t seed, MonkeyWeights weights = {}) : random_(seed), weights_(weights) {}

    // The next step for a game that is running (launched) and looks like `view`.
    Step next(const GameView& view);
    // A fresh process: no finger is down, no drag under way.
    void relaunched() {
        fingerDown_ = false;
        planned_.clear();
    }

    SoakRandom& random() { return random_; }

private:
    std::string point(qe::Vec2 p) const;
    qe::Vec2 anywhere();
    std::string typedText();
    Step inBackground();
    Step pickUpAndDrag(const GameView& view);
    Step nextPlanned();

    SoakRandom random_;
    MonkeyWeights weights_;
    bool fingerDown_ = false;
    std::deque<Step> planned_;  // the rest of a drag under way
};

// Seconds as a script writes them: at most three decimals, no exponent.
std::string secondsText(double seconds);

}  // namespace quillo::soak
