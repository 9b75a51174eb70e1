// The player's kit: the three cinematic tracks, the map's opening rustle and the story tape's
// hiss loop.
#include "recipes.h"

namespace synth {

namespace {

using T = Biquad::Type;

// A slow drone under a rising or falling tone, with a heartbeat: one per cinematic.
Buffer CinematicTrack(uint32_t seed, float seconds, float root, float sweep, float beatRate) {
    Rng r(seed);
    Buffer b = Make(seconds);
    Osc drone, fifth, tone, wob;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        float k = t / seconds;
        float w = wob.SineAt(0.3f);
        // The tone starts two octaves above the root and moves in a straight line to 1 + sweep
        // times that. With root 55 and sweep 0.5 it climbs from 220 Hz to 330 Hz, while a negative
        // sweep makes it fall.
        float v = 0.35f * drone.SawAt(root * (1.0f + 0.003f * w)) + 0.2f * fifth.SineAt(root * 1.5f) +
                  0.18f * tone.SineAt(root * 4.0f * (1.0f + sweep * k));
        // Keeps only the fraction of the beat count, so it restarts at 0 on each beat. Hit
        // therefore works in beats here, not seconds: the second thump at 0.18 comes 0.15 s after
        // the first when beatRate is 1.2, and 0.2 s after it at 0.9.
        float beatPhase = t * beatRate - std::floor(t * beatRate);
        float beat = Hit(beatPhase, 0.005f, 0.06f) + 0.6f * Hit(beatPhase - 0.18f, 0.005f, 0.05f);
        // Only the drone bed fades in over 1.5 s. The heartbeat is added at full level from the
        // first sample.
        b[i] = v * SmoothStep(0.0f, 1.5f, t) + 0.5f * beat * std::sin(2.0f * kPi * 50.0f * t);
    }
    Filter(
        b, T::LowPass, [&](float t) { return 400.0f + 1800.0f * SmoothStep(0.0f, seconds, t); }, 0.8f);
    Buffer air = Noise(seconds, r);
    Filter(air, T::BandPass, 900.0f, 0.6f);
    Mix(b, air, 0, 0.05f);
    Reverb(b, 0.3f, 0.6f, false);
    DcBlock(b);
    FadeEdges(b, 0.01f, 1.5f);
    Normalize(b, 0.6f);
    return b;
}

// Paper unfolding: bursts of filtered noise, then a soft two-note chime.
Buffer MapOpen() {
    Rng r(1202);
    float len = 0.7f;
    Buffer b = Noise(len, r);
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        b[i] *=
            0.6f * (Hit(t, 0.01f, 0.05f) + Hit(t - 0.09f, 0.01f, 0.04f) + 0.7f * Hit(t - 0.2f, 0.01f, 0.06f));
    }
    Filter(b, T::HighPass, 1800.0f, 0.7f);
    Osc a, c;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        // Each note is delayed by handing Hit a time that stays negative until 0.25 s or 0.38 s,
        // so the chime follows the last rustle at 0.2 s.
        b[i] += 0.25f * a.SineAt(880.0f) * Hit(t - 0.25f, 0.005f, 0.15f) +
                0.25f * c.SineAt(1318.5f) * Hit(t - 0.38f, 0.005f, 0.2f);
    }
    DcBlock(b);
    FadeEdges(b, 0.001f, 0.05f);
    Normalize(b, 0.6f);
    return b;
}

// Tape hiss with a muffled murmur and a slow wow, looped.
Buffer TapeLoop() {
    Rng r(1203);
    size_t loop = LoopSamples(4.0f);
    float len = Seconds(loop) + 0.2f;
    Buffer b = Noise(len, r);
    Filter(b, T::HighPass, 2500.0f, 0.7f);
    Gain(b, 0.25f);
    Osc voice, wow, syl;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        float w = wow.SineAt(0.5f);
        float s = 0.5f + 0.5f * syl.SineAt(3.1f + 0.7f * std::sin(t * 0.9f));
        b[i] += 0.4f * voice.SawAt(140.0f * (1.0f + 0.01f * w) + 25.0f * std::sin(t * 1.7f)) * s * s;
    }
    Filter(b, T::LowPass, 1600.0f, 0.7f);
    // The spare 0.2 s is blended over the start. At i = 0 the result is exactly b[loop], the
    // sample that followed the last one kept, so the wrap has no jump. The resize must come after
    // this, as the blend still reads the tail.
    size_t x = b.size() - loop;
    for (size_t i = 0; i < x; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(x);
        b[i] = b[i] * k + b[loop + i] * (1.0f - k);
    }
    b.resize(loop);
    DcBlock(b, true);
    Normalize(b, 0.5f);
    return b;
}

}  // namespace

void AddPlayerKitRecipes(std::vector<Recipe>& out) {
    out.push_back(
        {"sfx/player/cinematic_2.wav", [] { return CinematicTrack(1211, 8.0f, 55.0f, 0.5f, 1.2f); }});
    out.push_back(
        {"sfx/player/cinematic_3.wav", [] { return CinematicTrack(1212, 8.0f, 49.0f, -0.3f, 1.6f); }});
    out.push_back(
        {"sfx/player/cinematic_4.wav", [] { return CinematicTrack(1213, 10.0f, 65.4f, 1.0f, 0.9f); }});
    out.push_back({"sfx/player/map_open.wav", [] { return MapOpen(); }});
    out.push_back({"sfx/player/tape_loop.wav", [] { return TapeLoop(); }});
}

}  // namespace synth
