/*
 * Synthesises the footsteps, voices, tools, doors, alarms and clicks, and registers each as a file
 * name with a function that renders it. A typical one-shot seeds its own Rng, layers decaying
 * sines and filtered noise into one buffer, adds reverb and ends in Finish. Loops skip Finish,
 * because its edge fades would leave a dip at the wrap; they join their ends by other means and
 * then normalise. Helpers that take an Rng by reference draw from the caller's stream, so
 * reordering or resizing one layer changes the random values of the layers after it.
 */
#include <cmath>

#include "recipes.h"

namespace synth {

// Makes one draw from the caller's rng for each sample, so a longer buffer also moves the stream
// further on for whatever is built next.
Buffer Noise(float seconds, Rng& rng) {
    Buffer b = Make(seconds);
    for (auto& s : b)
        s = rng.Bipolar();
    return b;
}

// A decaying sine partial with a falling pitch, for thumps and rings.
Buffer Partial(float seconds, float f0, float f1, float glide, float attack, float tau, float gain) {
    Buffer b = Make(seconds);
    Osc o;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        // The pitch starts at f0 and closes in on f1 exponentially, with glide as the time
        // constant. From 160 to 85 Hz with glide 0.02, it is at about 113 Hz after 0.02 s. Equal
        // f0 and f1 hold a steady pitch, and f1 above f0 gives a rising chirp. Keep glide above
        // zero, since the first sample would otherwise divide 0 by 0.
        float f = f1 + (f0 - f1) * std::exp(-t / glide);
        b[i] = o.SineAt(f) * Hit(t, attack, tau) * gain;
    }
    return b;
}

// Noise through a band, shaped by an envelope.
Buffer NoiseBand(float seconds, Rng& rng, Biquad::Type type, float freq, float q,
                 const std::function<float(float)>& env) {
    Buffer b = Noise(seconds, rng);
    Filter(b, type, freq, q);
    // Shaping after the filter lets the envelope also cut off the filter's own ringing, so very
    // short clicks stay short even with a high q.
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= env(Seconds(i));
    return b;
}

// The order matters: the offset goes first so that the fades work on a centred signal, and the
// level is set last so that neither earlier step can shift the peak. The buffer is taken by value,
// so the caller's copy is left alone.
Buffer Finish(Buffer b, float peak, float fadeOut) {
    DcBlock(b);
    FadeEdges(b, 0.001f, fadeOut);
    Normalize(b, peak);
    return b;
}

