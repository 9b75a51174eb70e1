#pragma once
// A component drawn through a list of world points (a line renderer), fed by components that
// compute curves at run time.
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class ILinePointsTarget {
  public:
    virtual ~ILinePointsTarget() = default;
    virtual void SetLinePoints(const std::vector<glm::vec3>& points) = 0;
};

}  // namespace engine
