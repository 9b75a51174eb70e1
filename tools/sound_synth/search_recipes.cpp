// Searching the furniture: a drawer or door pulled open, the content popping out, coins, and a
// cupcake's splat, and
// the stinger of a scare that pops out.
#include <cmath>

#include "recipes.h"

namespace synth {

namespace {
using T = Biquad::Type;

Buffer Band(float seconds, Rng& rng, T type, float freq, float q, float attack, float tau) {
    Buffer b = Noise(seconds, rng);
    Filter(b, type, freq, q);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= Hit(Seconds(i), attack, tau);
    return b;
}

// The pitch moves in a straight line over the whole length, while the level dies away with tau. A
// call with 300, 900, 0.35 s and tau 0.08 has only reached about 437 Hz after 0.08 s, so much of
// the sweep is heard faintly.
Buffer Tone(float seconds, float f0, float f1, float tau) {
    Buffer b = Make(seconds);
    Osc o;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = Seconds(i);
        b[i] = o.SineAt(f0 + (f1 - f0) * std::min(1.0f, t / seconds)) * Hit(t, 0.002f, tau);
    }
    return b;
}

// Normalising comes last, so the peak asked for still holds after the DC filter and the fades have
// changed the level.
Buffer Done(Buffer b, float peak) {
    DcBlock(b);
    FadeEdges(b, 0.001f, 0.05f);
    Normalize(b, peak);
    return b;
}

// A wooden slide with a knock at its end.
Buffer SearchOpen() {
    Rng r(1601);
    Buffer b = Make(0.6f);
    Buffer slide = Noise(0.45f, r);
    Filter(
        slide, T::BandPass, [](float t) { return 700.0f + 500.0f * t; }, 1.2f);
    for (size_t i = 0; i < slide.size(); ++i)
        slide[i] *= Adsr(Seconds(i), 0.05f, 0.1f, 0.6f, 0.15f, 0.45f) * 0.6f;
    Mix(b, slide, 0);
    // The knock lands at 0.42 s, just before the slide ends at 0.45 s. The thump on the next line
    // shares that offset, so move the two together.
    Mix(b, Band(0.2f, r, T::BandPass, 300, 3.0f, 0.001f, 0.03f), Samples(0.42f), 1.2f);
    Mix(b, Tone(0.2f, 140, 90, 0.04f), Samples(0.42f), 0.6f);
    Reverb(b, 0.25f, 0.5f, false);
    return Done(b, 0.7f);
}

// A quick rising pop.
Buffer SearchPopOut() {
    Rng r(1602);
    Buffer b = Tone(0.35f, 300, 900, 0.08f);
    Mix(b, Band(0.35f, r, T::HighPass, 2500, 0.7f, 0.001f, 0.015f), 0, 0.5f);
    Reverb(b, 0.2f, 0.4f, false);
    return Done(b, 0.7f);
}

// A few coins clinking.
Buffer SearchCoins() {
    Rng r(1603);
    Buffer b = Make(0.8f);
    // Coins start 0.07 s apart with up to 0.03 s of jitter, so they keep their order. The sixth
    // starts by 0.38 s and its 0.3 s ring ends by 0.68 s, inside the 0.8 s buffer.
    for (int k = 0; k < 6; ++k) {
        const float f = r.Range(2600, 4200);
        Buffer ring = Tone(0.3f, f, f * 0.99f, 0.06f);
        Mix(ring, Tone(0.3f, f * 2.76f, f * 2.74f, 0.03f), 0, 0.4f);
        Mix(b, ring, Samples(0.07f * static_cast<float>(k) + r.Range(0.0f, 0.03f)), r.Range(0.5f, 1.0f));
    }
    Reverb(b, 0.2f, 0.5f, false);
    return Done(b, 0.6f);
}

// A soft, wet splat.
Buffer Splat() {
    Rng r(1604);
    Buffer b = Band(0.4f, r, T::LowPass, 900, 0.8f, 0.002f, 0.07f);
    Mix(b, Tone(0.3f, 180, 60, 0.05f), 0, 0.8f);
    return Done(b, 0.7f);
}

// A scare's stinger: a sharp string-like stab over a low thump.
Buffer Stinger() {
    Rng r(1605);
    Buffer b = Make(1.2f);
    // The first two notes are a semitone apart, which gives the harsh clash, and the third doubles
    // the second an octave up.
    for (float f : {466.0f, 494.0f, 988.0f}) {
        Buffer stab = Make(1.2f);
        Osc o;
        for (size_t i = 0; i < stab.size(); ++i) {
            const float t = Seconds(i);
            stab[i] = o.SawAt(f * (1.0f + 0.004f * std::sin(40.0f * t))) * Hit(t, 0.004f, 0.35f) * 0.3f;
        }
        Mix(b, stab, 0);
    }
    // This filter softens only the saws. The thump and the hiss are mixed in afterwards, so the
    // hiss keeps its content above 3500 Hz.
    Filter(b, T::LowPass, 3500, 0.7f);
    Mix(b, Tone(0.5f, 90, 45, 0.12f), 0, 0.9f);
    Mix(b, Band(0.3f, r, T::HighPass, 3000, 0.7f, 0.001f, 0.04f), 0, 0.3f);
    Reverb(b, 0.35f, 0.7f, false);
    return Done(b, 0.85f);
}

}  // namespace

void AddSearchRecipes(std::vector<Recipe>& out) {
    out.push_back({"sfx/world/search_open.wav", [] { return SearchOpen(); }});
    out.push_back({"sfx/world/search_pop.wav", [] { return SearchPopOut(); }});
    out.push_back({"sfx/world/search_coins.wav", [] { return SearchCoins(); }});
    out.push_back({"sfx/world/splat.wav", [] { return Splat(); }});
    out.push_back({"sfx/world/scare_stinger.wav", [] { return Stinger(); }});
}

}  // namespace synth
