/*
 * Composes the music, ambience and pursuit loops from small synthesised instruments. Each piece
 * opens a Loop, renders notes or textures into buffers, adds them at beat positions and calls
 * Finish, which wraps the tails and sets the level. Notes may ring past the end, but continuous
 * sounds must already join up at the seam, through whole-cycle frequencies or a cross-fade. Random
 * choices come from generators with fixed seeds local to a piece, so leaving out or reordering
 * recipes changes no other sound.
 */
#include <cmath>

#include "recipes.h"

namespace synth {
namespace {
using T = Biquad::Type;

// Equal temperament around note 69 at 440 Hz: 12 notes lower halves it, so 57 gives 220 Hz.
// Fractions of a note are allowed, which glides rely on.
float Midi(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// The nearest frequency with a whole number of cycles in the loop, so a held tone wraps without
// a jump.
float LoopFreq(float f, float seconds) {
    // In a loop of 11.99 s, 55 Hz makes 659.55 cycles; rounding to 660 gives 55.04 Hz. The shift
    // is at most half a cycle per loop, about 0.04 Hz here.
    return std::round(f * seconds) / seconds;
}

// A loop under construction: notes go in at beat positions, and everything that rings past the
// end wraps round to the start.
struct Loop {
    // In samples, always a whole number of ADPCM blocks, so slightly off the seconds asked for.
    size_t length;
    float beat;  // seconds
    Buffer buf;
    Loop(float seconds, int beats) : length(LoopSamples(seconds)) {
        // Taken from the rounded length, not from `seconds`, so that the beats fill the loop
        // exactly: 16 beats in 264420 samples are 0.7495 s each.
        beat = Seconds(length) / static_cast<float>(beats);
        // Six spare seconds hold the tails of late notes; Mix would grow the buffer for longer
        // ones.
        buf.assign(length + Samples(6.0f), 0.0f);
    }
    void Add(const Buffer& b, float beatPos, float gain = 1.0f) {
        Mix(buf, b, Samples(beatPos * beat), gain);
    }
    // Call once, after the last Add: it works on buf itself, so a second call would add the reverb
    // again. Folding comes first so that wrapped tails get reverb too, and normalising comes last
    // so that `peak` holds. The gains given to Add therefore only balance the parts against each
    // other.
    Buffer Finish(float reverbMix, float room, float peak) {
        FoldLoop(buf, length);
        if (reverbMix > 0.0f) Reverb(buf, reverbMix, room, true);
        DcBlock(buf, true);
        Normalize(buf, peak);
        return buf;
    }
    float seconds() const { return Seconds(length); }
};

Buffer MusicBox(float f, float detuneCents, float gain) {
    float len = 2.2f;
    Buffer b = Make(len);
    // 1200 cents make an octave, so 25 cents raise the pitch by about 1.5 %.
    float fd = f * std::pow(2.0f, detuneCents / 1200.0f);
    Osc a, c, d;
    // The upper partials fade much sooner than the fundamental, which leaves a bright pluck and
    // then a plain tone. The 2 ms ramp starts the note from zero, without a click.
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        b[i] = gain *
               (a.SineAt(fd) * ExpDecay(t, 0.6f) + 0.3f * c.SineAt(fd * 2.0f) * ExpDecay(t, 0.25f) +
                0.15f * d.SineAt(fd * 4.2f) * ExpDecay(t, 0.08f)) *
               std::min(1.0f, t / 0.002f);
    }
    return b;
}

Buffer Pad(const std::vector<float>& notes, float seconds, float cutoff, float gain, uint32_t seed) {
    Rng r(seed);
    // The extra 1.5 s is the release: the pad holds for `seconds`, then fades while the next chord
    // comes in.
    Buffer b = Make(seconds + 1.5f);
    for (float n : notes) {
        float f = Midi(n);
        // Offsets in semitones: three saws per note, 12 cents flat, true and 11 cents sharp, beat
        // slowly against each other. Random start phases keep them from starting as one loud edge.
        for (float det : {-0.12f, 0.0f, 0.11f}) {
            Osc o;
            o.phase = r.Uniform();
            float fd = f * std::pow(2.0f, det / 12.0f);
            for (size_t i = 0; i < b.size(); ++i)
                b[i] += o.SawAt(fd) * 0.2f;
        }
    }
    Filter(b, T::LowPass, cutoff, 0.8f);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= gain * Adsr(Seconds(i), 1.0f, 0.5f, 0.85f, 1.5f, seconds + 1.5f);
    return b;
}

Buffer Piano(float f, float gain) {
    float len = 3.0f;
    Buffer b = Make(len);
    Osc o[4];
    // The partials lie slightly above whole multiples, so they drift against the fundamental
    // instead of locking into one fixed waveform.
    const float ratios[4] = {1.0f, 2.001f, 3.003f, 4.01f};
    const float taus[4] = {1.2f, 0.6f, 0.35f, 0.2f};
    const float amps[4] = {1.0f, 0.4f, 0.2f, 0.1f};
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        float v = 0;
        for (int k = 0; k < 4; ++k)
            v += amps[k] * o[k].SineAt(f * ratios[k]) * ExpDecay(t, taus[k]);
        b[i] = v * gain * std::min(1.0f, t / 0.003f);
    }
    return b;
}

Buffer Strings(float f, float seconds, float gain, uint32_t seed) {
    Rng r(seed);
    Buffer b = Make(seconds + 1.0f);
    Osc o1, o2, vib;
    o2.phase = r.Uniform();
    for (size_t i = 0; i < b.size(); ++i) {
        // One vibrato factor drives both saws, so they sway together by 0.6 % and the 0.4 % detune
        // between them stays constant.
        float v = 1.0f + 0.006f * vib.SineAt(5.2f);
        b[i] = (o1.SawAt(f * v) + o2.SawAt(f * v * 1.004f)) * 0.5f;
    }
    // The cutoff follows the pitch, so notes keep a similar brightness: 440 Hz gives 2200 Hz, and
    // the cap takes over above 800 Hz.
    Filter(b, T::LowPass, std::min(4000.0f, f * 5.0f), 0.7f);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= gain * Adsr(Seconds(i), seconds * 0.4f, 0.2f, 0.9f, 1.0f, seconds + 1.0f);
    return b;
}

Buffer Thump(float f, float gain) {
    Buffer b = Make(0.5f);
    Osc o;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        // Starts at 2.5 times `f` and falls to it with a 20 ms time constant: for 48 Hz, from 120
        // Hz down.
        float fr = f + f * 1.5f * std::exp(-t / 0.02f);
        b[i] = o.SineAt(fr) * Hit(t, 0.004f, 0.09f) * gain;
    }
    return b;
}