namespace {
using T = Biquad::Type;

// --- player ----------------------------------------------------------------------------------

Buffer FootstepWood(uint32_t seed) {
    Rng r(seed);
    // One random factor scales every pitch in the step, heel and toe alike, so variants sound like
    // different steps while the layers keep their spacing. At p = 1.1 the thump starts at 176 Hz
    // and the knock band sits at 462 Hz.
    float p = r.Range(0.9f, 1.12f);
    Buffer b = Partial(0.32f, 160 * p, 85 * p, 0.02f, 0.002f, 0.045f, 0.9f);
    Mix(b, NoiseBand(0.32f, r, T::BandPass, 420 * p, 4.0f, [](float t) { return Hit(t, 0.001f, 0.03f); }), 0,
        1.4f);
    Mix(b, NoiseBand(0.32f, r, T::BandPass, 1900 * p, 2.0f, [](float t) { return Hit(t, 0.0005f, 0.012f); }),
        0, 0.5f);
    // Heel then toe.
    Buffer toe = Partial(0.2f, 190 * p, 110 * p, 0.015f, 0.002f, 0.03f, 0.5f);
    Mix(toe, NoiseBand(0.2f, r, T::BandPass, 520 * p, 4.0f, [](float t) { return Hit(t, 0.001f, 0.02f); }), 0,
        0.8f);
    // The toe is a lighter, higher copy of the heel's recipe, landing 60 to 80 ms later.
    Mix(b, toe, Samples(r.Range(0.06f, 0.08f)));
    Reverb(b, 0.15f, 0.3f, false);
    return Finish(b, 0.8f, 0.05f);
}

// The pile is suggested by what is left out: a slower 12 ms attack, a low-pass in place of a
// knock, no reverb, and a peak of 0.55 against 0.8 for wood.
Buffer FootstepCarpet(uint32_t seed) {
    Rng r(seed);
    float p = r.Range(0.9f, 1.1f);
    Buffer b = NoiseBand(0.3f, r, T::LowPass, 380 * p, 0.7f, [](float t) { return Hit(t, 0.012f, 0.06f); });
    Mix(b, Partial(0.3f, 90 * p, 60 * p, 0.03f, 0.006f, 0.05f, 0.5f), 0);
    // The envelope's start is shifted by 0.05 s, so this faint brush of fibres swells up after the
    // foot has landed.
    Mix(b,
        NoiseBand(0.3f, r, T::BandPass, 1200 * p, 1.0f, [](float t) { return Hit(t - 0.05f, 0.03f, 0.05f); }),
        0, 0.12f);
    return Finish(b, 0.55f, 0.05f);
}

Buffer FootstepTile(uint32_t seed) {
    Rng r(seed);
    float p = r.Range(0.92f, 1.1f);
    Buffer b =
        NoiseBand(0.3f, r, T::HighPass, 2500 * p, 0.8f, [](float t) { return Hit(t, 0.0003f, 0.008f); });
    // These two partials barely move in pitch, so they ring like a hard surface. The one after
    // them drops from 140 to 90 Hz and carries the weight of the foot.
    Mix(b, Partial(0.3f, 2600 * p, 2500 * p, 0.01f, 0.0005f, 0.03f, 0.25f), 0);
    Mix(b, Partial(0.3f, 3700 * p, 3650 * p, 0.01f, 0.0005f, 0.02f, 0.15f), 0);
    Mix(b, Partial(0.3f, 140 * p, 90 * p, 0.02f, 0.002f, 0.03f, 0.6f), 0);
    Buffer toe =
        NoiseBand(0.2f, r, T::HighPass, 3000 * p, 0.8f, [](float t) { return Hit(t, 0.0003f, 0.006f); });
    Mix(b, toe, Samples(r.Range(0.05f, 0.07f)), 0.6f);
    Reverb(b, 0.3f, 0.5f, false);
    return Finish(b, 0.75f, 0.05f);
}

Buffer FootstepConcrete(uint32_t seed) {
    Rng r(seed);
    float p = r.Range(0.9f, 1.1f);
    Buffer b =
        NoiseBand(0.34f, r, T::BandPass, 1500 * p, 1.2f, [](float t) { return Hit(t, 0.001f, 0.025f); });
    Mix(b, Partial(0.34f, 120 * p, 70 * p, 0.02f, 0.002f, 0.04f, 0.8f), 0);
    // Grit scuffing under the sole.
    Buffer grit = Noise(0.34f, r);
    // Keeps about 4 in 100 noise samples and silences the rest, leaving scattered single clicks.
    // This has to happen before the high-pass, which then turns each click into a tiny ring. The
    // draw is made for every sample, kept or not.
    for (size_t i = 0; i < grit.size(); ++i)
        grit[i] = (r.Uniform() < 0.04f ? grit[i] : 0.0f) * Hit(Seconds(i) - 0.03f, 0.02f, 0.06f);
    Filter(grit, T::HighPass, 3000, 0.7f);
    Mix(b, grit, 0, 1.5f);
    Reverb(b, 0.25f, 0.4f, false);
    return Finish(b, 0.75f, 0.05f);
}

// A breath: noise through two formant bands, swelling and fading.
Buffer Breath(float seconds, Rng& r, float f1, float f2, float attack, float release, float gain) {
    // Both bands are cut from the same noise, so they move together like two resonances of one
    // mouth and not like two separate hisses.
    Buffer a = Noise(seconds, r), b = a;
    Filter(a, T::BandPass, f1, 1.5f);
    Filter(b, T::BandPass, f2, 2.0f);
    Buffer out(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        float t = Seconds(i);
        // The rise and the fall are multiplied. For 1.2 s with attack 0.7 and release 0.3, the
        // breath is at full level only from 0.7 to 0.9 s. If the two overlapped, it would never
        // reach full level.
        float env = SmoothStep(0.0f, attack, t) * (1.0f - SmoothStep(seconds - release, seconds, t));
        out[i] = (a[i] + 0.6f * b[i]) * env * gain;
    }
    return out;
}

// The inhale fills 0 to 1.2 s and the exhale 1.45 to 2.95 s, which leaves about 0.65 s of rest
// before the loop of roughly 3.6 s starts again.
Buffer BreathingLoop() {
    Rng r(101);
    size_t loop = LoopSamples(3.6f);
    Buffer b(loop, 0.0f);
    Mix(b, Breath(1.2f, r, 1300, 2600, 0.7f, 0.3f, 0.7f), 0);                 // in through the nose
    Mix(b, Breath(1.5f, r, 800, 1700, 0.2f, 1.0f, 1.0f), Samples(1.45f));     // out, shaky
    // The bounds match the exhale's start and its 1.5 s length, so they must move with it. Sine
    // takes its phase in whole cycles, so this is a 7 Hz tremble that swings the level between 0.6
    // and 1.0.
    for (size_t i = Samples(1.45f); i < Samples(2.95f) && i < b.size(); ++i)  // a tremble in the exhale
        b[i] *= 0.8f + 0.2f * Sine(Seconds(i) * 7.0f);
    FoldLoop(b, loop);
    DcBlock(b, true);
    Normalize(b, 0.5f);
    return b;
}

Buffer PlayerEaten() {
    Rng r(102);
    float len = 1.6f;
    Buffer b = Make(len);
    Osc o, vib;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        // The pitch climbs from 260 to 380 Hz in the first quarter second, holds until 0.8 s, then
        // sinks to 290 Hz by the end. The next line adds a 6.5 Hz vibrato and a small random
        // jitter on each sample.
        float f = 260 + 120 * SmoothStep(0.0f, 0.25f, t) - 90 * SmoothStep(0.8f, len, t);
        f *= 1.0f + 0.03f * vib.SineAt(6.5f) + 0.01f * r.Bipolar();
        b[i] = o.SawAt(f) * Adsr(t, 0.04f, 0.3f, 0.8f, 0.5f, len);
    }
    // The raw voice is copied because each formant must filter the unfiltered source. The loop
    // below then overwrites b with the sum of the two bands and a little breath noise.
    Buffer a = b, c = b;
    Filter(a, T::BandPass, 750, 3.0f);
    Filter(c, T::BandPass, 1200, 4.0f);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = a[i] + 0.7f * c[i] + 0.08f * r.Bipolar() * Adsr(Seconds(i), 0.04f, 0.3f, 0.8f, 0.5f, len);
    Drive(b, 2.0f);
    Reverb(b, 0.3f, 0.5f, false);
    return Finish(b, 0.85f, 0.2f);
}

// --- multitool -------------------------------------------------------------------------------

Buffer VacuumLoop() {
    Rng r(201);
    size_t loop = LoopSamples(2.0f);
    // Renders 0.2 s more than the loop needs, which becomes the material for the cross-fade
    // further down.
    float len = Seconds(loop) + 0.2f;
    Buffer b = Make(len);
    Osc motor, whine, wob;
    for (size_t i = 0; i < b.size(); ++i) {
        float w = wob.SineAt(3.0f);
        // One slow 3 Hz wobble moves both motor and whine, so they rise and fall in speed together
        // as parts of one machine.
        b[i] = 0.5f * motor.SawAt(118.0f + 2.0f * w) + 0.12f * whine.SineAt(1760.0f + 25.0f * w);
    }
    Filter(b, T::LowPass, 1400, 0.8f);
    Buffer air = Noise(len, r);
    Filter(air, T::BandPass, 2200, 0.8f);
    Buffer air2 = Noise(len, r);
    Filter(air2, T::LowPass, 600, 0.7f);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] += 0.55f * air[i] + 0.35f * air2[i];
    // Cross-fade the extra tail over the start so noise and hum wrap cleanly.
    size_t x = b.size() - loop;
    // k runs from 0 towards 1, so the loop opens on the tail and slides into its own start. The
    // first sample becomes b[loop], the natural successor of the last one kept.
    for (size_t i = 0; i < x; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(x);
        b[i] = b[i] * k + b[loop + i] * (1.0f - k);
    }
    b.resize(loop);
    Drive(b, 1.5f);
    Normalize(b, 0.6f);
    return b;
}

