// Sound samples of the art generator: short effects synthesised from noise and tones,
// written as 16-bit mono WAV at 22050 Hz (the mixer converts them on load).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

// Builds each effect as a buffer of floats and can store one as a WAV file. noise_burst and sweep
// produce raw buffers, add and repeat layer them, and all_sounds pairs the finished mixes with
// file names. Levels are not limited on the way; write_wav clamps them at the end. Each burst
// seeds its own Noise, so no state is shared and a seed gives the same noise every time.
constexpr int RATE = 22050;

struct SoundSample {
    std::string name;
    std::vector<float> samples; // -1..1
};

inline bool write_wav(const std::filesystem::path& path, const std::vector<float>& s) {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) return false;
    // Shifting out the low byte first gives the little-endian order WAV needs, whatever the host's
    // byte order.
    auto u32 = [&](uint32_t v) {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint16_t v) {
        uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    uint32_t data = uint32_t(s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16), u16(1), u16(1), u32(RATE), u32(RATE * 2), u16(2), u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data);
    for (float v : s)
        u16(uint16_t(int16_t(std::lround(std::fmax(-1.f, std::fmin(1.f, v)) * 32000))));
    // The error flag must be read before fclose ends the stream. fclose stands first in the
    // return, so the file is closed even after a failed write, and a failed final flush also
    // counts.
    bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

// A tiny deterministic noise source.
struct Noise {
    uint32_t state = 12345;
    float next() {
        state = state * 1664525u + 1013904223u;
        // Takes bits 8 to 23, as the lowest bits of such a generator repeat soonest; 0 maps to -1
        // and 65535 to just under 1.
        return ((state >> 8) & 0xFFFF) / 32768.0f - 1.0f;
    }
};

// Noise through a one-pole low-pass, with an exponential decay.
inline std::vector<float> noise_burst(double seconds, double decay, double cutoff, uint32_t seed,
                                      double gain = 0.9) {
    Noise n{seed};
    std::vector<float> out(size_t(seconds * RATE));
    // A lower cutoff brings a nearer to 1 and smooths more: 3000 Hz gives about 0.43, 500 Hz about
    // 0.87.
    double y = 0, a = std::exp(-2 * 3.14159265 * cutoff / RATE);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / RATE;
        y = a * y + (1 - a) * n.next();
        out[i] = float(gain * y * std::exp(-t * decay) * 3.0);
    }
    return out;
}

// A tone gliding from f0 to f1 Hz with a decay; square-ish when `hard`.
inline std::vector<float> sweep(double seconds, double f0, double f1, double decay, bool hard,
                                double gain = 0.5) {
    std::vector<float> out(size_t(seconds * RATE));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / RATE, f = f0 + (f1 - f0) * t / seconds;
        // Summing the phase step by step keeps the wave continuous while f changes.
        phase += 2 * 3.14159265 * f / RATE;
        double v = std::sin(phase);
        if (hard) v = v > 0 ? 0.6 : -0.6;
        out[i] = float(gain * v * std::exp(-t * decay));
    }
    return out;
}

inline std::vector<float> add(std::vector<float> a, const std::vector<float>& b, size_t at = 0) {
    if (a.size() < at + b.size()) a.resize(at + b.size());
    for (size_t i = 0; i < b.size(); ++i)
        a[at + i] += b[i];
    return a;
}

inline std::vector<float> repeat(const std::vector<float>& one, int times, double gap) {
    std::vector<float> out;
    // The gap runs from start to start, so 0.09 s bursts every 0.08 s overlap by 0.01 s.
    for (int k = 0; k < times; ++k)
        out = add(out, one, size_t(k * gap * RATE));
    return out;
}

// The samples the sound labels name: weapon fire by kind, impacts and destruction.
inline std::vector<SoundSample> all_sounds() {
    return {
        {"fire_gun.wav", repeat(noise_burst(0.09, 40, 3000, 1), 3, 0.08)},
        {"fire_cannon.wav", add(noise_burst(0.5, 9, 900, 2), sweep(0.3, 120, 50, 12, false, 0.4))},
        {"fire_laser.wav", sweep(0.35, 1800, 400, 8, false, 0.45)},
        {"fire_beam.wav",
         add(sweep(0.6, 300, 900, 4, true, 0.25), sweep(0.6, 600, 1800, 4, false, 0.2))},
        {"fire_missile.wav",
         add(noise_burst(0.8, 3, 1500, 3, 0.6), sweep(0.8, 200, 500, 3, false, 0.15))},
        {"fire_melee.wav",
         add(noise_burst(0.15, 25, 5000, 4, 0.5), sweep(0.15, 600, 200, 20, false, 0.3))},
        {"fire_flamer.wav", noise_burst(0.9, 2.5, 2200, 5, 0.55)},
        {"hit_metal.wav",
         add(sweep(0.4, 900, 860, 10, false, 0.35), noise_burst(0.1, 40, 6000, 6, 0.5))},
        {"hit_flesh.wav", noise_burst(0.2, 20, 700, 7, 0.7)},
        {"explode_small.wav", noise_burst(0.7, 6, 1200, 8)},
        {"explode_big.wav", add(noise_burst(1.6, 2.4, 500, 9), noise_burst(0.4, 8, 3000, 10, 0.5))},
        {"destroyed_mecha.wav",
         add(add(noise_burst(1.5, 2.5, 600, 11), sweep(1.2, 220, 40, 2, true, 0.2)),
             noise_burst(0.8, 4, 2000, 12, 0.6), size_t(0.3 * RATE))},
        {"destroyed_char.wav",
         add(noise_burst(0.25, 14, 900, 13, 0.5), sweep(0.4, 300, 120, 6, false, 0.2))},
        {"ammo_explosion.wav", repeat(noise_burst(0.6, 5, 1500, 14), 4, 0.18)},
        {"menu_select.wav", sweep(0.08, 880, 1320, 20, false, 0.3)},
    };
}

} // namespace artgen