Buffer Kick() {
    Buffer b = Make(0.4f);
    Osc o;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        b[i] = o.SineAt(45.0f + 110.0f * std::exp(-t / 0.03f)) * Hit(t, 0.001f, 0.12f);
    }
    return b;
}

Buffer Snare(Rng& r) {
    Buffer b = Noise(0.3f, r);
    // Filtered before the drum's tone is added, so the band-pass shapes only the noise and the 185
    // Hz body stays whole.
    Filter(b, T::BandPass, 2500, 0.8f);
    Osc o;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        b[i] = b[i] * Hit(t, 0.001f, 0.06f) * 0.8f + o.SineAt(185.0f) * Hit(t, 0.001f, 0.04f) * 0.5f;
    }
    return b;
}

Buffer Hat(Rng& r, float tau) {
    Buffer b = Noise(0.15f, r);
    Filter(b, T::HighPass, 6000, 0.7f);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= Hit(Seconds(i), 0.0005f, tau);
    return b;
}

Buffer Bass(float f, float seconds, float gain) {
    Buffer b = Make(seconds + 0.1f);
    Osc o;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        b[i] = o.SawAt(f) * Adsr(t, 0.005f, 0.05f, 0.7f, 0.05f, seconds + 0.1f) * gain;
    }
    // The cutoff drops from 1800 Hz towards 300 Hz within a few hundredths of a second, giving
    // each note a bright front and a dull body.
    Filter(
        b, T::LowPass, [](float t) { return 300.0f + 1500.0f * std::exp(-t / 0.05f); }, 1.5f);
    return b;
}

// --- menu ------------------------------------------------------------------------------------