Buffer VacuumEnd() {
    Rng r(202);
    float len = 0.8f;
    Buffer b = Make(len);
    Osc motor;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        // Starts at 118 Hz, the centre of the running loop's motor pitch, so that it can follow on
        // from it, and slows to 30 percent of that, about 35 Hz. The straight-line fade reaches
        // zero at the same moment.
        b[i] = 0.5f * motor.SawAt(118.0f * (1.0f - 0.7f * SmoothStep(0.0f, len, t))) * (1.0f - t / len);
    }
    Filter(b, T::LowPass, 1200, 0.8f);
    Mix(b, NoiseBand(len, r, T::BandPass, 1800, 0.8f, [len](float t) { return 0.5f * (1.0f - t / len); }), 0);
    Mix(b, Partial(len, 900, 500, 0.02f, 0.001f, 0.03f, 0.3f), Samples(0.02f));  // the switch
    return Finish(b, 0.6f, 0.1f);
}

Buffer Blips(const std::vector<float>& notes, float spacing, float tau, float gain, uint32_t seed) {
    Rng r(seed);
    // The extra 0.4 s is the length of one note, so the last one always fits. Three notes at 0.07
    // s spacing give 0.61 s, with the last running from 0.14 to 0.54 s.
    Buffer b = Make(spacing * static_cast<float>(notes.size()) + 0.4f);
    for (size_t n = 0; n < notes.size(); ++n) {
        Buffer tone = Partial(0.4f, notes[n], notes[n], 1.0f, 0.002f, tau, gain);
        // The overtone sits slightly off the exact octave and dies sooner than the note, which
        // gives a glassy shimmer at the start that clears as the note fades.
        Mix(tone, Partial(0.4f, notes[n] * 2.01f, notes[n] * 2.01f, 1.0f, 0.002f, tau * 0.6f, gain * 0.3f),
            0);
        Mix(b, tone, Samples(spacing * static_cast<float>(n)));
    }
    Reverb(b, 0.2f, 0.4f, false);
    (void)r;
    return Finish(b, 0.6f, 0.1f);
}

Buffer ModuleDrop() {
    Rng r(211);
    Buffer b = Partial(0.5f, 260, 140, 0.02f, 0.001f, 0.06f, 0.8f);
    Mix(b, Partial(0.5f, 1130, 1100, 0.05f, 0.001f, 0.08f, 0.25f), 0);
    Mix(b, Partial(0.5f, 1710, 1700, 0.05f, 0.001f, 0.05f, 0.15f), 0);
    Mix(b, NoiseBand(0.5f, r, T::BandPass, 900, 1.0f, [](float t) { return Hit(t, 0.001f, 0.02f); }), 0);
    // The bounce repeats the thud 90 ms later, at half the gain and a little higher, as a lighter
    // second contact.
    Mix(b, Partial(0.3f, 300, 160, 0.02f, 0.001f, 0.04f, 0.4f), Samples(0.09f));  // bounce
    return Finish(b, 0.7f, 0.05f);
}

// Two clicks frame the motor: the module releases at 0, the whirr climbs from 300 to 1200 Hz
// between 0.04 and 0.29 s, and the new module seats at 0.3 s.
Buffer ModuleSwap() {
    Rng r(212);
    Buffer b = Make(0.5f);
    Mix(b, NoiseBand(0.1f, r, T::BandPass, 3000, 3.0f, [](float t) { return Hit(t, 0.0005f, 0.006f); }), 0);
    Osc o;
    Buffer whirr = Make(0.25f);
    for (size_t i = 0; i < whirr.size(); ++i) {
        float t = Seconds(i);
        whirr[i] = o.SquareAt(300 + 900 * t / 0.25f) * Adsr(t, 0.02f, 0.05f, 0.6f, 0.1f, 0.25f) * 0.25f;
    }
    Filter(whirr, T::LowPass, 2000, 0.7f);
    Mix(b, whirr, Samples(0.04f));
    Mix(b, NoiseBand(0.1f, r, T::BandPass, 2400, 3.0f, [](float t) { return Hit(t, 0.0005f, 0.008f); }),
        Samples(0.3f));
    return Finish(b, 0.6f, 0.05f);
}

Buffer SlimeLight(bool on) {
    Rng r(on ? 221 : 222);
    float len = 0.5f;
    Buffer b = Make(len);
    Osc o, o2;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        // Off is on run backwards: k goes 0 to 1 or 1 to 0 over 0.3 s, so the pitch rises from 180
        // to 420 Hz or falls from 420 to 180 Hz. The sine layer follows two octaves above.
        float k = on ? SmoothStep(0.0f, 0.3f, t) : 1.0f - SmoothStep(0.0f, 0.3f, t);
        float f = 180 + 240 * k;
        b[i] = (0.4f * o.SawAt(f) + 0.2f * o2.SineAt(f * 4.0f)) *
               (on ? Adsr(t, 0.02f, 0.1f, 0.6f, 0.2f, len) : Adsr(t, 0.005f, 0.1f, 0.5f, 0.3f, len));
    }
    Filter(b, T::LowPass, 2500, 1.0f);
    Mix(b, NoiseBand(0.1f, r, T::BandPass, 2800, 3.0f, [](float t) { return Hit(t, 0.0005f, 0.006f); }), 0,
        0.6f);
    return Finish(b, 0.6f, 0.1f);
}

// --- monster ---------------------------------------------------------------------------------

