// The house's scares and the wandering props: knocks, creaks, rattles, the music box, steam,
// bubbling, thumps, scuttling, wind, drips, a giggle and the secret's fanfare.
#include "recipes.h"

namespace synth {

namespace {

using T = Biquad::Type;

// A knuckle on a wooden door: a low body thump and a short bright click.
Buffer Rap(Rng& r, float pitch) {
    Buffer b = Partial(0.25f, 210 * pitch, 120 * pitch, 0.01f, 0.001f, 0.04f, 0.9f);
    Mix(b,
        NoiseBand(0.25f, r, T::BandPass, 900 * pitch, 3.0f, [](float t) { return Hit(t, 0.0005f, 0.015f); }),
        0, 0.8f);
    return b;
}

// A drop or bubble: a short sine whose pitch rises as it dies.
Buffer Chirp(float seconds, float freq, float rise, float tau) {
    Buffer b = Make(seconds);
    Osc o;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        b[i] = o.SineAt(freq * (1.0f + rise * t)) * Hit(t, 0.001f, tau);
    }
    return b;
}

// Three knocks, a pause, two more.
Buffer Knock() {
    Rng r(9101);
    Buffer b = Make(1.6f);
    const float at[] = {0.0f, 0.22f, 0.44f, 1.0f, 1.2f};
    for (float t : at)
        Mix(b, Rap(r, r.Range(0.95f, 1.05f)), Samples(t));
    Reverb(b, 0.25f, 0.5f, false);
    return Finish(b, 0.8f, 0.1f);
}

// A hinge or floorboard under strain: a slow, rough, wandering tone.
Buffer Creak() {
    Rng r(9102);
    const float len = 1.4f;
    Buffer b = Make(len);
    Osc o, wob;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        float f = 180.0f + 120.0f * std::sin(t * 2.1f) + 25.0f * wob.SineAt(13.0f);
        float grain = 0.6f + 0.4f * r.Uniform();
        b[i] = o.SawAt(f) * grain * Adsr(t, 0.15f, 0.3f, 0.7f, 0.4f, len);
    }
    Filter(b, T::BandPass, 900.0f, 1.5f);
    return Finish(b, 0.6f, 0.2f);
}

// Plates knocking in a cupboard: many small ceramic ticks.
Buffer Rattle() {
    Rng r(9103);
    Buffer b = Make(0.9f);
    for (int k = 0; k < 14; ++k) {
        float f = r.Range(1800.0f, 3200.0f);
        Mix(b, Partial(0.12f, f, f * 0.98f, 0.05f, 0.0005f, 0.02f, r.Range(0.3f, 0.8f)),
            Samples(r.Range(0.0f, 0.7f) * r.Range(0.4f, 1.0f)));
    }
    return Finish(b, 0.6f, 0.05f);
}

// A slow tune on a comb of metal tines.
Buffer MusicBox() {
    const float notes[] = {783.99f, 659.25f, 587.33f, 659.25f, 523.25f, 587.33f, 392.0f, 523.25f};
    Buffer b = Make(4.2f);
    for (size_t i = 0; i < std::size(notes); ++i) {
        Buffer n = Partial(1.4f, notes[i], notes[i], 1.0f, 0.002f, 0.5f, 0.7f);
        Mix(n, Partial(1.4f, notes[i] * 3.01f, notes[i] * 3.01f, 1.0f, 0.001f, 0.15f, 0.2f), 0);
        Mix(b, n, Samples(0.45f * static_cast<float>(i) * (i % 2 ? 1.04f : 0.97f)));
    }
    Reverb(b, 0.3f, 0.6f, false);
    return Finish(b, 0.5f, 0.3f);
}

// Steam escaping a valve.
Buffer Hiss() {
    Rng r(9105);
    Buffer b = NoiseBand(1.8f, r, T::HighPass, 2500.0f, 0.7f,
                         [](float t) { return Adsr(t, 0.03f, 0.3f, 0.6f, 0.8f, 1.8f); });
    return Finish(b, 0.6f, 0.3f);
}

// Liquid in the lab's tanks: rising bubbles of random size.
Buffer Bubbling() {
    Rng r(9106);
    Buffer b = Make(2.0f);
    for (int k = 0; k < 24; ++k) {
        Buffer bub = Chirp(0.12f, r.Range(250.0f, 700.0f), 4.0f, 0.03f);
        Mix(b, bub, Samples(r.Range(0.0f, 1.85f)), r.Range(0.3f, 0.9f));
    }
    Filter(b, T::LowPass, 1800.0f, 0.7f);
    return Finish(b, 0.5f, 0.2f);
}