Buffer MenuLoop() {
    // 16 s round to 347 blocks, so a beat is 0.667 s and a bar 2.67 s.
    Loop l(16.0f, 24);  // six bars of four at 90 beats a minute
    const std::vector<std::vector<float>> chords = {{57, 60, 64}, {53, 57, 60}, {50, 53, 57},
                                                    {52, 56, 59}, {57, 60, 64}, {52, 56, 59}};
    // Each pad lasts a bar plus its 1.5 s release, so neighbouring chords overlap and the last one
    // fades over the first.
    for (size_t bar = 0; bar < chords.size(); ++bar)
        l.Add(Pad(chords[bar], l.beat * 4.0f, 900.0f, 0.5f, 700 + static_cast<uint32_t>(bar)),
              4.0f * static_cast<float>(bar));
    // A music box, slightly out of tune, winding its way over the chords.
    const float melody[][2] = {{0, 76},  {1, 72},  {2, 69},  {3, 72},  {4, 77},  {5, 72},
                               {6, 69},  {7, 65},  {8, 74},  {9, 69},  {10, 65}, {11, 62},
                               {12, 71}, {13, 68}, {14, 64}, {15, 63}, {16, 76}, {17, 72},
                               {18, 69}, {19, 72}, {20, 71}, {21, 68}, {22, 64}, {23, 59}};
    Rng r(701);
    // Entries are {beat, note}, played an octave up. Odd beats come half a beat late: beat 1
    // sounds at 1.5, beat 2 at 2.
    for (auto& m : melody)
        l.Add(MusicBox(Midi(m[1] + 12.0f), r.Range(-25.0f, 25.0f), 0.35f),
              m[0] + (static_cast<int>(m[0]) % 2 ? 0.5f : 0.0f));
    return l.Finish(0.45f, 0.8f, 0.7f);
}

// --- house music: a drone and one layer per floor, plus tension --------------------------------

constexpr float kGameSeconds = 12.0f;
// The house layers share this length and beat count, so they come out with equal sample counts and
// stay aligned when started together.
constexpr int kGameBeats = 16;  // 80 a minute

// Keeps the second of two cycles of a periodic sound, so filters have settled into the cycle.
Buffer SecondCycle(Buffer b, size_t loop) {
    // `b` must hold at least `loop` samples, and its tones must repeat exactly after `loop`, or
    // the kept cycle will not join its own start.
    return Buffer(b.end() - static_cast<long>(loop), b.end());
}

Buffer GameDrone() {
    Loop l(kGameSeconds, kGameBeats);
    float len = l.seconds();
    // Two cycles long: the first only lets the low-pass settle and is then dropped.
    Buffer b(2 * l.length, 0.0f);
    Osc a, e;
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = 0.6f * a.SawAt(LoopFreq(Midi(33), len)) + 0.4f * e.SawAt(LoopFreq(Midi(40) * 1.002f, len));
    // The filter breathes twice per loop, so the seam falls on the same point of its cycle.
    Filter(
        b, T::LowPass,
        [len](float t) { return 180.0f + 140.0f * (0.5f - 0.5f * std::cos(4.0f * kPi * t / len)); }, 1.2f);
    l.Add(SecondCycle(std::move(b), l.length), 0.0f);
    return l.Finish(0.3f, 0.8f, 0.6f);
}

Buffer GameBasement() {
    Loop l(kGameSeconds, kGameBeats);
    for (int beat = 0; beat < kGameBeats; ++beat) {
        l.Add(Thump(48.0f, 1.0f), static_cast<float>(beat));
        // A softer second beat 0.28 of a beat later, about 0.21 s, makes each pair sound like a
        // heartbeat.
        l.Add(Thump(44.0f, 0.6f), static_cast<float>(beat) + 0.28f);
    }
    Rng r(711);
    for (float at : {3.5f, 11.25f}) {  // pipes knocking somewhere
        Buffer clank = Piano(Midi(40), 0.15f);
        Buffer metal = Make(1.5f);
        // Three pitches with no common harmonic series give the metallic ring. Mix lengthens
        // `metal` to the 3 s of a Piano note.
        for (float f : {310.0f, 742.0f, 1180.0f})
            Mix(metal, Piano(f, 0.1f), 0);
        Mix(clank, metal, 0);
        l.Add(clank, at + r.Range(0.0f, 0.2f));
    }
    return l.Finish(0.4f, 0.85f, 0.6f);
}