// A throat: a pulse source with a jittering pitch, shaped by vowel formants and roughened.
Buffer Throat(float len, Rng& r, const std::function<float(float)>& pitch,
              const std::function<float(float)>& env, float f1, float f2, float rough, float drive) {
    Buffer src = Make(len);
    Osc o, o2, am;
    for (size_t i = 0; i < src.size(); ++i) {
        float t = Seconds(i);
        float f = pitch(t) * (1.0f + 0.02f * r.Bipolar());
        // Pulses the level at about a quarter of the voice's pitch, which the ear takes as a
        // growl. Rough sets the depth: at 0.6 the level swings between 0.4 and 1.0, and at 0 there
        // is no pulsing. Keep it between 0 and 1, since above 1 the level would turn negative.
        float growl = 1.0f - rough * (0.5f + 0.5f * am.SineAt(f * 0.25f + 3.0f * r.Bipolar()));
        src[i] = (o.SawAt(f) + 0.5f * o2.SawAt(f * 1.01f) + rough * 0.6f * r.Bipolar()) * growl * env(t);
    }
    // Three copies of one source: two vowel formants and everything under 300 Hz, which keeps the
    // chest weight that the band-passes would remove. The envelope is already in the source, so
    // the drive after the sum is pushed hardest where the voice is loudest.
    Buffer a = src, b = src, c = src;
    Filter(a, T::BandPass, f1, 2.5f);
    Filter(b, T::BandPass, f2, 3.0f);
    Filter(c, T::LowPass, 300, 0.7f);
    Buffer out(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        out[i] = a[i] + 0.7f * b[i] + 0.8f * c[i];
    Drive(out, drive);
    return out;
}

Buffer MonsterRoar() {
    Rng r(301);
    float len = 2.4f;
    // The pitch rises from 70 to 115 Hz over 0.4 s, holds until 1 s, then sags to 80 Hz by the
    // end.
    Buffer b = Throat(
        len, r, [](float t) { return 70 + 45 * SmoothStep(0.0f, 0.4f, t) - 35 * SmoothStep(1.0f, 2.4f, t); },
        [len](float t) { return Adsr(t, 0.15f, 0.5f, 0.75f, 1.0f, len); }, 650, 1100, 0.6f, 3.0f);
    // A sine sinking from 55 towards 40 Hz is added after the throat's drive, so it stays a pure
    // low weight under the rough voice.
    Mix(b, Partial(len, 55, 40, 0.5f, 0.1f, 0.9f, 0.5f), 0);
    Reverb(b, 0.35f, 0.7f, false);
    return Finish(b, 0.95f, 0.3f);
}

Buffer MonsterGrowl(uint32_t seed) {
    Rng r(seed);
    float len = 1.6f, p = r.Range(0.9f, 1.1f);
    // The pitch wanders between 40 and 56 Hz, somewhat under once a second, scaled by p. The seed
    // sets p and the noise, so two seeds give two growls of the same shape.
    Buffer b = Throat(
        len, r, [p](float t) { return p * (48 + 8 * std::sin(t * 5.0f)); },
        [len](float t) { return Adsr(t, 0.2f, 0.3f, 0.8f, 0.6f, len); }, 420, 800, 0.9f, 2.5f);
    Reverb(b, 0.3f, 0.6f, false);
    return Finish(b, 0.85f, 0.2f);
}

Buffer MonsterAlert() {
    Rng r(302);
    float len = 0.9f;
    // A startled yelp: the pitch jumps from 320 to 580 Hz in 0.15 s and then drops to 380 Hz. Its
    // formants are more than twice as high as the roar's, which makes it sound sharper.
    Buffer b = Throat(
        len, r,
        [](float t) { return 320 + 260 * SmoothStep(0.0f, 0.15f, t) - 200 * SmoothStep(0.3f, 0.9f, t); },
        [len](float t) { return Adsr(t, 0.02f, 0.2f, 0.7f, 0.5f, len); }, 1400, 2600, 0.4f, 3.5f);
    Reverb(b, 0.3f, 0.6f, false);
    return Finish(b, 0.9f, 0.2f);
}

// Wet squelches: band noise bursts at random points, with bubbling chirps.
Buffer Slither(float seconds, uint32_t seed, float brightness, float density) {
    Rng r(seed);
    size_t loop = LoopSamples(seconds);
    // The extra 0.4 s gives late squelches room to ring out past the loop point, and FoldLoop
    // below takes that tail back into the loop.
    float len = Seconds(loop) + 0.4f;
    Buffer b = Make(len);
    Buffer bed = Noise(len, r);
    Filter(bed, T::LowPass, 500 * brightness, 0.7f);
    for (size_t i = 0; i < bed.size(); ++i)
        bed[i] *= 0.25f * (0.7f + 0.3f * Sine(Seconds(i) * 1.5f));
    Mix(b, bed, 0);
    // The count is cut to a whole number: about 1.5 s at density 7 comes to 10.5 and gives 10
    // squelches. If it came to zero, the loop below would not run, so its division by bursts is
    // never reached.
    int bursts = static_cast<int>(Seconds(loop) * density);
    for (int k = 0; k < bursts; ++k) {
        // Each squelch gets its own equal slot and starts somewhere in the first 80 percent of it.
        // That keeps them irregular yet in order, without long gaps or pile-ups, and the last
        // always starts before the loop point.
        float at = Seconds(loop) * (static_cast<float>(k) + r.Range(0.0f, 0.8f)) / static_cast<float>(bursts);
        float f = r.Range(600, 1400) * brightness;
        Buffer squish =
            NoiseBand(0.3f, r, T::BandPass, f, 3.0f, [&](float t) { return Hit(t, 0.02f, 0.05f); });
        Mix(b, squish, Samples(at), r.Range(0.6f, 1.0f));
        // About half of the squelches get a bubble 50 ms later, a short chirp that rises towards
        // 1.8 times its starting pitch.
        if (r.Uniform() < 0.5f) {
            float fb = r.Range(300, 700) * brightness;
            Mix(b, Partial(0.12f, fb, fb * 1.8f, 0.03f, 0.005f, 0.03f, 0.3f),
                Samples(at + 0.05f));  // a bubble
        }
    }
    // Folding comes before the DC filter and the normalising, because adding the tail to the loop
    // can change both offset and peak.
    FoldLoop(b, loop);
    DcBlock(b, true);
    Normalize(b, 0.7f);
    return b;
}

Buffer MonsterFootstep(uint32_t seed) {
    Rng r(seed);
    float p = r.Range(0.85f, 1.1f);
    // The body of the step falls from 70 to 38 Hz with a decay of 0.12 s, lower and longer than
    // the player's footsteps, which is what makes it read as heavy.
    Buffer b = Partial(0.6f, 70 * p, 38 * p, 0.04f, 0.003f, 0.12f, 1.0f);
    Mix(b, NoiseBand(0.6f, r, T::BandPass, 700 * p, 1.5f, [](float t) { return Hit(t, 0.005f, 0.06f); }), 0,
        0.8f);
    Mix(b,
        NoiseBand(0.6f, r, T::BandPass, 1500 * p, 4.0f, [](float t) { return Hit(t - 0.04f, 0.01f, 0.05f); }),
        0,
        0.4f);  // the wet lift
    Reverb(b, 0.25f, 0.6f, false);
    return Finish(b, 0.85f, 0.1f);
}

Buffer Chomps(float len, int bites, uint32_t seed, float pitch, float growl) {
    Rng r(seed);
    Buffer b = Make(len);
    for (int k = 0; k < bites; ++k) {
        // Bites are spread over the length less 0.4 s, which leaves room for the last to ring. For
        // 2.2 s and four bites they start at 0, 0.45, 0.9 and 1.35 s, each up to 0.1 s late.
        float at = (len - 0.4f) * static_cast<float>(k) / static_cast<float>(bites) + r.Range(0.0f, 0.1f);
        Buffer crunch = Noise(0.35f, r);
        // About three samples in ten stay at full level and the rest drop to a fifth, so the noise
        // turns grainy, like something breaking, and not like a smooth hiss.
        for (size_t i = 0; i < crunch.size(); ++i)
            crunch[i] *= (r.Uniform() < 0.3f ? 1.0f : 0.2f) * Hit(Seconds(i), 0.005f, 0.07f);
        Filter(crunch, T::BandPass, r.Range(1200, 2200) * pitch, 1.2f);
        Mix(b, crunch, Samples(at), 1.2f);
        Mix(b, Partial(0.2f, 120 * pitch, 70 * pitch, 0.02f, 0.002f, 0.04f, 0.7f), Samples(at));  // jaws shut
        Mix(b,
            NoiseBand(0.3f, r, T::LowPass, 700 * pitch, 1.0f, [](float t) { return Hit(t, 0.03f, 0.08f); }),
            Samples(at + 0.08f), 0.5f);  // wet
    }
    if (growl > 0.0f) {
        // The growl has its own generator, so changing or removing it leaves the random timing and
        // texture of the bites as they were. The growl argument is also its mix level.
        Rng g(seed + 7);
        Mix(b,
            Throat(
                len, g, [](float t) { return 52 + 6 * std::sin(t * 4.0f); },
                [len](float t) { return Adsr(t, 0.2f, 0.3f, 0.8f, 0.5f, len); }, 400, 750, 0.9f, 2.0f),
            0, growl);
    }
    Reverb(b, 0.2f, 0.5f, false);
    return Finish(b, 0.9f, 0.2f);
}

// --- family ----------------------------------------------------------------------------------

Buffer FamilyScream(uint32_t seed, float base) {
    Rng r(seed);
    float len = 1.4f;
    Buffer b = Make(len);
    Osc o, vib, gurgle;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        // With base 620 the scream leaps to 837 Hz in 0.15 s, then slides down from 0.6 s to end
        // at 682 Hz. All of it scales with base, so another voice needs only another number.
        float f = base * (1.0f + 0.35f * SmoothStep(0.0f, 0.15f, t) - 0.25f * SmoothStep(0.6f, len, t));
        f *= 1.0f + 0.04f * vib.SineAt(7.0f);
        // Flutters the level between 0.5 and 1.0 at 18 to 28 Hz, too fast to hear as separate
        // pulses and slow enough to sound wet.
        float g = 0.75f + 0.25f * gurgle.SineAt(23.0f + 5.0f * r.Bipolar());  // slime in the throat
        b[i] = o.SawAt(f) * g * Adsr(t, 0.03f, 0.25f, 0.7f, 0.5f, len);
    }
    Buffer a = b, c = b;
    Filter(a, T::BandPass, 1000, 3.0f);
    Filter(c, T::BandPass, 2600, 4.0f);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = a[i] + 0.8f * c[i];
    Drive(b, 2.0f);
    Reverb(b, 0.3f, 0.5f, false);
    return Finish(b, 0.85f, 0.2f);
}

