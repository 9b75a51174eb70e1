#pragma once
// Numbers as the generated templates write them: millimetres, so the output is stable.
#include <cmath>

#include "plan.h"

namespace house {

inline double Round(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

inline Json Vec(double a, double b, double c) {
    return Json::array({Round(a), Round(b), Round(c)});
}

inline Json Vec(const Vec3& v) {
    return Vec(v[0], v[1], v[2]);
}

}  // namespace house
