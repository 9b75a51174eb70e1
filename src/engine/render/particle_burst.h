#pragma once
// Simple particle bursts for effects: Emit(n) throws n camera-facing quads out from the object
// in random directions; they fall with gravity, fade from the start to the end colour and die
// after their lifetime. Simulated in every run, drawn only by the real renderer.
#include <cstdint>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class ParticleBurst : public Renderer {
    ENGINE_TYPE(ParticleBurst, Renderer)
  public:
    int count = 20;         // particles of one Play()
    float lifetime = 1.0f;  // seconds
    float speed = 2.0f;     // metres per second
    float size = 0.1f;      // metres
    float gravity = 2.0f;   // metres per second squared, downwards
    float spread = 1.0f;    // 0: straight along forward, 1: every direction
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool playOnEnable = false;
    float rateOverTime = 0.0f;  // particles per second emitted while enabled, besides Play()

    void Play() { Emit(count); }
    void Emit(int n);
    void Clear() { particles_.clear(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    bool isAlive() const { return !particles_.empty(); }

    void OnEnable() override;
    void Update() override;
    void GetBounds(glm::vec3& min, glm::vec3& max) const override;
    bool buildsGeometry() const override { return true; }
    void BuildGeometry(const glm::vec3& cameraPosition, std::vector<ColoredVertex>& out) const override;
    void Serialize(Archive& a) override;

  private:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
    };
    std::vector<Particle> particles_;
    uint32_t seed_ = 0x9E3779B9u;
    float emitCarry_ = 0.0f;
    float NextRandom();
};

}  // namespace engine
