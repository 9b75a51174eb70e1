#pragma once
// Numbers as the generated templates write them: millimetres, so the output is stable.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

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

// The components that draw a primitive mesh in a material.
inline Json Mesh(const std::string& mesh, const std::string& material) {
    return Json::array(
        {{{"type", "MeshFilter"}, {"mesh", mesh}}, {{"type", "MeshRenderer"}, {"material", material}}});
}

inline Json Cube(const std::string& material) {
    return Mesh("cube", material);
}

// The largest object or component id in a document, so that what is added after takes the next.
inline int64_t MaxId(const Json& j) {
    int64_t m = 0;
    if (j.is_object()) {
        if (j.contains("id") && j["id"].is_number_integer()) m = j["id"].get<int64_t>();
        for (auto& [k, v] : j.items())
            m = std::max(m, MaxId(v));
    } else if (j.is_array()) {
        for (auto& v : j)
            m = std::max(m, MaxId(v));
    }
    return m;
}

}  // namespace house
