// The pet's voice for its moods, in "sounds/sound_Effect": the six need sounds the rooms play a
// few seconds after the pet starts showing a need (toilet, hunger, sleepiness, sadness, dirt, or
// contentment). Each is built from one "oink": a buzzy low tone with a quick pitch bend, so the
// six sound like the same pig in six moods.

#include <array>
#include <cmath>

#include "Registry.h"
#include "Synth.h"

namespace {

using namespace qab;
using namespace qab::synth;

// One grunt: a square-ish tone gliding from `from` to `to` Hz, darkened, with a short attack.
Samples oink(double from, double to, double seconds, double level = 0.55) {
    Samples s = sweep(from, to, seconds, Wave::Square);
    s = mix(s, gain(sweep(from * 2.01, to * 2.01, seconds, Wave::Saw), 0.35));
    return envelope(gain(lowPass(s, 0.35), level), 0.015, seconds * 0.45);
}

Samples wc() {
    // Urgent: three quick rising grunts with a wobble between them.
    Samples out;
    for (int i = 0; i < 3; ++i) out = mix(out, oink(220 + 30 * i, 330 + 40 * i, 0.16), 0.2 * i);
    return mix(out, gain(envelope(sweep(520, 700, 0.3, Wave::Triangle), 0.03, 0.1), 0.25), 0.62);
}

Samples hungry() {
    // A tummy rumble (low, filtered noise with a slow throb), then a pleading rising whine.
    Samples rumble = lowPass(noise(0.7, 77), 0.05);
    for (std::size_t i = 0; i < rumble.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        rumble[i] = static_cast<float>(rumble[i] * 2.5 * (0.6 + 0.4 * std::sin(2 * M_PI * 7 * t)));
    }
    rumble = envelope(rumble, 0.08, 0.2);
    return mix(rumble, oink(260, 420, 0.45, 0.5), 0.6);
}

Samples yawn() {
    // A long falling "haaah", breathy at the end.
    Samples voice = oink(420, 170, 1.1, 0.45);
    Samples breath = envelope(gain(lowPass(noise(0.6, 88), 0.2), 0.25), 0.2, 0.3);
    return mix(voice, breath, 0.7);
}

Samples sad() {
    // Sobbing: three short falling grunts, each lower than the last.
    Samples out;
    const std::array<double, 3> start = {360, 320, 280};
    for (std::size_t i = 0; i < start.size(); ++i) out = mix(out, oink(start[i], start[i] * 0.7, 0.26, 0.45), 0.32 * i);
    return out;
}

Samples dirty() {
    // "Eww": a grunt bending down, and a fly buzzing around it.
    Samples fly(sampleCount(0.9));
    double phase = 0;
    for (std::size_t i = 0; i < fly.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        phase += (190 + 25 * std::sin(2 * M_PI * 5 * t)) / kSampleRate;
        fly[i] = waveAt(Wave::Saw, phase) * static_cast<float>(0.18 * (0.5 + 0.5 * std::sin(2 * M_PI * 1.5 * t)));
    }
    fly = envelope(lowPass(fly, 0.5), 0.1, 0.2);
    return mix(oink(300, 200, 0.4, 0.5), fly, 0.25);
}

Samples happy() {
    // Two bright, bouncy oinks and a little rising chirp: all is well.
    Samples out = mix(oink(330, 440, 0.14), oink(350, 500, 0.14), 0.2);
    return mix(out, gain(decay(envelope(sweep(880, 1320, 0.18, Wave::Sine), 0.005, 0.05), 0.1), 0.3), 0.42);
}

const Registrar petSounds([](Registry& r) {
    r.sound("sounds/sound_Effect", "eff_Wc.mp3", wc);
    r.sound("sounds/sound_Effect", "eff_Hungry.mp3", hungry);
    r.sound("sounds/sound_Effect", "eff_Yawn.mp3", yawn);
    r.sound("sounds/sound_Effect", "eff_Sad.mp3", sad);
    r.sound("sounds/sound_Effect", "eff_Ban.mp3", dirty);
    r.sound("sounds/sound_Effect", "eff_Fun.mp3", happy);
});

}  // namespace
