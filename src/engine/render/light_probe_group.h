#pragma once
// Where a scene has light probes: positions local to the object. The baked values come from a
// lighting scenario (LightProbes::SetBakedProbes).
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"

namespace engine {

class LightProbeGroup : public Behaviour {
    ENGINE_TYPE(LightProbeGroup, Behaviour)
  public:
    std::vector<glm::vec3> probePositions;

    ~LightProbeGroup() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Archive& a) override;
};

}  // namespace engine
