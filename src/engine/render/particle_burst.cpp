/*
 * Simulates short-lived points on the CPU and turns them into camera-facing quads. Emit appends
 * particles at the object's position, whether called by Play, by OnEnable through Play, or by the
 * steady rate in Update. Update moves and ages them in world space, so they do not follow the
 * object afterwards. GetBounds and BuildGeometry just read the resulting list.
 */
#include "engine/render/particle_burst.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(ParticleBurst);

float ParticleBurst::NextRandom() {
    // A private xorshift keeps effects from consuming the game's seeded random numbers.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // Uses the low 24 bits, which a float holds exactly, so the result is at least 0 and stays
    // below 1.
    return static_cast<float>(seed_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleBurst::Emit(int n) {
    glm::vec3 origin = transform()->position();
    glm::vec3 fwd = transform()->forward();
    for (int i = 0; i < n; ++i) {
        // An even z in -1..1 with an even angle spreads directions evenly over the sphere, without
        // crowding at the poles.
        float z = 1.0f - 2.0f * NextRandom();
        float a = glm::two_pi<float>() * NextRandom();
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        glm::vec3 dir(r * std::cos(a), r * std::sin(a), z);
        // The tiny offset avoids normalising a zero vector, as when spread is 0.5 and dir points
        // exactly against fwd.
        glm::vec3 d = glm::normalize(glm::mix(fwd, dir, std::clamp(spread, 0.0f, 1.0f)) + glm::vec3(1e-5f));
        // The random factor runs from 0.5 up to 1, so a speed of 2 gives particles between 1 and
        // 2.
        particles_.push_back({origin, d * speed * (0.5f + 0.5f * NextRandom()), 0.0f});
    }
}

void ParticleBurst::OnEnable() {
    Renderer::OnEnable();
    if (playOnEnable) Play();
}

void ParticleBurst::Update() {
    float dt = Time::deltaTime();
    for (auto& p : particles_) {
        // Velocity changes before position, so this frame's gravity already affects the move.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    // Expired particles go before new ones are emitted, so fresh ones start at age 0 and are first
    // moved in the next Update.
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
    if (rateOverTime > 0.0f && std::isfinite(rateOverTime)) {
        // Carries the fraction between frames. At 30 per second and a dt of 0.02, the first frame
        // collects 0.6 and emits none; the second reaches 1.2, emits one and keeps 0.2.
        emitCarry_ += rateOverTime * dt;
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    }
}

void ParticleBurst::GetBounds(glm::vec3& min, glm::vec3& max) const {
    if (particles_.empty()) return Renderer::GetBounds(min, max);
    min = max = particles_.front().position;
    for (auto& p : particles_) {
        min = glm::min(min, p.position);
        max = glm::max(max, p.position);
    }
    // A quad's corner lies about 0.71 of size from its centre, so padding by size covers it at any
    // facing.
    min -= glm::vec3(size);
    max += glm::vec3(size);
}

void ParticleBurst::BuildGeometry(const glm::vec3& cam, std::vector<ColoredVertex>& out) const {
    for (auto& p : particles_) {
        glm::vec3 toCam = cam - p.position;
        float len = glm::length(toCam);
        // With the camera on the particle there is no direction to face, and dividing by len would
        // fail.
        if (len < 1e-5f) continue;
        glm::vec3 f = toCam / len;
        // Close to vertical, the cross product with the y axis would shrink towards zero, so the x
        // axis stands in.
        glm::vec3 up = std::abs(f.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 right = glm::normalize(glm::cross(up, f)) * (size * 0.5f);
        glm::vec3 u = glm::normalize(glm::cross(f, right)) * (size * 0.5f);
        // The floor on lifetime prevents a division by zero. Halfway through its life a particle
        // has the even mix of both colours.
        glm::vec4 c =
            glm::mix(startColor, endColor, std::clamp(p.age / std::max(lifetime, 1e-4f), 0.0f, 1.0f));
        ColoredVertex v0{p.position - right - u, {0, 0}, c}, v1{p.position + right - u, {1, 0}, c};
        ColoredVertex v2{p.position + right + u, {1, 1}, c}, v3{p.position - right + u, {0, 1}, c};
        out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
    }
}

void ParticleBurst::Serialize(Archive& a) {
    Super::Serialize(a);
    a("count", count);
    a("lifetime", lifetime);
    a("speed", speed);
    a("size", size);
    a("gravity", gravity);
    a("spread", spread);
    a("startColor", startColor);
    a("endColor", endColor);
    a("playOnEnable", playOnEnable);
    a("rateOverTime", rateOverTime);
}

}  // namespace engine
