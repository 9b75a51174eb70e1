/*
 * Turns the raw 32-bit output of one shared Mersenne Twister into integers, floats, points and
 * rotations. Everything draws from that single generator, so each call shifts the values later
 * callers get, and InitState restarts the sequence for all of them. The point samplers redraw
 * until a point fits, so the number of draws they use varies.
 */
#include "engine/math/random.h"

#include <cmath>
#include <random>

#include "engine/math/mathf.h"

namespace engine {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator(5489u);
    return generator;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The difference is taken in 64 bits because max - min can overflow an int. With a span of 10,
    // limit is 4294967290, so the 6 highest draws are repeated rather than favouring low results.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw = 0;
    do {
        draw = Generator()();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(Generator()() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    // Rounding could land just past an end; fmin and fmax keep the clamp bounds ordered when min >
    // max.
    return Mathf::Clamp(min + (max - min) * value(), std::fmin(min, max), std::fmax(min, max));
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float sqr = glm::dot(p, p);
        // Points almost at the centre are redrawn, since their length is too small to divide by.
        if (sqr > 1e-6f) return p / std::sqrt(sqr);
    }
}

Quaternion Random::rotation() {
    // Shoemake's method: uniform over the unit 3-sphere.
    const float u1 = value();
    const float u2 = value() * 2.0f * Mathf::PI;
    const float u3 = value() * 2.0f * Mathf::PI;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return glm::normalize(Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace engine
