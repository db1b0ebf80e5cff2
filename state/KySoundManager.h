#pragma once

// Plays sound effects and remembers the ones it started, oldest first, so that an effect can be
// stopped by name and a scene can stop all of its own when it is left.

#include <string>
#include <string_view>
#include <vector>

class KySoundManager {
public:
    static KySoundManager* getInstance();

    // Plays the effect at pitch 1, pan 0 and gain 1 and records it; returns the engine's play id
    // (0 when nothing could be played, and then nothing is recorded). While "kSoundMute" is set
    // the engine's effect volume is held at 0, so the effect is silent but can still be stopped.
    int playEffect(std::string_view name, bool loop = false);
    // Stops every recorded play of `name` and forgets them; other entries keep their order.
    void stopEffect(std::string_view name);
    // Stops every recorded play, one by one; effects started elsewhere keep playing.
    void stopAllKySound();
    // Stops every effect in the engine, also those started elsewhere.
    void stopAllEffect();

    // The two lists, in step: names and play ids of the recorded effects.
    const std::vector<std::string>& names() const { return names_; }
    const std::vector<int>& playIds() const { return ids_; }

private:
    KySoundManager() = default;

    std::vector<std::string> names_;
    std::vector<int> ids_;
};
