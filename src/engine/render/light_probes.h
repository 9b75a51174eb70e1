#pragma once
// The scene's light probes: positions gathered from its probe groups (in enable order) and the
// baked values. Moving objects sample them: a blend of the nearest four, weighted by inverse
// distance, which is enough for soft ambient light.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/result.h"
#include "engine/render/spherical_harmonics_l2.h"

namespace engine {

class LightProbes {
  public:
    static LightProbes& Get();

    // Re-reads the probe positions from the live probe groups.
    void Tetrahedralize();
    const std::vector<glm::vec3>& positions() const { return positions_; }
    int count() const { return static_cast<int>(positions_.size()); }
    const std::vector<SphericalHarmonicsL2>& bakedProbes() const { return baked_; }
    // Fails when the scene has no probes or the count does not match; nothing changes then.
    Status SetBakedProbes(std::vector<SphericalHarmonicsL2> probes);
    // False when there is nothing to sample.
    bool GetInterpolatedProbe(const glm::vec3& position, SphericalHarmonicsL2& out) const;
    void Clear();

  private:
    std::vector<glm::vec3> positions_;
    std::vector<SphericalHarmonicsL2> baked_;
};

}  // namespace engine
