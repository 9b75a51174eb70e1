/*
 * Renders and shapes mono sound in memory as float samples, then writes it to disk. Oscillators
 * and envelopes are pure functions of phase or time that callers evaluate per sample, while
 * filters, reverb and level tools change a whole buffer in place. Only Biquad, and the delay lines
 * inside Reverb, carry state from one sample to the next. A loop needs its tail folded in first,
 * then reverb and offset removal in loop mode, and its peak set last, since the earlier steps
 * change the level.
 */
#include "dsp.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace synth {

size_t Samples(float seconds) {
    return static_cast<size_t>(std::lround(std::max(0.0f, seconds) * kRate));
}
float Seconds(size_t samples) {
    return static_cast<float>(samples) / static_cast<float>(kRate);
}
Buffer Make(float seconds) {
    return Buffer(Samples(seconds), 0.0f);
}
size_t LoopSamples(float seconds) {
    // Rounds to the nearest block, with at least one: 12 s is 264600 samples or 260.18 blocks, so
    // 260 blocks, 264420 samples, about 11.99 s.
    size_t blocks = std::max<size_t>(1, static_cast<size_t>(std::lround(seconds * kRate / kAdpcmBlock)));
    return blocks * kAdpcmBlock;
}

namespace {
// Correction for a step at phase 0, spread over one sample each side: it climbs from 0 to 1 just
// before the wrap and from -1 to 0 just after. `dt` is the phase advance per sample.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}
}  // namespace

float Sine(float phase) {
    return std::sin(2.0f * kPi * phase);
}
float Saw(float phase, float dphase) {
    return 2.0f * phase - 1.0f - PolyBlep(phase, dphase);
}
float Square(float phase, float dphase) {
    float v = phase < 0.5f ? 1.0f : -1.0f;
    v += PolyBlep(phase, dphase);
    // The falling edge sits at phase 0.5, so the phase is shifted to bring that edge to 0, and the
    // correction is subtracted because the step goes down.
    float p2 = phase + 0.5f;
    p2 -= std::floor(p2);
    v -= PolyBlep(p2, dphase);
    return v;
}
float Triangle(float phase) {
    return 1.0f - 4.0f * std::abs(phase - 0.5f);
}

void Biquad::Set(Type type, float freq, float q, float gainDb) {
    // Keeps the pole frequency below half the sample rate (the top is 9922.5 Hz) and q above zero,
    // as alpha divides by it. The delay state is left alone, so a sweep can call this in
    // mid-sound.
    freq = std::clamp(freq, 10.0f, kRate * 0.45f);
    q = std::max(q, 0.05f);
    float w = 2.0f * kPi * freq / kRate;
    float cw = std::cos(w), sw = std::sin(w);
    float alpha = sw / (2.0f * q);
    float b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
        case Type::LowPass:
            b0 = (1 - cw) / 2;
            b1 = 1 - cw;
            b2 = (1 - cw) / 2;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case Type::HighPass:
            b0 = (1 + cw) / 2;
            b1 = -(1 + cw);
            b2 = (1 + cw) / 2;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case Type::BandPass:
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case Type::Peak: {
            // Divides by 40, not 20, because A acts in both numerator and denominator: the gain at
            // the centre is A squared. For 6 dB, A is 1.41 and the gain about 2.
            float A = std::pow(10.0f, gainDb / 40.0f);
            b0 = 1 + alpha * A;
            b1 = -2 * cw;
            b2 = 1 - alpha * A;
            a0 = 1 + alpha / A;
            a1 = -2 * cw;
            a2 = 1 - alpha / A;
            break;
        }
    }
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

