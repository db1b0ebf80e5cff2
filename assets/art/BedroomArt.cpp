// The bedroom's sounds and sparkle: the lamp's switch, falling asleep, a sleepy grunt when the
// sleeping pet is touched, waking up, the wake-up pill, the night music (with a lighter variant for
// a pet that is not tired), and the pill's sparkle "unsleep1.plist".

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

Samples pill() {
    // Swallowed: a gulp, then a sparkling rise.
    Samples out = envelope(gain(sweep(500, 220, 0.12, Wave::Sine), 0.5), 0.005, 0.04);
    const std::array<int, 4> steps = {7, 12, 16, 19};
    for (std::size_t i = 0; i < steps.size(); ++i)
        out = mix(out, gain(pluck(note(steps[i]), 0.25, Wave::Sine, 0.07), 0.3), 0.15 + 0.06 * i);
    return out;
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

std::string sparklePlist() {
    // Soft blue stars rising around the pet.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n"
           "    <key>maxParticles</key><integer>60</integer>\n"
           "    <key>duration</key><real>1.5</real>\n"
           "    <key>particleLifespan</key><real>1.6</real>\n"
           "    <key>particleLifespanVariance</key><real>0.4</real>\n"
           "    <key>emitterType</key><real>0</real>\n"
           "    <key>angle</key><real>90</real>\n"
           "    <key>angleVariance</key><real>50</real>\n"
           "    <key>speed</key><real>160</real>\n"
           "    <key>speedVariance</key><real>60</real>\n"
           "    <key>gravityx</key><real>0</real>\n"
           "    <key>gravityy</key><real>-60</real>\n"
           "    <key>sourcePositionVariancex</key><real>120</real>\n"
           "    <key>sourcePositionVariancey</key><real>60</real>\n"
           "    <key>startColorRed</key><real>0.55</real>\n"
           "    <key>startColorGreen</key><real>0.85</real>\n"
           "    <key>startColorBlue</key><real>1</real>\n"
           "    <key>startColorAlpha</key><real>1</real>\n"
           "    <key>finishColorRed</key><real>1</real>\n"
           "    <key>finishColorGreen</key><real>1</real>\n"
           "    <key>finishColorBlue</key><real>0.7</real>\n"
           "    <key>finishColorAlpha</key><real>0</real>\n"
           "    <key>startParticleSize</key><real>30</real>\n"
           "    <key>startParticleSizeVariance</key><real>10</real>\n"
           "    <key>finishParticleSize</key><real>8</real>\n"
           "    <key>rotationStart</key><real>0</real>\n"
           "    <key>rotationStartVariance</key><real>180</real>\n"
           "    <key>rotationEnd</key><real>360</real>\n"
           "    <key>rotationEndVariance</key><real>180</real>\n"
           "    <key>blendFuncSource</key><integer>770</integer>\n"
           "    <key>blendFuncDestination</key><integer>1</integer>\n"
           "    <key>textureFileName</key><string>Daily_Spark.png</string>\n"
           "</dict>\n</plist>\n";
}

const Registrar bedroomArt([](Registry& r) {
    r.sound("sounds/sound_Effect", "eff_turnlamp.mp3", lampSwitch);
    r.sound("sounds/sound_Effect", "eff_ngu_start.mp3", yawn);
    r.sound("sounds/sound_Effect", "eff_ngu_touch.mp3", grunt);
    r.sound("sounds/sound_Effect", "eff_ngu_tinh.mp3", wakeUp);
    r.sound("sounds/sound_Effect", "eff_thuoc.mp3", pill);
    r.sound("sounds/sound_BG", "sound_bg_room41.mp3", [] {
        return lullaby({12, 10, 7, 10, 12, 15, 12, 10, 7, 5, 7, 3}, 0.3);
    });
    r.sound("sounds/sound_BG", "sound_bg_room41Z.mp3", [] {
        return lullaby({12, 15, 19, 15, 12, 17, 14, 17, 19, 15, 12, 10}, 0.22);
    });
    r.text("Plist_Image", "unsleep1.plist", sparklePlist());
});

}  // namespace
