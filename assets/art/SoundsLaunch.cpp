// The sounds the launch preloads and the loading screen's music: the buttons' effects in "sounds"
// (among them the plain click "fx_button.mp3"), the rooms' touch, bath and toilet
// effects in "sounds/sound_Effect", and the loading loop in "sounds/sound_BG".

#include <array>

#include "Registry.h"
#include "Synth.h"

namespace {

using namespace qab;
using namespace qab::synth;

// A plucked note: quick attack, fading out.
Samples pluck(double hz, double seconds, Wave wave = Wave::Triangle, double halfLife = 0.12) {
    return decay(envelope(tone(hz, seconds, wave), 0.004, 0.02), halfLife);
}

// Frequency of a note counted in semitones from A4 (440 Hz).
double note(int semitones) { return 440.0 * std::exp2(semitones / 12.0); }

Samples bonus() {
    // A rising major arpeggio with a sparkle on top: coins won.
    Samples out;
    const std::array<int, 4> steps = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (std::size_t i = 0; i < steps.size(); ++i) out = mix(out, gain(pluck(note(steps[i]), 0.25), 0.5), 0.07 * i);
    out = mix(out, gain(pluck(note(22), 0.35, Wave::Sine, 0.08), 0.3), 0.3);
    return out;
}

Samples compress() {
    // Squashed down: a falling, buzzy squeeze.
    return envelope(gain(sweep(420, 160, 0.22, Wave::Square), 0.5), 0.01, 0.08);
}

Samples fall() {
    // A whistle gliding down.
    return envelope(gain(sweep(1400, 300, 0.55), 0.5), 0.02, 0.12);
}

Samples fly() {
    // A rising whoosh: filtered noise with a rising tone under it.
    return envelope(mix(gain(lowPass(noise(0.4, 7), 0.18), 0.8), gain(sweep(300, 900, 0.4), 0.25)), 0.08, 0.15);
}

Samples land() {
    // A soft thud.
    return mix(decay(sweep(140, 60, 0.25), 0.05), decay(gain(lowPass(noise(0.12, 9), 0.1), 0.9), 0.03));
}

Samples tickle() {
    // Giggling: a warbling tone in short bursts.
    Samples out;
    for (int i = 0; i < 5; ++i)
        out = mix(out, envelope(gain(sweep(note(10 + (i % 2) * 2), note(7), 0.09), 0.45), 0.01, 0.03), 0.11 * i);
    return out;
}

Samples splash(double seconds, double brightness, std::uint32_t seed) {
    return envelope(gain(lowPass(noise(seconds, seed), brightness), 0.8), 0.02, seconds * 0.4);
}

Samples bath() {
    // Splashing about in the tub: a few splashes one after another.
    Samples out;
    for (int i = 0; i < 4; ++i) out = mix(out, splash(0.3, 0.35, 21u + static_cast<std::uint32_t>(i)), 0.22 * i);
    return out;
}

Samples shower() {
    // The shower head: a steady hiss that fades in and out.
    return envelope(gain(lowPass(noise(1.6, 33), 0.5), 0.5), 0.15, 0.4);
}

Samples soap() {
    // Soap bubbles popping: little high blips.
    Samples out;
    const std::array<int, 6> pitch = {24, 28, 22, 30, 26, 31};
    for (std::size_t i = 0; i < pitch.size(); ++i)
        out = mix(out, gain(pluck(note(pitch[i]), 0.08, Wave::Sine, 0.02), 0.4), 0.07 * i);
    return out;
}

Samples flush() {
    // The toilet: a rushing swirl that falls in pitch.
    Samples rush = envelope(gain(lowPass(noise(1.4, 44), 0.3), 0.8), 0.1, 0.6);
    return mix(rush, gain(envelope(sweep(500, 180, 1.2), 0.2, 0.5), 0.15));
}

Samples plop() {
    // A drop into water.
    return decay(sweep(900, 250, 0.18), 0.05);
}

Samples boing() {
    // A springy leg: a bouncing pitch.
    Samples out(sampleCount(0.45));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        phase += (260 + 120 * std::sin(2 * M_PI * 9 * t) * std::exp(-4 * t)) / kSampleRate;
        out[i] = waveAt(Wave::Triangle, phase) * 0.6f;
    }
    return envelope(decay(out, 0.2), 0.005, 0.05);
}

Samples loadingLoop() {
    // Four bars of a gentle tune at 100 beats a minute, a triangle melody over a soft sine bass;
    // the last bar leads back to the first, so the loop has no seam.
    constexpr double kBeat = 0.6;
    const std::array<int, 16> melody = {3, 7, 10, 7, 5, 8, 12, 8, 3, 7, 10, 15, 14, 10, 7, 5};
    const std::array<int, 4> bass = {-21, -16, -21, -14};  // C3 F3 C3 G3, a bar each
    Samples out = silence(16 * kBeat);
    for (std::size_t i = 0; i < melody.size(); ++i)
        out = mix(out, gain(pluck(note(melody[i]), kBeat, Wave::Triangle, 0.25), 0.35), kBeat * static_cast<double>(i));
    for (std::size_t bar = 0; bar < bass.size(); ++bar)
        out = mix(out, gain(envelope(tone(note(bass[bar]), 4 * kBeat - 0.05), 0.05, 0.3), 0.25),
                  4 * kBeat * static_cast<double>(bar));
    out.resize(sampleCount(16 * kBeat));  // the last note's tail would overlap the loop's start
    return out;
}

const Registrar launchSounds([](Registry& r) {
    // The button press heard everywhere: a short, soft wooden click.
    r.sound("sounds", "fx_button.mp3", [] {
        return mix(decay(tone(1200, 0.06, Wave::Triangle), 0.012), decay(gain(lowPass(noise(0.03), 0.4), 0.5), 0.006));
    });
    r.sound("sounds", "fx_bonus.mp3", bonus);
    r.sound("sounds", "fx_compress.mp3", compress);
    r.sound("sounds", "fx_fall.mp3", fall);
    r.sound("sounds", "fx_fly.mp3", fly);
    r.sound("sounds", "fx_land.mp3", land);

    r.sound("sounds/sound_Effect", "eff_touch_cu.mp3", tickle);
    r.sound("sounds/sound_Effect", "eff_pet_tam.mp3", bath);
    r.sound("sounds/sound_Effect", "eff_voihoasen.mp3", shower);
    r.sound("sounds/sound_Effect", "eff_xaphong.mp3", soap);
    r.sound("sounds/sound_Effect", "eff_goWc1.mp3", flush);
    r.sound("sounds/sound_Effect", "eff_goWc2.mp3", plop);
    r.sound("sounds/sound_Effect", "eff_touch_leg.mp3", boing);

    r.sound("sounds/sound_BG", "sound_bg_loading.mp3", loadingLoop);
});

}  // namespace
