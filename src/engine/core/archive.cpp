/*
 * Holds the parts of field serialization that need no template: setting up an archive, reporting
 * errors and converting single values. A reading archive notes each field name it is asked for,
 * and ReportUnknownFields compares those names with the node's keys, so it must run after the
 * fields are read. The archive keeps pointers to the node, resolver and error list, which must
 * outlive it.
 */
#include "engine/core/archive.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

Archive::Archive(const Json& node, std::string origin, std::string path, ReferenceResolver* resolver,
                 std::vector<std::string>* errors)
    : mode_(Mode::Read),
      in_(&node),
      origin_(std::move(origin)),
      path_(std::move(path)),
      resolver_(resolver),
      errors_(errors) {}

Archive::Archive(Json& node) : mode_(Mode::Write), out_(&node) {}

void Archive::AddError(const std::string& fieldPath, const std::string& message) {
    // Without an error list, messages are dropped and hasErrors() stays false.
    if (!errors_) return;
    errors_->push_back(origin_ + ": " + (fieldPath.empty() ? "/" : fieldPath) + ": " + message);
}

void Archive::ReportUnknownFields(const std::set<std::string>& reserved) {
    if (mode_ != Mode::Read || !in_ || !in_->is_object()) return;
    for (auto it = in_->begin(); it != in_->end(); ++it) {
        if (visited_.count(it.key()) || reserved.count(it.key())) continue;
        AddError(path_ + "/" + it.key(), "unknown field");
    }
}

namespace detail {

double ShortestDouble(float v) {
    // Infinity and NaN have no decimal digits to shorten, so they are only widened.
    if (!std::isfinite(v)) return static_cast<double>(v);
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return static_cast<double>(v);
    // Widening 0.8f directly would give about 0.800000012; going through its shortest text gives
    // 0.8. The string is needed because to_chars writes no terminator.
    return std::strtod(std::string(buf, end).c_str(), nullptr);
}

const char* JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        default:
            return "a value";
    }
}

bool ParseColor(const Json& j, glm::vec4& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Starting from 1 makes a three-number colour opaque. The local copy leaves `out`
        // untouched if a later element is not a number.
        glm::vec4 c(1.0f);
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            c[static_cast<int>(i)] = j[i].get<float>();
        }
        out = c;
        return true;
    }
    if (j.is_string()) {
        auto s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        unsigned v[4] = {0, 0, 0, 255};
        // Each step reads two digits: "#ff8000" gives 255, 128 and 0, alpha stays 255, and the
        // result is about (1, 0.5, 0, 1).
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            unsigned byte = 0;
            if (std::sscanf(s.c_str() + 1 + i, "%2x", &byte) != 1) return false;
            v[i / 2] = byte;
        }
        out = glm::vec4(v[0], v[1], v[2], v[3]) / 255.0f;
        return true;
    }
    return false;
}

}  // namespace detail
}  // namespace engine
