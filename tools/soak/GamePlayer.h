#pragma once

// A player the soak lets play some of the mini-games the monkey starts, all six, so that the soak
// reaches what random taps never do: long games, high scores, the later daily missions. It reads
// the game's own state and answers with script lines. In Stick Hero (the next ledge, the ninja): a
// hold as long as its aim asks for (with an error of up to 12 units either way), then waits while
// the ninja crosses. In the other five, frame by frame, the game's bot's move (a tap where
// Shooter's bot aims, on the half of the screen Jump Up's bot picks; Ninja Jump's finger put down
// and lifted as the bot of its tests charges and lets go) or a wait, up to a score drawn when it
// takes the game over (3 to 40: the daily missions ask for 5, 10 and 20); then the monkey finishes
// the game its own way (in Ninja Jump, whose ninja would wait for ever, the bot jumps short). Its
// choices come from its own generator, so a seed gives the same lines; between moves the monkey
// gets a step now and then.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "tools/soak/Monkey.h"

namespace ninjatest {
class NinjaBot;
}

namespace quillo::soak {

class GamePlayer {
public:
    static constexpr double kTakeOver = 0.6;  // share of the games the player plays

    explicit GamePlayer(std::uint64_t seed, double takeOver = kTakeOver);
    ~GamePlayer();

    // The next line while a game that this player took over is in front of a player (`view`: not
    // in the background); nothing otherwise (the monkey's turn).
    std::optional<std::string> next(const GameView& view);
    // A fresh process: whatever was planned is gone.
    void relaunched();

    // Games taken over so far, and the best score reached in one.
    int gamesPlayed() const { return games_; }
    int bestScore() const { return best_; }

private:
    // A game played a frame at a time, as the player sees it now.
    struct FrameGame {
        const char* name = nullptr;
        bool over = false;
        int score = 0;
        std::string tap;             // the line of the bot's touch in this frame; empty: none
        bool frameAfterTap = true;   // one more frame runs after the touch (a tap), or none
        bool playsPastGoal = false;  // the bot ends the game itself once the goal is reached
    };
    std::optional<std::string> nextFrame(const FrameGame& game);

    SoakRandom random_;
    double takeOver_;
    int goal_ = 0;                                   // the score up to which a game played frame by frame is played
    std::unique_ptr<ninjatest::NinjaBot> ninjaBot_;  // Ninja Jump's bot keeps what it saw
    bool fingerDown_ = false;                        // in Ninja Jump
    const void* game_ = nullptr;                     // the game in front when last looked at (identity only)
    bool playing_ = false;
    bool reported_ = false;
    std::deque<std::string> planned_;
    int games_ = 0;
    int best_ = 0;
};

}  // namespace quillo::soak
