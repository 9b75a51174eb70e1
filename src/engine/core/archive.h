#pragma once
// Field serialization: a type's Serialize(Archive&) lists its fields once, and the archive reads
// them from a data file or writes them into a record. Reading checks types, reports unknown
// fields with the file and the path inside it, and leaves missing fields at their defaults.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/json.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class Asset;
// Defined with Asset; declared here so records can write asset references as their paths.
std::string AssetPathOf(const Asset* asset);

// Turns the reference values of a file into objects: local ids of the same file, asset and
// template paths, and assets written inline.
class ReferenceResolver {
  public:
    virtual ~ReferenceResolver() = default;
    // `value` is the JSON of the field; `wantedType` the registered name of the field's type.
    virtual Object* ResolveObject(const Json& value, const std::string& wantedType, std::string& error) = 0;
    virtual Object* ResolveAsset(const Json& value, const std::string& wantedType, const std::string& path,
                                 std::string& error) = 0;
};

class Archive {
  public:
    enum class Mode { Read, Write };

    // Reading from `node`.
    Archive(const Json& node, std::string origin, std::string path, ReferenceResolver* resolver,
            std::vector<std::string>* errors);
    // Writing into `node`.
    explicit Archive(Json& node);

    bool reading() const { return mode_ == Mode::Read; }
    bool writing() const { return mode_ == Mode::Write; }

    template <class T>
    void operator()(const char* name, T& value);

    // Reports every key of the node that no field read, except the reserved ones.
    void ReportUnknownFields(const std::set<std::string>& reserved = {});
    void AddError(const std::string& fieldPath, const std::string& message);
    bool hasErrors() const { return errors_ && !errors_->empty(); }

    const Json* readNode() const { return in_; }
    ReferenceResolver* resolver() const { return resolver_; }
    const std::string& origin() const { return origin_; }
    const std::string& path() const { return path_; }
    std::vector<std::string>* errors() const { return errors_; }

    // Type-directed conversion of one value; used by operator() and by containers.
    template <class T>
    void ReadValue(const Json& j, T& value, const std::string& path);
    template <class T>
    Json WriteValue(const T& value);

  private:
    Mode mode_;
    const Json* in_ = nullptr;
    Json* out_ = nullptr;
    std::string origin_;
    std::string path_;
    ReferenceResolver* resolver_ = nullptr;
    std::vector<std::string>* errors_ = nullptr;
    std::set<std::string> visited_;
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {};

template <class T>
concept SerializableStruct = requires(T& t, Archive& a) {
    t.Serialize(a);
}
&&!std::is_base_of_v<Object, T>;
template <class T>
concept JsonConvertible = requires(const T& t, const Json& j) {
    {T::FromJson(j)};
    { t.ToJson() } -> std::convertible_to<Json>;
};
bool ParseColor(const Json& j, glm::vec4& out);

// True for a finite number without a fraction that a 64-bit integer holds.
inline bool IsWholeNumber(double d) {
    return std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0;
}

// The JSON integer (or whole float) as T; false, leaving `out` as it is, when T cannot hold it.
template <class T>
bool ReadInteger(const Json& j, T& out) {
    bool fits = false;
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if ((fits = std::in_range<T>(v))) out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if ((fits = std::in_range<T>(v))) out = static_cast<T>(v);
    } else if (j.is_number_float() && IsWholeNumber(j.get<double>())) {
        const auto v = static_cast<std::int64_t>(j.get<double>());
        if ((fits = std::in_range<T>(v))) out = static_cast<T>(v);
    }
    return fits;
}

template <class T>
std::string IntegerRangeError(const Json& j) {
    return "out of range: expected an integer from " + std::to_string(std::numeric_limits<T>::min()) +
           " to " + std::to_string(std::numeric_limits<T>::max()) + ", found " + j.dump();
}
double ShortestDouble(float v);
const char* JsonTypeName(const Json& j);
}  // namespace detail

template <class T>
void Archive::operator()(const char* name, T& value) {
    if (mode_ == Mode::Write) {
        (*out_)[name] = WriteValue(value);
        return;
    }
    visited_.insert(name);
    if (!in_ || !in_->is_object()) return;
    auto it = in_->find(name);
    if (it == in_->end()) return;
    ReadValue(*it, value, path_ + "/" + name);
}