Buffer GameGround() {
    Loop l(kGameSeconds, kGameBeats);
    const float notes[][2] = {{0, 57},  {2, 60},  {3, 64},  {6, 63}, {8, 57},
                              {10, 60}, {11, 62}, {14, 63}, {15, 59}};
    for (auto& n : notes)
        l.Add(Piano(Midi(n[1]), 0.4f), n[0]);
    return l.Finish(0.5f, 0.85f, 0.6f);
}

Buffer GameUpstairs() {
    Loop l(kGameSeconds, kGameBeats);
    // Each pair swells over 40 % of its eight beats. The second pair starts halfway, and its
    // one-second release wraps over the first pair's start.
    l.Add(Strings(Midi(69), l.beat * 8.0f, 0.3f, 721), 0.0f);
    l.Add(Strings(Midi(72), l.beat * 8.0f, 0.25f, 722), 0.0f);
    l.Add(Strings(Midi(75), l.beat * 8.0f, 0.2f, 723), 8.0f);  // the tritone answers
    l.Add(Strings(Midi(70), l.beat * 8.0f, 0.25f, 724), 8.0f);
    return l.Finish(0.5f, 0.9f, 0.55f);
}

Buffer GameAttic() {
    Loop l(kGameSeconds, kGameBeats);
    Rng r(731);
    const float notes[][2] = {{0, 81}, {0.75f, 84}, {1.5f, 88}, {4, 87},
                              {8, 81}, {8.75f, 84}, {9.5f, 83}, {12, 80}};
    // Every note draws its own detune, up to 35 cents either way, in list order; inserting a note
    // changes the tuning of those after it.
    for (auto& n : notes)
        l.Add(MusicBox(Midi(n[1]), r.Range(-35.0f, 35.0f), 0.4f), n[0]);
    return l.Finish(0.55f, 0.9f, 0.5f);
}

Buffer GameTension() {
    Loop l(kGameSeconds, kGameBeats);
    // Tremolo strings on a low cluster, growing through the loop and falling back.
    float len = l.seconds();
    Buffer b(2 * l.length, 0.0f);
    for (float n : {45.0f, 46.0f, 52.0f}) {
        Osc o, o2;
        // The 0.5 % detune survives the rounding: for note 45 the two saws make 1319 and 1326
        // cycles, so they beat seven times per loop.
        for (size_t i = 0; i < b.size(); ++i)
            b[i] += 0.3f * (o.SawAt(LoopFreq(Midi(n), len)) + o2.SawAt(LoopFreq(Midi(n) * 1.005f, len)));
    }
    Filter(b, T::LowPass, 1200, 0.8f);
    b = SecondCycle(std::move(b), l.length);
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        // 8 x 16 = 128 tremolo cycles per loop, a whole number, so the seam falls on the same
        // point of the swing. The swell on the next line runs once per loop, from 0.6 up to 1 and
        // back.
        float trem = 0.55f + 0.45f * Sine(t * 8.0f * static_cast<float>(kGameBeats) / len);
        b[i] *= trem * (0.6f + 0.4f * (0.5f - 0.5f * std::cos(2.0f * kPi * t / len)));
    }
    l.Add(b, 0.0f);
    return l.Finish(0.35f, 0.8f, 0.6f);
}

// --- ambience --------------------------------------------------------------------------------

constexpr float kAmbienceSeconds = 12.0f;

// Continuous sound (noise, drones) longer than the loop: the extra tail fades over the start.
Buffer CrossfadeToLoop(Buffer b, size_t loop) {
    // The surplus is the fade length and should be no longer than the loop. A buffer that is too
    // short gets no fade and is padded with silence.
    size_t x = b.size() > loop ? b.size() - loop : 0;
    for (size_t i = 0; i < x; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(x);
        // At i = 0 the start is wholly b[loop], the sample that follows the loop's last one, so
        // the wrap continues the original sound; the fade then leads back to the buffer's own
        // start.
        b[i] = b[i] * k + b[loop + i] * (1.0f - k);
    }
    b.resize(loop);
    return b;
}

Buffer AmbienceRoom() {
    Loop l(kAmbienceSeconds, 12);
    Rng r(801);
    // One second more than the loop, used up by the cross-fade, as noise never repeats by itself.
    Buffer b = Noise(l.seconds() + 1.0f, r);
    Filter(b, T::LowPass, 220, 0.7f);
    Osc hum, hum2;
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = b[i] * 0.8f + 0.05f * hum.SineAt(60.0f) + 0.02f * hum2.SineAt(120.0f);
    l.Add(CrossfadeToLoop(std::move(b), l.length), 0.0f);
    // A reverb mix of 0 skips the reverb; the room value is then not used.
    return l.Finish(0.0f, 0.0f, 0.35f);
}