Buffer FamilyPantLoop() {
    Rng r(402);
    size_t loop = LoopSamples(1.6f);
    Buffer b(loop, 0.0f);
    // Even steps breathe in, brighter and quieter; odd steps breathe out, darker and louder. Each
    // lasts 0.3 s in a 0.4 s slot, so the last ends at 1.5 s, before the loop of about 1.6 s
    // wraps.
    for (int k = 0; k < 4; ++k) {
        bool in = k % 2 == 0;
        Mix(b,
            Breath(0.3f, r, in ? 1800.0f : 1300.0f, in ? 3200.0f : 2500.0f, 0.08f, 0.15f, in ? 0.6f : 0.9f),
            Samples(0.4f * static_cast<float>(k)));
    }
    FoldLoop(b, loop);
    DcBlock(b, true);
    Normalize(b, 0.5f);
    return b;
}

Buffer SuckUp() {
    Rng r(403);
    float len = 1.3f;
    Buffer b = Noise(len, r);
    // Squaring t makes the band hang low and then race upwards: 300 Hz at the start, 1050 Hz at
    // 0.5 s and 3300 Hz at 1 s.
    Filter(
        b, T::BandPass, [](float t) { return 300 + 3000 * t * t; }, 2.0f);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= SmoothStep(0.0f, 1.0f, Seconds(i)) * 0.8f;
    // Placed just after the swell reaches full level at 1 s, so the rising pop sounds like the end
    // of the pull.
    Mix(b, Partial(0.3f, 400, 1400, 0.03f, 0.001f, 0.04f, 0.9f), Samples(1.05f));  // the pop
    Reverb(b, 0.25f, 0.5f, false);
    return Finish(b, 0.8f, 0.15f);
}

// --- world -----------------------------------------------------------------------------------

