// The older creatures' own sound: the monster's inhale while it draws a cupcake in. The rest of
// their sounds are the banks' creature sounds.
#include "recipes.h"

namespace synth {

namespace {

using T = Biquad::Type;

// A long breath in through a throat: noise swept up a band, a low rumble under it, looped.
Buffer InhaleLoop() {
    Rng r(701);
    size_t loop = LoopSamples(1.6f);
    float len = Seconds(loop) + 0.2f;
    Buffer b = Noise(len, r);
    Filter(
        b, T::BandPass, [&](float t) { return 700.0f + 500.0f * (0.5f + 0.5f * std::sin(t * 3.9f)); }, 1.2f);
    Osc rumble, wob;
    for (size_t i = 0; i < b.size(); ++i) {
        float w = wob.SineAt(0.6f);
        b[i] = 0.8f * b[i] + 0.25f * rumble.SineAt(62.0f + 4.0f * w);
    }
    size_t x = b.size() - loop;
    for (size_t i = 0; i < x; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(x);
        b[i] = b[i] * k + b[loop + i] * (1.0f - k);
    }
    b.resize(loop);
    Normalize(b, 0.6f);
    return b;
}

}  // namespace

void AddOlderAiRecipes(std::vector<Recipe>& out) {
    out.push_back({"sfx/monster/old_inhale_loop.wav", [] { return InhaleLoop(); }});
}

}  // namespace synth