// Something heavy against a door or the floor.
Buffer Thump() {
    Rng r(9107);
    Buffer b = Partial(0.9f, 95, 45, 0.06f, 0.002f, 0.16f, 1.0f);
    Mix(b, NoiseBand(0.9f, r, T::LowPass, 400, 0.8f, [](float t) { return Hit(t, 0.001f, 0.05f); }), 0, 0.8f);
    Reverb(b, 0.3f, 0.7f, false);
    return Finish(b, 0.9f, 0.2f);
}

// Small claws running over boards.
Buffer Scuttle() {
    Rng r(9108);
    Buffer b = Make(1.5f);
    float t = 0.0f;
    while (t < 1.35f) {
        Mix(b,
            NoiseBand(0.04f, r, T::BandPass, r.Range(2500.0f, 4500.0f), 4.0f,
                      [](float x) { return Hit(x, 0.0005f, 0.006f); }),
            Samples(t), r.Range(0.4f, 1.0f));
        t += r.Range(0.025f, 0.07f);
    }
    return Finish(b, 0.5f, 0.1f);
}

// A gust through the roof.
Buffer Wind() {
    Rng r(9109);
    const float len = 3.5f;
    Buffer b = Noise(len, r);
    Filter(
        b, T::BandPass, [&](float t) { return 350.0f + 450.0f * std::sin(t * 1.1f) * std::sin(t * 1.1f); },
        2.5f);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= Adsr(Seconds(i), 1.0f, 0.5f, 0.8f, 1.5f, len);
    return Finish(b, 0.5f, 0.4f);
}

// Water dripping into a puddle.
Buffer Drip() {
    Rng r(9110);
    Buffer b = Make(2.2f);
    const float at[] = {0.0f, 0.7f, 1.5f};
    for (float t : at) {
        Mix(b, Chirp(0.2f, r.Range(900.0f, 1300.0f), 2.5f, 0.04f), Samples(t));
    }
    Reverb(b, 0.4f, 0.8f, false);
    return Finish(b, 0.5f, 0.2f);
}

// A child's giggle: a few breathy, pitched "he" syllables falling in pitch.
Buffer Giggle() {
    Rng r(9111);
    Buffer b = Make(1.2f);
    for (int k = 0; k < 5; ++k) {
        float f = 620.0f - 40.0f * static_cast<float>(k);
        Buffer s = Make(0.14f);
        Osc o;
        for (size_t i = 0; i < s.size(); ++i) {
            float t = Seconds(i);
            s[i] = (0.7f * o.SawAt(f * (1.0f - 0.6f * t)) + 0.3f * r.Bipolar()) * Hit(t, 0.01f, 0.04f);
        }
        Filter(s, T::BandPass, 1400.0f, 1.2f);
        Mix(b, s, Samples(0.17f * static_cast<float>(k)));
    }
    Reverb(b, 0.35f, 0.5f, false);
    return Finish(b, 0.5f, 0.2f);
}

// The secret found: a rising arpeggio and a held chord.
Buffer Fanfare() {
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    Buffer b = Make(2.2f);
    for (size_t i = 0; i < std::size(notes); ++i) {
        const float len = 2.2f - 0.12f * static_cast<float>(i);
        Buffer n = Make(len);
        Osc o;
        for (size_t s = 0; s < n.size(); ++s) {
            float t = Seconds(s);
            n[s] = o.SquareAt(notes[i]) * Adsr(t, 0.01f, 0.2f, 0.5f, 0.6f, len) * 0.4f;
        }
        Filter(n, T::LowPass, 3000.0f, 0.7f);
        Mix(b, n, Samples(0.12f * static_cast<float>(i)));
    }
    Reverb(b, 0.3f, 0.6f, false);
    return Finish(b, 0.6f, 0.3f);
}

}  // namespace

void AddSpookyRecipes(std::vector<Recipe>& out) {
    out.push_back({"sfx/spooky/knock.wav", [] { return Knock(); }});
    out.push_back({"sfx/spooky/creak.wav", [] { return Creak(); }});
    out.push_back({"sfx/spooky/rattle.wav", [] { return Rattle(); }});
    out.push_back({"sfx/spooky/music_box.wav", [] { return MusicBox(); }});
    out.push_back({"sfx/spooky/hiss.wav", [] { return Hiss(); }});
    out.push_back({"sfx/spooky/bubbling.wav", [] { return Bubbling(); }});
    out.push_back({"sfx/spooky/thump.wav", [] { return Thump(); }});
    out.push_back({"sfx/spooky/scuttle.wav", [] { return Scuttle(); }});
    out.push_back({"sfx/spooky/wind.wav", [] { return Wind(); }});
    out.push_back({"sfx/spooky/drip.wav", [] { return Drip(); }});
    out.push_back({"sfx/spooky/giggle.wav", [] { return Giggle(); }});
    out.push_back({"sfx/spooky/fanfare.wav", [] { return Fanfare(); }});
}

}  // namespace synth