// Stick-slip friction: an impulse train of varying rate through wooden resonances.
Buffer Creak(float len, Rng& r, float rate0, float rate1, float body) {
    Buffer b = Make(len);
    float phase = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        float rate = rate0 + (rate1 - rate0) * SmoothStep(0.0f, len, t) + 10.0f * std::sin(t * 9.0f);
        // The phase gathers fractions of a pulse, and each time it passes 1 a single impulse is
        // written and the remainder carried over, so the rate can glide without timing errors
        // building up. Rates are in pulses per second. Keep rate0 and rate1 above 10, the depth of
        // the wobble, or the phase could run backwards.
        phase += rate / kRate;
        if (phase >= 1.0f) {
            phase -= 1.0f;
            b[i] = r.Range(0.6f, 1.0f);
        }
    }
    // The impulses are only clicks; the wood comes from two narrow resonances, at body and at 2.3
    // times body. A lower body value makes a bigger, heavier object.
    Buffer a = b, c = b;
    Filter(a, T::BandPass, body, 6.0f);
    Filter(c, T::BandPass, body * 2.3f, 8.0f);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = (a[i] + 0.6f * c[i]) * Adsr(Seconds(i), 0.1f, 0.2f, 0.8f, 0.3f, len);
    return b;
}

// Takes the caller's Rng and not a seed, so repeated clicks within one sound draw different noise
// and do not sound like copies.
Buffer Latch(Rng& r, float gain) {
    Buffer b = NoiseBand(0.1f, r, T::BandPass, 2500, 2.0f, [](float t) { return Hit(t, 0.0005f, 0.006f); });
    Mix(b, Partial(0.1f, 1800, 1750, 0.01f, 0.0005f, 0.015f, 0.4f), 0);
    Gain(b, gain);
    return b;
}

Buffer DoorOpen() {
    Rng r(501);
    Buffer b = Make(1.4f);
    Mix(b, Latch(r, 0.8f), 0);
    // The creak starts once the latch has let go and ends at 1.25 s, inside the 1.4 s buffer. Its
    // pulses quicken from about 55 to 110 a second as the door swings.
    Mix(b, Creak(1.1f, r, 55, 110, 650), Samples(0.15f), 1.0f);
    Reverb(b, 0.3f, 0.6f, false);
    return Finish(b, 0.8f, 0.2f);
}

Buffer DoorClose() {
    Rng r(502);
    Buffer b = Partial(0.8f, 110, 60, 0.03f, 0.002f, 0.09f, 1.0f);
    Mix(b, NoiseBand(0.8f, r, T::BandPass, 500, 1.5f, [](float t) { return Hit(t, 0.001f, 0.05f); }), 0,
        0.9f);
    // The latch clicks 30 ms after the thud, since the door meets the frame before the bolt
    // springs in.
    Mix(b, Latch(r, 0.7f), Samples(0.03f));
    Reverb(b, 0.35f, 0.65f, false);
    return Finish(b, 0.9f, 0.2f);
}

Buffer DoorLocked() {
    Rng r(503);
    Buffer b = Make(0.6f);
    // Four rattles 90 ms apart, alternating between gains of 0.6 and 0.7 so that the handle seems
    // to be worked back and forth. Each latch click is paired with a dull knock at the same
    // offset.
    for (int k = 0; k < 4; ++k) {
        Mix(b, Latch(r, 0.6f + 0.1f * static_cast<float>(k % 2)), Samples(0.09f * static_cast<float>(k)));
        Mix(b, Partial(0.15f, 200, 150, 0.02f, 0.002f, 0.03f, 0.4f), Samples(0.09f * static_cast<float>(k)));
    }
    Reverb(b, 0.25f, 0.5f, false);
    return Finish(b, 0.75f, 0.1f);
}

// A heavy bookcase dragged open on its hinge: a low scrape that swells and settles, with a creak.
Buffer BookcaseGrind() {
    Rng r(504);
    const float len = 2.2f;
    // The scrape's level ripples between half and full strength 7 times a second, so the weight
    // seems to judder over the floor. The swell is timed to finish 0.1 s before the buffer does.
    Buffer b = NoiseBand(len, r, T::BandPass, 180, 1.2f, [len](float t) {
        float swell = Adsr(t, 0.25f, 0.3f, 0.8f, 0.5f, len - 0.1f);
        return swell * (0.75f + 0.25f * std::sin(2.0f * kPi * 7.0f * t));
    });
    Mix(b,
        NoiseBand(len, r, T::BandPass, 900, 3.0f,
                  [len](float t) { return 0.3f * Adsr(t, 0.4f, 0.3f, 0.6f, 0.4f, len - 0.2f); }),
        0);
    Mix(b, Creak(1.6f, r, 35, 70, 400), Samples(0.2f), 0.6f);
    // The closing thud is 0.6 s long and starts 0.6 s before the end, so the two numbers must
    // change together to keep it whole.
    Mix(b, Partial(0.6f, 70, 50, 0.05f, 0.004f, 0.15f, 0.9f), Samples(len - 0.6f));
    Reverb(b, 0.35f, 0.6f, false);
    return Finish(b, 0.85f, 0.2f);
}

// Returns the raw tone without Finish, so callers can layer several beeps or filter further and
// set the level once at the end. The two pitches decide the character: 1200 with 1800 Hz is a
// clean fifth.
Buffer Beep(float seconds, float f, float f2, uint32_t seed) {
    Rng r(seed);
    Buffer b = Make(seconds);
    Osc o, o2;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        b[i] = (o.SquareAt(f) * 0.5f + o2.SineAt(f2) * 0.5f) * Adsr(t, 0.003f, 0.02f, 0.8f, 0.02f, seconds);
    }
    Filter(b, T::LowPass, 4000, 0.7f);
    return b;
}

Buffer KeypadBeep() {
    Buffer b = Beep(0.12f, 1200, 1800, 511);
    return Finish(b, 0.5f, 0.01f);
}

