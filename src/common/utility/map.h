#pragma once
// The unclamped range mapping of ExtraMath under its own name.
namespace Orvak::Common::Utility {

class Map {
  public:
    static float map(float x, float inMin, float inMax, float outMin, float outMax);
};

}  // namespace Orvak::Common::Utility