float Biquad::Process(float x) {
    // Transposed direct form II.
    float y = b0_ * x + z1_;
    // z1_ must be updated before z2_, as it needs the previous sample's z2_.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

void Filter(Buffer& b, Biquad::Type type, const std::function<float(float)>& freq, float q, float gainDb) {
    Biquad f;
    for (size_t i = 0; i < b.size(); ++i) {
        // Also true at i = 0, so the coefficients are set before the first sample is processed.
        if (i % 16 == 0) f.Set(type, freq(Seconds(i)), q, gainDb);
        b[i] = f.Process(b[i]);
    }
}

void Filter(Buffer& b, Biquad::Type type, float freq, float q, float gainDb) {
    Biquad f(type, freq, q, gainDb);
    for (auto& s : b)
        s = f.Process(s);
}

float ExpDecay(float t, float tau) {
    return t < 0.0f ? 0.0f : std::exp(-t / tau);
}
float Hit(float t, float attack, float tau) {
    if (t < 0.0f) return 0.0f;
    // With an attack of 0 this branch is never taken, so nothing divides by zero.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}
float Adsr(float t, float a, float d, float s, float r, float length) {
    if (t < 0.0f) return 0.0f;
    float v;
    if (t < a)
        v = t / a;
    else if (t < a + d)
        v = 1.0f - (1.0f - s) * (t - a) / d;
    else
        v = s;
    // `length` includes the release, which scales whatever level the envelope has reached: with
    // length 4 and r 1.5 it starts at 2.5 s and ends at 0.
    if (t > length - r) v *= std::max(0.0f, (length - t) / r);
    return std::max(0.0f, v);
}
float SmoothStep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void Mix(Buffer& dst, const Buffer& src, size_t offset, float gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[offset + i] += src[i] * gain;
}
void Gain(Buffer& b, float g) {
    for (auto& s : b)
        s *= g;
}
void Drive(Buffer& b, float amount) {
    float norm = std::tanh(amount);
    // Dividing by tanh(amount) keeps full scale at full scale, so 1 stays 1 while quieter samples
    // are lifted. The amount must not be 0.
    for (auto& s : b)
        s = std::tanh(s * amount) / norm;
}
void Normalize(Buffer& b, float peak) {
    float m = 0.0f;
    for (float s : b)
        m = std::max(m, std::abs(s));
    // Quiet buffers are raised as well as loud ones lowered; near silence is left as it is rather
    // than divided by almost nothing.
    if (m > 1e-9f) Gain(b, peak / m);
}
void FadeEdges(Buffer& b, float inSeconds, float outSeconds) {
    size_t in = std::min(Samples(inSeconds), b.size()), out = std::min(Samples(outSeconds), b.size());
    for (size_t i = 0; i < in; ++i)
        b[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}
void FoldLoop(Buffer& b, size_t loopLength) {
    if (b.size() < loopLength) b.resize(loopLength, 0.0f);
    // The modulo lets a tail go round more than once: with a loop of 100 and 250 samples, 100-199
    // and then 200-249 both land from 0 on.
    for (size_t i = loopLength; i < b.size(); ++i)
        b[i % loopLength] += b[i];
    b.resize(loopLength);
}

void DcBlock(Buffer& b, bool loop) {
    float x1 = 0, y1 = 0;
    if (loop)
        for (float s : b) {
            y1 = s - x1 + 0.995f * y1;
            x1 = s;
        }
    for (auto& s : b) {
        float y = s - x1 + 0.995f * y1;
        x1 = s;
        y1 = y;
        s = y;
    }
}

namespace {
struct Comb {
    std::vector<float> buf;
    size_t pos = 0;
    float store = 0, feedback = 0.8f, damp = 0.3f;
    float Process(float x) {
        float y = buf[pos];
        // Damps only what is fed back, so each repeat comes out duller than the one before.
        store = y * (1 - damp) + store * damp;
        buf[pos] = x + store * feedback;
        pos = (pos + 1) % buf.size();
        return y;
    }
};
struct Allpass {
    std::vector<float> buf;
    size_t pos = 0;
    float Process(float x) {
        float b = buf[pos];
        float y = -x + b;
        buf[pos] = x + b * 0.5f;
        pos = (pos + 1) % buf.size();
        return y;
    }
};
}  // namespace

void Reverb(Buffer& b, float mix, float room, bool loop) {
    const size_t combLengths[4] = {1116, 1188, 1277, 1356};
    const size_t allLengths[2] = {556, 441};
    Comb combs[4];
    Allpass alls[2];
    for (int i = 0; i < 4; ++i) {
        combs[i].buf.assign(combLengths[i] / 2, 0.0f);
        // Stays below 1 for a room up to 1 (0.98 at most), so the echoes die away.
        combs[i].feedback = 0.7f + 0.28f * room;
    }
    for (int i = 0; i < 2; ++i)
        alls[i].buf.assign(allLengths[i] / 2, 0.0f);
    auto wet = [&](float x) {
        float y = 0;
        for (auto& c : combs)
            y += c.Process(x * 0.25f);
        for (auto& a : alls)
            y = a.Process(y);
        return y;
    };
    if (loop) {
        for (float s : b)
            wet(s);  // the tail of the previous cycle
    }
    // The dry part drops by only half the mix: a mix of 0.5 gives 0.75 dry and 0.5 wet.
    for (auto& s : b)
        s = s * (1.0f - mix * 0.5f) + wet(s) * mix;
}

bool WriteWav(const std::string& path, const Buffer& b, std::string& error) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        error = path + ": " + sf_strerror(nullptr);
        return false;
    }
    std::vector<short> pcm(b.size());
    // Clamped before scaling, since a sample beyond full scale would not fit a short.
    for (size_t i = 0; i < b.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f));
    sf_count_t n = sf_writef_short(f, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(f);
    if (n != static_cast<sf_count_t>(pcm.size())) {
        error = path + ": short write";
        return false;
    }
    return true;
}

}  // namespace synth