Buffer AmbienceDrips() {
    Loop l(kAmbienceSeconds, 12);
    Rng r(802);
    for (int k = 0; k < 9; ++k) {
        // Drips fall between 0 and 11.3 s, each in its own 0.9 s window, so they are irregular but
        // never closer than 0.4 s.
        float at = static_cast<float>(k) * 1.3f + r.Range(0.0f, 0.9f);
        float f = r.Range(900, 1600);
        Buffer d = Make(0.2f);
        Osc o;
        for (size_t i = 0; i < d.size(); ++i) {
            float t = Seconds(i);
            // The frequency passed in rises to 2.5 times `f` over the 0.2 s, but the fast decay
            // leaves mostly the start of that rise to be heard.
            d[i] = o.SineAt(f * (1.0f + 1.5f * t / 0.2f)) * Hit(t, 0.001f, 0.025f);
        }
        l.Add(d, at / l.beat, r.Range(0.4f, 1.0f));
    }
    return l.Finish(0.6f, 0.9f, 0.5f);
}

Buffer AmbienceCreaks() {
    Loop l(kAmbienceSeconds, 12);
    Rng r(803);
    for (float at : {1.0f, 5.5f, 9.0f}) {
        float len = r.Range(0.6f, 1.1f);
        Buffer b = Make(len);
        float phase = 0.0f, rate0 = r.Range(30, 60), rate1 = r.Range(60, 120), body = r.Range(400, 800);
        for (size_t i = 0; i < b.size(); ++i) {
            float t = Seconds(i);
            // Counts cycles of a click rate that glides from rate0 to rate1. Each completed cycle
            // puts one impulse of random strength into the otherwise silent buffer.
            phase += (rate0 + (rate1 - rate0) * t / len) / kRate;
            if (phase >= 1.0f) {
                // Subtracts 1 instead of resetting to 0, so the leftover fraction carries on and
                // the click rate does not drift.
                phase -= 1.0f;
                b[i] = r.Range(0.5f, 1.0f);
            }
        }
        // The narrow band rings after each impulse and turns the clicks into creaking wood with
        // its resonance at `body`.
        Filter(b, T::BandPass, body, 6.0f);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] *= Adsr(Seconds(i), 0.15f, 0.2f, 0.8f, 0.3f, len);
        l.Add(b, at / l.beat, r.Range(0.5f, 1.0f));
    }
    return l.Finish(0.5f, 0.85f, 0.45f);
}

Buffer AmbienceWind() {
    Loop l(kAmbienceSeconds, 12);
    Rng r(804);
    float len = l.seconds();
    Buffer b = Noise(len + 1.0f, r);
    // Gusts move the band twice a loop; the extra second cross-fades over the start.
    Filter(
        b, T::BandPass,
        [len](float t) {
            // Two and five whole cycles per loop, so the extra second meets the same cutoffs as
            // the start it fades over. The sum stays within 0 to 1000 Hz, and Set lifts the bottom
            // to 10 Hz.
            return 500.0f + 350.0f * std::sin(4.0f * kPi * t / len) +
                   150.0f * std::sin(10.0f * kPi * t / len);
        },
        3.0f);
    for (size_t i = 0; i < b.size(); ++i) {
        float t = Seconds(i);
        // Loudness makes three whole cycles per loop, between 0.2 and 1, out of step with the
        // band's movement.
        b[i] *= 0.6f + 0.4f * std::sin(6.0f * kPi * t / len);
    }
    b = CrossfadeToLoop(std::move(b), l.length);
    l.Add(b, 0.0f);
    return l.Finish(0.3f, 0.8f, 0.5f);
}

// --- pursuit ---------------------------------------------------------------------------------

constexpr float kPursuitSeconds = 6.4f;
constexpr int kPursuitBeats = 16;  // 150 a minute

