#pragma once
// A component whose named float properties animation clips may drive ("material.<name>"
// curves), such as a renderer's material floats.
#include <string>

namespace engine {

class IAnimatedFloatTarget {
  public:
    virtual ~IAnimatedFloatTarget() = default;
    // False when the component has no such property.
    virtual bool SetAnimatedFloat(const std::string& property, float value) = 0;
    // The value before animation, used as the rest pose when blending; false when unknown.
    virtual bool GetAnimatedFloat(const std::string& /*property*/, float& /*value*/) const { return false; }
};

}  // namespace engine
