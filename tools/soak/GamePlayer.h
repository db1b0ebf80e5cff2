#pragma once

// A player the soak lets play some of the Stick Hero games the monkey starts, so that the soak
// reaches what random taps never do: long games, high scores, the later daily missions. It reads
// the game's own state (the next ledge, the ninja) and answers with script lines: a hold as long
// as its aim asks for (with an error of up to 12 units either way), then waits while the ninja
// crosses. Its choices come from its own generator, so a seed gives the same lines; between holds
// the monkey gets a step now and then.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "tools/soak/Monkey.h"

namespace quillo::soak {

class GamePlayer {
public:
    explicit GamePlayer(std::uint64_t seed) : random_(seed) {}

    // The next line while a game that this player took over is in front; nothing otherwise (the
    // monkey's turn).
    std::optional<std::string> next();
    // A fresh process: whatever was planned is gone.
    void relaunched();

    // Games taken over so far, and the best score reached in one.
    int gamesPlayed() const { return games_; }
    int bestScore() const { return best_; }

private:
    SoakRandom random_;
    const void* game_ = nullptr;  // the game in front when last looked at (identity only)
    bool playing_ = false;
    bool reported_ = false;
    std::deque<std::string> planned_;
    int games_ = 0;
    int best_ = 0;
};

}  // namespace quillo::soak