Buffer PursuitDrums() {
    Loop l(kPursuitSeconds, kPursuitBeats);
    Rng r(901);
    for (int beat = 0; beat < kPursuitBeats; ++beat) {
        float b = static_cast<float>(beat);
        // In each bar of four the kick falls on the first and last beats and the snare on the
        // third; hats and bass also play the half beats.
        if (beat % 4 == 0 || beat % 4 == 3) l.Add(Kick(), b, 1.0f);
        if (beat % 4 == 2) l.Add(Snare(r), b, 0.7f);
        l.Add(Hat(r, 0.02f), b, 0.25f);
        l.Add(Hat(r, 0.01f), b + 0.5f, 0.15f);
        // An ostinato on the root with a semitone push at the end of each bar.
        float note = beat % 4 == 3 ? 34.0f : 33.0f;
        // 0.4 of a beat is 0.16 s, and Bass adds 0.1 s, so a note just overlaps the one half a
        // beat later.
        l.Add(Bass(Midi(note), l.beat * 0.4f, 0.5f), b);
        l.Add(Bass(Midi(note), l.beat * 0.4f, 0.35f), b + 0.5f);
    }
    return l.Finish(0.15f, 0.5f, 0.8f);
}

Buffer PursuitStrings() {
    Loop l(kPursuitSeconds, kPursuitBeats);
    Rng r(902);
    // One bar's rhythm, beats 0, 1.5 and 3, repeated four times.
    const float stabs[] = {0, 1.5f, 3, 4, 5.5f, 7, 8, 9.5f, 11, 12, 13.5f, 15};
    for (float at : stabs) {
        Buffer s = Make(0.3f);
        // Two notes a semitone apart under a third one, each doubled 0.6 % sharp, for a harsh
        // chord.
        for (float n : {57.0f, 58.0f, 64.0f}) {
            Osc o, o2;
            o2.phase = r.Uniform();
            for (size_t i = 0; i < s.size(); ++i)
                s[i] +=
                    (o.SawAt(Midi(n)) + o2.SawAt(Midi(n) * 1.006f)) * 0.2f * Hit(Seconds(i), 0.005f, 0.08f);
        }
        Filter(s, T::LowPass, 2500, 0.8f);
        l.Add(s, at);
    }
    // A rising screech over the last bar.
    Buffer screech = Make(l.beat * 4.0f);
    Osc o, vib;
    for (size_t i = 0; i < screech.size(); ++i) {
        float t = Seconds(i);
        // Runs from 0 to 1 over the screech and drives both pitch, five semitones up from note 81,
        // and level, which returns to zero in the last tenth so nothing is cut off at the seam.
        float k = t / Seconds(screech.size());
        screech[i] = o.SawAt(Midi(81 + 5 * k) * (1.0f + 0.01f * vib.SineAt(9.0f))) * 0.25f *
                     SmoothStep(0.0f, 0.9f, k) * (1.0f - SmoothStep(0.9f, 1.0f, k));
    }
    Filter(screech, T::BandPass, 2000, 1.0f);
    l.Add(screech, 12.0f);
    return l.Finish(0.3f, 0.6f, 0.7f);
}

}  // namespace

// Registers names and builders only; a piece is rendered when its make() is called. The path is
// relative to the output folder.
void AddMusicRecipes(std::vector<Recipe>& out) {
    out.push_back({"music/menu_loop.wav", [] { return MenuLoop(); }});
    out.push_back({"music/game_drone.wav", [] { return GameDrone(); }});
    out.push_back({"music/game_basement.wav", [] { return GameBasement(); }});
    out.push_back({"music/game_ground.wav", [] { return GameGround(); }});
    out.push_back({"music/game_upstairs.wav", [] { return GameUpstairs(); }});
    out.push_back({"music/game_attic.wav", [] { return GameAttic(); }});
    out.push_back({"music/game_tension.wav", [] { return GameTension(); }});
    out.push_back({"music/ambience_room.wav", [] { return AmbienceRoom(); }});
    out.push_back({"music/ambience_drips.wav", [] { return AmbienceDrips(); }});
    out.push_back({"music/ambience_creaks.wav", [] { return AmbienceCreaks(); }});
    out.push_back({"music/ambience_wind.wav", [] { return AmbienceWind(); }});
    out.push_back({"music/pursuit_drums.wav", [] { return PursuitDrums(); }});
    out.push_back({"music/pursuit_strings.wav", [] { return PursuitStrings(); }});
}

}  // namespace synth