// Two beeps step upwards, 20 ms apart, and lead into a chime at 0.24 s. The chime keeps the same
// fifth, 2400 with 3600 Hz, an octave above the first beep.
Buffer KeypadCorrect() {
    Buffer b = Make(0.7f);
    Mix(b, Beep(0.1f, 1200, 1800, 512), 0);
    Mix(b, Beep(0.1f, 1600, 2400, 513), Samples(0.12f));
    Buffer chime = Partial(0.45f, 2400, 2400, 1.0f, 0.002f, 0.15f, 0.4f);
    Mix(chime, Partial(0.45f, 3600, 3600, 1.0f, 0.002f, 0.1f, 0.2f), 0);
    Mix(b, chime, Samples(0.24f));
    return Finish(b, 0.55f, 0.05f);
}

Buffer KeypadWrong() {
    // The two tones are only 5 Hz apart, so they drift in and out of step five times a second,
    // which gives the sour buzz.
    Buffer b = Beep(0.5f, 180, 185, 514);
    Filter(b, T::LowPass, 1500, 0.7f);
    return Finish(b, 0.55f, 0.03f);
}

Buffer AlarmLoop() {
    size_t loop = LoopSamples(1.2f);
    float len = Seconds(loop);
    // Two cycles, keeping the second, so the filters have settled into the cycle.
    Buffer b(2 * loop, 0.0f);
    // One sweep up and down per loop, scaled so the tone runs a whole number of cycles.
    std::vector<float> freq(loop);
    double cycles = 0.0;
    for (size_t i = 0; i < loop; ++i) {
        float k = Seconds(i) / len;
        freq[i] = 650 + 400 * (0.5f - 0.5f * std::cos(2.0f * kPi * k));
        cycles += freq[i] / kRate;
    }
    // The oscillator must end the loop at the phase it began with, or the seam would click. The
    // unscaled sweep adds up to some fractional number of cycles; were that 1020.4, every
    // frequency would be scaled by 1020/1020.4, far too little to hear.
    float scale = static_cast<float>(std::round(cycles) / cycles);
    Osc o;
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = o.SquareAt(freq[i % loop] * scale) * 0.5f;
    Filter(b, T::LowPass, 3000, 0.8f);
    Filter(b, T::Peak, 1200, 1.0f, 6.0f);
    // Drops the first cycle, in which the filters were still starting from silence. It has to
    // follow both filters, and it leaves exactly one loop.
    b.erase(b.begin(), b.begin() + static_cast<long>(loop));
    // Passes true where the one-shots pass false, because this reverb is applied to a buffer that
    // must still wrap.
    Reverb(b, 0.25f, 0.5f, true);
    DcBlock(b, true);
    Normalize(b, 0.6f);
    return b;
}

Buffer Sparks(float len, uint32_t seed, float density) {
    Rng r(seed);
    Buffer b = Make(len);
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        float env = Adsr(t, 0.005f, 0.2f, 0.5f, 0.3f, len);
        // The envelope shapes how often sparks occur and not how loud they are. At density 0.08
        // and envelope 0.5, about 4 samples in 100 fire, and the rest stay silent.
        if (r.Uniform() < density * env) b[i] = r.Bipolar();
    }
    Filter(b, T::HighPass, 2500, 0.7f);
    Buffer hum = Make(len);
    Osc o;
    for (size_t i = 0; i < hum.size(); ++i)
        hum[i] = o.SawAt(100) * 0.15f * Adsr(Seconds(i), 0.01f, 0.2f, 0.5f, 0.3f, len);
    Filter(hum, T::LowPass, 900, 1.0f);
    Mix(b, hum, 0);
    Reverb(b, 0.2f, 0.4f, false);
    return Finish(b, 0.7f, 0.1f);
}

Buffer WireCut() {
    Rng r(521);
    Buffer b = NoiseBand(0.5f, r, T::HighPass, 3000, 0.7f, [](float t) { return Hit(t, 0.0003f, 0.004f); });
    for (float f : {2130.0f, 3410.0f, 5230.0f})
        Mix(b, Partial(0.5f, f, f, 1.0f, 0.0005f, 0.06f, 0.25f), 0);
    // Sparks comes back already normalised to 0.7, so at 0.4 it peaks at 0.28, a faint crackle
    // behind the snip and the ringing wire.
    Mix(b, Sparks(0.25f, 522, 0.15f), Samples(0.01f), 0.4f);
    return Finish(b, 0.75f, 0.05f);
}

Buffer HammerHit() {
    Rng r(531);
    Buffer b = Partial(0.9f, 140, 70, 0.03f, 0.001f, 0.1f, 1.0f);
    const float partials[] = {220, 563, 917, 1340, 1870};
    // Higher partials die sooner: the decay goes 0.25, 0.125, 0.083, 0.0625 and 0.05 s. Their
    // pitches are not multiples of the lowest, so they ring like struck metal and not like a note.
    // The bound must match the length of the array.
    for (size_t k = 0; k < 5; ++k)
        Mix(b,
            Partial(0.9f, partials[k], partials[k], 1.0f, 0.0008f, 0.25f / (1.0f + static_cast<float>(k)),
                    0.3f),
            0);
    Mix(b, NoiseBand(0.9f, r, T::BandPass, 1500, 0.8f, [](float t) { return Hit(t, 0.0005f, 0.03f); }), 0,
        1.0f);
    Reverb(b, 0.3f, 0.6f, false);
    return Finish(b, 0.9f, 0.2f);
}

Buffer AtomicUnlock() {
    Buffer b = Make(1.0f);
    Osc o;
    Buffer sweep = Make(0.5f);
    for (size_t i = 0; i < sweep.size(); ++i) {
        float t = Seconds(i);
        // The factor of 2 stretches t over the 0.5 s sweep, so the pitch runs from 200 to 1400 Hz.
        // The two blips mixed in at 0.45 s take over just as it ends.
        sweep[i] = o.SawAt(200 + 1200 * t * 2.0f) * 0.3f * Adsr(t, 0.02f, 0.1f, 0.7f, 0.15f, 0.5f);
    }
    Filter(sweep, T::LowPass, 3000, 1.5f);
    Mix(b, sweep, 0);
    Mix(b, Blips({1318.5f, 1760.0f}, 0.08f, 0.15f, 0.6f, 541), Samples(0.45f), 0.8f);
    return Finish(b, 0.6f, 0.1f);
}

