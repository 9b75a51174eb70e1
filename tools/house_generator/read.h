#pragma once
// Checked reads of the descriptions beside the plan: a missing or mistyped field throws
// PlanError with its path inside the description.
#include <string>

#include "plan.h"

namespace house {

inline const Json& Field(const Json& j, const char* key, const std::string& path) {
    if (!j.is_object() || !j.contains(key)) throw PlanError(path + "/" + key, "missing");
    return j[key];
}

inline double Number(const Json& j, const char* key, const std::string& path) {
    const Json& v = Field(j, key, path);
    if (!v.is_number()) throw PlanError(path + "/" + key, "expected a number");
    return v.get<double>();
}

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

}  // namespace house