template <class T>
void Archive::ReadValue(const Json& j, T& value, const std::string& p) {
    auto fail = [&](const char* expected) {
        std::string m = "expected ";
        m += expected;
        m += ", found ";
        m += detail::JsonTypeName(j);
        AddError(p, m);
    };
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean())
            value = j.get<bool>();
        else if (j.is_number_integer())
            value = j.get<int64_t>() != 0;
        else
            fail("a boolean");
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!j.is_number_integer())
            fail("an integer (enumeration)");
        else if (detail::ReadInteger(j, raw))
            value = static_cast<T>(raw);
        else
            AddError(p, detail::IntegerRangeError<std::underlying_type_t<T>>(j));
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer() && !(j.is_number_float() && detail::IsWholeNumber(j.get<double>())))
            fail("an integer");
        else if (!detail::ReadInteger(j, value))
            AddError(p, detail::IntegerRangeError<T>(j));
    } else if constexpr (std::is_floating_point_v<T>) {
        // A float field never takes a value it cannot hold: 1e39 would become infinity.
        if (!j.is_number())
            fail("a number");
        else if (std::fabs(j.get<double>()) > static_cast<double>(std::numeric_limits<T>::max()))
            AddError(p, "out of range: found " + j.dump() + ", more than a " +
                            (sizeof(T) == 4 ? "32" : "64") + "-bit float holds");
        else
            value = static_cast<T>(j.get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string())
            value = j.get<std::string>();
        else if (j.is_null())
            value.clear();
        else
            fail("a string");
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3>) {
        constexpr int n = T::length();
        if (!j.is_array() || j.size() != n)
            return fail(n == 2 ? "an array of 2 numbers" : "an array of 3 numbers");
        for (int i = 0; i < n; ++i) {
            if (!j[i].is_number()) return fail("numbers");
            value[i] = j[i].get<float>();
        }
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        if (!detail::ParseColor(j, value)) fail("an array of 3 or 4 numbers or a \"#rrggbb\" colour");
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4))
            return fail("Euler angles [x,y,z] or [x,y,z,w]");
        for (auto& e : j)
            if (!e.is_number()) return fail("numbers");
        if (j.size() == 4) {
            value = glm::quat(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
        } else {
            // Z, then X, then Y.
            glm::vec3 e(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
            e = glm::radians(e);
            value = glm::angleAxis(e.y, glm::vec3(0, 1, 0)) * glm::angleAxis(e.x, glm::vec3(1, 0, 0)) *
                    glm::angleAxis(e.z, glm::vec3(0, 0, 1));
        }
    } else if constexpr (detail::IsVector<T>::value) {
        if (!j.is_array()) return fail("an array");
        value.clear();
        value.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            ReadValue(j[i], value[i], p + "/" + std::to_string(i));
    } else if constexpr (detail::IsStringMap<T>::value) {
        if (!j.is_object()) return fail("an object");
        value.clear();
        for (auto it = j.begin(); it != j.end(); ++it)
            ReadValue(it.value(), value[it.key()], p + "/" + it.key());
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = std::remove_pointer_t<decltype(value.get())>;
        if (j.is_null()) {
            value = nullptr;
            return;
        }
        if (!resolver_) return AddError(p, "references cannot be resolved here");
        std::string error;
        Object* o = nullptr;
        if constexpr (std::is_base_of_v<Asset, Target>)
            o = resolver_->ResolveAsset(j, Target::StaticTypeName(), p, error);
        else
            o = resolver_->ResolveObject(j, Target::StaticTypeName(), error);
        if (!error.empty()) return AddError(p, error);
        auto* typed = dynamic_cast<Target*>(o);
        if (o && !typed) return AddError(p, std::string("reference is not a ") + Target::StaticTypeName());
        value = typed;
    } else if constexpr (detail::JsonConvertible<T>) {
        auto r = T::FromJson(j);
        if (r)
            value = std::move(r.value());
        else
            AddError(p, r.error());
    } else if constexpr (detail::SerializableStruct<T>) {
        if (!j.is_object()) return fail("an object");
        Archive sub(j, origin_, p, resolver_, errors_);
        value.Serialize(sub);
        sub.ReportUnknownFields();
    } else {
        static_assert(sizeof(T) == 0, "type cannot be serialized");
    }
}

template <class T>
Json Archive::WriteValue(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        // The shortest text that reads back as the same float: 0.8f is stored as 0.8.
        return detail::ShortestDouble(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int64_t>(value);
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                         std::is_same_v<T, glm::vec4>) {
        Json a = Json::array();
        for (int i = 0; i < T::length(); ++i)
            a.push_back(value[i]);
        return a;
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        return Json::array({detail::ShortestDouble(value.x), detail::ShortestDouble(value.y),
                            detail::ShortestDouble(value.z), detail::ShortestDouble(value.w)});
    } else if constexpr (detail::IsVector<T>::value) {
        Json a = Json::array();
        for (auto& e : value)
            a.push_back(WriteValue(e));
        return a;
    } else if constexpr (detail::IsStringMap<T>::value) {
        Json o = Json::object();
        for (auto& [k, v] : value)
            o[k] = WriteValue(v);
        return o;
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = std::remove_pointer_t<decltype(value.get())>;
        if constexpr (std::is_base_of_v<Asset, Target>) {
            if (auto* a = value.get()) return AssetPathOf(a);
        }
        return nullptr;
    } else if constexpr (detail::JsonConvertible<T>) {
        return value.ToJson();
    } else if constexpr (detail::SerializableStruct<T>) {
        Json o = Json::object();
        Archive sub(o);
        const_cast<T&>(value).Serialize(sub);
        return o;
    } else {
        static_assert(sizeof(T) == 0, "type cannot be serialized");
    }
}

// Writes an object's or a struct's fields as a JSON object, in declaration order.
template <class T>
Json ToJsonRecord(T& value) {
    Json o = Json::object();
    Archive a(o);
    value.Serialize(a);
    return o;
}

// The compact text of a record.
template <class T>
std::string ToJsonText(T& value) {
    return ToJsonRecord(value).dump();
}

// Reads a record's text into `value`. An empty text leaves it as it is; malformed text or fields
// of the wrong type are an error naming `origin` (fields read before the error keep their values).
template <class T>
Status FromJsonText(const std::string& text, T& value, const std::string& origin) {
    if (text.empty()) return {};
    auto j = ParseJson(text, origin);
    if (!j) return Error{j.error()};
    if (!j->is_object()) return Error{origin + ": expected a JSON object"};
    std::vector<std::string> errors;
    Archive a(*j, origin, "", nullptr, &errors);
    value.Serialize(a);
    if (!errors.empty()) return Error{errors.front()};
    return {};
}

}  // namespace engine