// --- interface -------------------------------------------------------------------------------

Buffer Click(float f, uint32_t seed) {
    // Forward and back clicks share this recipe and differ only in pitch and seed. Within some 10
    // ms it is nearly gone, and a peak of 0.5 keeps it modest beside the world's sounds.
    Rng r(seed);
    Buffer b = Partial(0.08f, f, f * 0.9f, 0.01f, 0.0005f, 0.012f, 0.8f);
    Mix(b, NoiseBand(0.08f, r, T::HighPass, 4000, 0.7f, [](float t) { return Hit(t, 0.0002f, 0.002f); }), 0,
        0.5f);
    return Finish(b, 0.5f, 0.01f);
}

}  // namespace

// Only registers the sounds; nothing is rendered until a recipe's make is called. The seeds are
// fixed, so changing one changes how that sound comes out.
void AddSfxRecipes(std::vector<Recipe>& out) {
    for (int v = 1; v <= 4; ++v) {
        // The lambdas run after this loop has ended, so they capture seed by value. Each surface
        // has its own base, giving wood 1001 to 1004 and carpet 1101 to 1104, so no two footsteps
        // here share a seed.
        auto seed = static_cast<uint32_t>(v);
        std::string n = std::to_string(v);
        out.push_back({"sfx/player/footstep_wood_" + n + ".wav", [=] { return FootstepWood(1000 + seed); }});
        out.push_back(
            {"sfx/player/footstep_carpet_" + n + ".wav", [=] { return FootstepCarpet(1100 + seed); }});
        out.push_back({"sfx/player/footstep_tile_" + n + ".wav", [=] { return FootstepTile(1200 + seed); }});
        out.push_back(
            {"sfx/player/footstep_concrete_" + n + ".wav", [=] { return FootstepConcrete(1300 + seed); }});
    }
    out.push_back({"sfx/player/breathing_loop.wav", [] { return BreathingLoop(); }});
    out.push_back({"sfx/player/eaten_scream.wav", [] { return PlayerEaten(); }});

    out.push_back({"sfx/multitool/vacuum_loop.wav", [] { return VacuumLoop(); }});
    out.push_back({"sfx/multitool/vacuum_end.wav", [] { return VacuumEnd(); }});
    out.push_back({"sfx/multitool/module_pickup.wav", [] {
                       return Blips({880.0f, 1108.7f, 1318.5f}, 0.07f, 0.1f, 0.6f, 213);
                   }});
    out.push_back({"sfx/multitool/module_drop.wav", [] { return ModuleDrop(); }});
    out.push_back({"sfx/multitool/module_swap.wav", [] { return ModuleSwap(); }});
    out.push_back({"sfx/multitool/slime_light_on.wav", [] { return SlimeLight(true); }});
    out.push_back({"sfx/multitool/slime_light_off.wav", [] { return SlimeLight(false); }});
    out.push_back({"sfx/multitool/atomic_unlock.wav", [] { return AtomicUnlock(); }});

    out.push_back({"sfx/monster/roar.wav", [] { return MonsterRoar(); }});
    out.push_back({"sfx/monster/growl_1.wav", [] { return MonsterGrowl(311); }});
    out.push_back({"sfx/monster/growl_2.wav", [] { return MonsterGrowl(312); }});
    out.push_back({"sfx/monster/alert.wav", [] { return MonsterAlert(); }});
    out.push_back({"sfx/monster/slither_loop.wav", [] { return Slither(2.4f, 321, 1.0f, 5.0f); }});
    for (int v = 1; v <= 3; ++v)
        out.push_back({"sfx/monster/footstep_" + std::to_string(v) + ".wav",
                       [v] { return MonsterFootstep(330 + static_cast<uint32_t>(v)); }});
    // Both meals use the same recipe. The player's is longer, lower and has more growl, while the
    // cupcake's fits four quicker bites into 1.5 s at 1.4 times the pitch.
    out.push_back({"sfx/monster/eat_player.wav", [] { return Chomps(2.2f, 4, 341, 1.0f, 0.5f); }});
    out.push_back({"sfx/monster/eat_cupcake.wav", [] { return Chomps(1.5f, 4, 342, 1.4f, 0.2f); }});

    out.push_back({"sfx/family/scream_1.wav", [] { return FamilyScream(401, 620.0f); }});
    out.push_back({"sfx/family/scream_2.wav", [] { return FamilyScream(404, 760.0f); }});
    out.push_back({"sfx/family/pant_loop.wav", [] { return FamilyPantLoop(); }});
    // The same recipe as the monster's slither, but shorter, brighter and with more squelches per
    // second, so it suggests a smaller body.
    out.push_back({"sfx/family/slither_loop.wav", [] { return Slither(1.5f, 405, 1.6f, 7.0f); }});
    out.push_back({"sfx/family/suck_up.wav", [] { return SuckUp(); }});

    out.push_back({"sfx/world/door_open.wav", [] { return DoorOpen(); }});
    out.push_back({"sfx/world/door_close.wav", [] { return DoorClose(); }});
    out.push_back({"sfx/world/door_locked.wav", [] { return DoorLocked(); }});
    out.push_back({"sfx/world/bookcase_grind.wav", [] { return BookcaseGrind(); }});
    out.push_back({"sfx/world/keypad_beep.wav", [] { return KeypadBeep(); }});
    out.push_back({"sfx/world/keypad_correct.wav", [] { return KeypadCorrect(); }});
    out.push_back({"sfx/world/keypad_wrong.wav", [] { return KeypadWrong(); }});
    out.push_back({"sfx/world/alarm_loop.wav", [] { return AlarmLoop(); }});
    out.push_back({"sfx/world/lock_sparks.wav", [] { return Sparks(0.9f, 523, 0.08f); }});
    out.push_back({"sfx/world/wire_cut.wav", [] { return WireCut(); }});
    out.push_back({"sfx/world/hammer_hit.wav", [] { return HammerHit(); }});

    out.push_back({"sfx/ui/click.wav", [] { return Click(2200.0f, 601); }});
    out.push_back({"sfx/ui/back.wav", [] { return Click(1300.0f, 602); }});
}

}  // namespace synth
