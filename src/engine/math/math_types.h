#pragma once
// The engine's value types are glm's. Conventions: left-handed, +Y up, +Z forward, +X right,
// metres, degrees at every API boundary (radians only inside the math code).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Color = glm::vec4;  // r, g, b, a in [0, 1]
using Matrix4 = glm::mat4;

}  // namespace engine
