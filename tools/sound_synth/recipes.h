#pragma once
// The game's sounds, each a function of its seed.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dsp.h"

namespace synth {

struct Recipe {
    std::string file;  // under the output folder, e.g. "sfx/player/footstep_wood_1.wav"
    std::function<Buffer()> make;
};

// A running oscillator whose frequency may change every sample.
struct Osc {
    float phase = 0.0f;
    float Step(float freq) {
        float dp = freq / kRate;
        phase += dp;
        phase -= std::floor(phase);
        return dp;
    }
    float SineAt(float freq) {
        Step(freq);
        return Sine(phase);
    }
    float SawAt(float freq) {
        float dp = Step(freq);
        return Saw(phase, dp);
    }
    float SquareAt(float freq) {
        float dp = Step(freq);
        return Square(phase, dp);
    }
};

Buffer Noise(float seconds, Rng& rng);
// A decaying sine partial with a falling pitch, for thumps and rings.
Buffer Partial(float seconds, float f0, float f1, float glide, float attack, float tau, float gain = 1.0f);
// Noise through a band, shaped by an envelope.
Buffer NoiseBand(float seconds, Rng& rng, Biquad::Type type, float freq, float q,
                 const std::function<float(float)>& env);
// DC removed, edges faded, normalised to the peak.
Buffer Finish(Buffer b, float peak, float fadeOut = 0.01f);

void AddSfxRecipes(std::vector<Recipe>& out);
void AddMusicRecipes(std::vector<Recipe>& out);
void AddOlderAiRecipes(std::vector<Recipe>& out);
void AddSpookyRecipes(std::vector<Recipe>& out);
void AddSearchRecipes(std::vector<Recipe>& out);
void AddPlayerKitRecipes(std::vector<Recipe>& out);

}  // namespace synth
