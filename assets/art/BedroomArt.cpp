// The bedroom's sounds: the lamp's switch, falling asleep, a sleepy grunt when the sleeping pet is
// touched, waking up and the night music (with a lighter variant for a pet that is not tired). The
// wake-up pill's sound "eff_thuoc.mp3" and sparkle "unsleep1.plist" are the kitchen's
// (KitchenArt.cpp), which gives the same pills.

#include <array>
#include <cmath>
#include <string>

#include "Registry.h"
#include "Synth.h"

namespace {

using namespace qab;
using namespace qab::synth;

double note(int semitones) { return 440.0 * std::exp2(semitones / 12.0); }

Samples pluck(double hz, double seconds, Wave wave = Wave::Triangle, double halfLife = 0.12) {
    return decay(envelope(tone(hz, seconds, wave), 0.004, 0.02), halfLife);
}

Samples lampSwitch() {
    // A small plastic click and its echo.
    Samples click = decay(gain(lowPass(noise(0.03, 77), 0.5), 0.7), 0.004);
    return mix(mix(click, decay(tone(2200, 0.03, Wave::Triangle), 0.006)), gain(click, 0.35), 0.05);
}

Samples yawn() {
    // A long yawn: a soft glide up and down, breathy.
    Samples voice = then(sweep(260, 420, 0.45, Wave::Triangle), sweep(420, 180, 0.7, Wave::Triangle));
    return envelope(gain(mix(voice, gain(lowPass(noise(1.15, 5), 0.15), 0.2)), 0.45), 0.08, 0.3);
}

Samples grunt() {
    // A sleepy "mmh": low and short.
    return envelope(gain(sweep(180, 150, 0.35, Wave::Triangle), 0.5), 0.03, 0.15);
}

Samples wakeUp() {
    // Awake: a rising, bright stretch.
    Samples out = envelope(gain(sweep(300, 700, 0.4, Wave::Triangle), 0.4), 0.03, 0.1);
    return mix(out, gain(pluck(note(15), 0.3, Wave::Sine), 0.35), 0.35);
}

// A slow lullaby: `melody` over a soft bass, one note a beat, the loop seamless.
Samples lullaby(const std::array<int, 12>& melody, double level) {
    constexpr double kBeat = 0.8;
    const std::array<int, 3> bass = {-24, -19, -17};  // A2 D3 E3, four beats each
    Samples out = silence(12 * kBeat);
    for (std::size_t i = 0; i < melody.size(); ++i)
        out =
            mix(out, gain(pluck(note(melody[i]), kBeat * 1.2, Wave::Sine, 0.4), level), kBeat * static_cast<double>(i));
    for (std::size_t bar = 0; bar < bass.size(); ++bar)
        out = mix(out, gain(envelope(tone(note(bass[bar]), 4 * kBeat - 0.05), 0.2, 0.4), 0.18),
                  4 * kBeat * static_cast<double>(bar));
    out.resize(sampleCount(12 * kBeat));
    return out;
}

const Registrar bedroomArt([](Registry& r) {
    r.sound("sounds/sound_Effect", "eff_turnlamp.mp3", lampSwitch);
    r.sound("sounds/sound_Effect", "eff_ngu_start.mp3", yawn);
    r.sound("sounds/sound_Effect", "eff_ngu_touch.mp3", grunt);
    r.sound("sounds/sound_Effect", "eff_ngu_tinh.mp3", wakeUp);
    r.sound("sounds/sound_BG", "sound_bg_room41.mp3", [] {
        return lullaby({12, 10, 7, 10, 12, 15, 12, 10, 7, 5, 7, 3}, 0.3);
    });
    r.sound("sounds/sound_BG", "sound_bg_room41Z.mp3", [] {
        return lullaby({12, 15, 19, 15, 12, 17, 14, 17, 19, 15, 12, 10}, 0.22);
    });
});

}  // namespace
