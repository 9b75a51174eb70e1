#pragma once
// Small offline DSP kit for the sound synthesiser: a seeded generator, oscillators, filters,
// envelopes, a reverb and a writer. Everything is deterministic for its seed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;
// IMA ADPCM stores whole blocks: loops are cut to whole blocks so they wrap without a gap.
constexpr size_t kAdpcmBlock = 1017;

using Buffer = std::vector<float>;

class Rng {
  public:
    explicit Rng(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    float Range(float a, float b) { return a + (b - a) * Uniform(); }

  private:
    uint32_t s_;
};

size_t Samples(float seconds);
float Seconds(size_t samples);
Buffer Make(float seconds);
// The loop length nearest to `seconds` that is a whole number of ADPCM blocks.
size_t LoopSamples(float seconds);

// Band-limited oscillators; phase in cycles [0, 1).
float Sine(float phase);
float Saw(float phase, float dphase);
float Square(float phase, float dphase);
float Triangle(float phase);

class Biquad {
  public:
    enum class Type { LowPass, HighPass, BandPass, Peak };
    Biquad() = default;
    Biquad(Type type, float freq, float q, float gainDb = 0.0f) { Set(type, freq, q, gainDb); }
    void Set(Type type, float freq, float q, float gainDb = 0.0f);
    float Process(float x);
    void Reset() { z1_ = z2_ = 0.0f; }

  private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// Filters a buffer; `freq` may change over time (seconds -> Hz), updated every 16 samples.
void Filter(Buffer& b, Biquad::Type type, const std::function<float(float)>& freq, float q,
            float gainDb = 0.0f);
void Filter(Buffer& b, Biquad::Type type, float freq, float q, float gainDb = 0.0f);

float ExpDecay(float t, float tau);
// Attack then exponential decay.
float Hit(float t, float attack, float tau);
float Adsr(float t, float a, float d, float s, float r, float length);
float SmoothStep(float e0, float e1, float x);

void Mix(Buffer& dst, const Buffer& src, size_t offset, float gain = 1.0f);
void Gain(Buffer& b, float g);
void Drive(Buffer& b, float amount);  // tanh saturation
void Normalize(Buffer& b, float peak);
void FadeEdges(Buffer& b, float inSeconds, float outSeconds);
// Folds everything past loopLength onto the start, so the loop wraps seamlessly.
void FoldLoop(Buffer& b, size_t loopLength);
// A small room; for loops the tail wraps round (the loop is processed twice).
void Reverb(Buffer& b, float mix, float room, bool loop);
// Removes the offset a sound may drift to; for loops the filter first runs once round.
void DcBlock(Buffer& b, bool loop = false);

// Mono IMA ADPCM WAV at kRate.
bool WriteWav(const std::string& path, const Buffer& b, std::string& error);

}  // namespace synth
