#pragma once

// Sound synthesis for the asset sources: tones, sweeps, noise, envelopes and mixing. Samples are
// mono floats in [-1, 1] at kSampleRate; everything is deterministic (noise uses a fixed seed).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Registry.h"

namespace qab::synth {

using Samples = std::vector<float>;

enum class Wave { Sine, Square, Triangle, Saw };

inline float waveAt(Wave wave, double phase) {  // phase in cycles
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2 * M_PI * p));
        case Wave::Square:
            return p < 0.5 ? 0.6f : -0.6f;
        case Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Wave::Saw:
            return static_cast<float>(2 * p - 1) * 0.6f;
    }
    return 0;
}

inline std::size_t sampleCount(double seconds) { return static_cast<std::size_t>(seconds * kSampleRate); }

// A tone gliding from `from` to `to` Hz over `seconds`.
inline Samples sweep(double from, double to, double seconds, Wave wave = Wave::Sine) {
    Samples out(sampleCount(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(out.size());
        phase += (from + (to - from) * t) / kSampleRate;
        out[i] = waveAt(wave, phase);
    }
    return out;
}

inline Samples tone(double hz, double seconds, Wave wave = Wave::Sine) { return sweep(hz, hz, seconds, wave); }

inline Samples noise(double seconds, std::uint32_t seed = 12345) {
    Samples out(sampleCount(seconds));
    for (float& s : out) {
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<float>((seed >> 8) & 0xffff) / 32768.0f - 1.0f;
    }
    return out;
}

inline Samples silence(double seconds) { return Samples(sampleCount(seconds), 0.0f); }

// Attack and release in seconds, linear; the rest at full level.
inline Samples envelope(Samples s, double attack, double release) {
    const std::size_t a = sampleCount(attack), r = sampleCount(release);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double g = 1;
        if (i < a) g = static_cast<double>(i) / static_cast<double>(a);
        if (i + r > s.size()) g = std::min(g, static_cast<double>(s.size() - i) / static_cast<double>(r));
        s[i] = static_cast<float>(s[i] * g);
    }
    return s;
}

// Exponential decay: the level halves every `halfLife` seconds.
inline Samples decay(Samples s, double halfLife) {
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(s[i] * std::exp2(-static_cast<double>(i) / (halfLife * kSampleRate)));
    return s;
}

inline Samples gain(Samples s, double g) {
    for (float& v : s) v = static_cast<float>(v * g);
    return s;
}

// Plays `b` after `a`.
inline Samples then(Samples a, const Samples& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Sums `b` into `a` starting at `at` seconds.
inline Samples mix(Samples a, const Samples& b, double at = 0) {
    const std::size_t start = sampleCount(at);
    if (a.size() < start + b.size()) a.resize(start + b.size(), 0.0f);
    for (std::size_t i = 0; i < b.size(); ++i) a[start + i] += b[i];
    return a;
}

// A one-pole low-pass (0 < k <= 1; smaller is darker), to soften noise into whooshes and splashes.
inline Samples lowPass(Samples s, double k) {
    double y = 0;
    for (float& v : s) {
        y += k * (v - y);
        v = static_cast<float>(y);
    }
    return s;
}

}  // namespace qab::synth
