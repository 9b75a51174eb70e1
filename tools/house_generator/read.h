/*
 * Field does the lookup for Number, Integer and String, which then test the type before
 * converting. These take the path of the enclosing object and append the key for the error, while
 * Point takes the value itself and its own path.
 */
#pragma once
// Checked reads of the descriptions beside the plan: a missing or mistyped field throws
// PlanError with its path inside the description.
#include <string>

#include "plan.h"

namespace house {

constexpr double kPi = 3.14159265358979323846;

// The key is tested first because operator[] on a const object must not be given an absent key.
// The result refers into j and lives no longer than j.
inline const Json& Field(const Json& j, const char* key, const std::string& path) {
    if (!j.is_object() || !j.contains(key)) throw PlanError(path + "/" + key, "missing");
    return j[key];
}

inline double Number(const Json& j, const char* key, const std::string& path) {
    const Json& v = Field(j, key, path);
    if (!v.is_number()) throw PlanError(path + "/" + key, "expected a number");
    return v.get<double>();
}

// A value written as 2.0 is a floating-point number in JSON and is refused, not rounded.
inline int Integer(const Json& j, const char* key, const std::string& path) {
    const Json& v = Field(j, key, path);
    if (!v.is_number_integer()) throw PlanError(path + "/" + key, "expected an integer");
    return v.get<int>();
}

inline std::string String(const Json& j, const char* key, const std::string& path) {
    const Json& v = Field(j, key, path);
    if (!v.is_string()) throw PlanError(path + "/" + key, "expected a string");
    return v.get<std::string>();
}

inline Vec3 Point(const Json& j, const std::string& path) {
    if (!j.is_array() || j.size() != 3) throw PlanError(path, "expected [x, y, z]");
    Vec3 v{};
    for (size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number()) throw PlanError(path + "/" + std::to_string(i), "expected a number");
        v[i] = j[i].get<double>();
    }
    return v;
}

}  // namespace house
