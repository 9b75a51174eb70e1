/*
 * Keeps the starting pose, the noise source and the timer from which each frame's wobble is
 * computed afresh. Setting the timer therefore moves the wobble to another point of the noise at
 * the next Update.
 */
#pragma once
// Noise wobble of an object's local position and rotation around the pose it started in.
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "common/utility/perlin.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace Orvak::Common::Utility {

class Wiggle : public engine::Behaviour {
    ENGINE_TYPE(Wiggle, engine::Behaviour)
  public:
    void Start() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

    float timer() const { return _timer; }
    void setTimer(float t) { _timer = t; }

  private:
    engine::Ref<engine::Transform> _wiggler;
    // Noise distance covered per second, for each axis.
    glm::vec3 _positionFrequency{0.0f};
    // Factor on the noise value; zero holds that axis still.
    glm::vec3 _positionAmplitude{0.0f};
    glm::vec3 _rotationFrequency{0.0f};
    glm::vec3 _rotationAmplitude{0.0f};

    glm::vec3 _startLocalPosition{0.0f};
    glm::quat _startLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _timer = 0.0f;
    glm::vec3 _positionChange{0.0f};
    glm::vec3 _rotationChange{0.0f};
    std::unique_ptr<Perlin> _perlin;
};

}  // namespace Orvak::Common::Utility
