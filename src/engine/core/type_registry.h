#pragma once
// One registry of the engine's and the game's object types: name, base and factory. Field
// descriptions live with each type's Serialize, so the same description reads data files and
// writes save records.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/result.h"

namespace engine {

struct TypeInfo {
    std::string name;
    std::string base;
    std::function<std::unique_ptr<Object>()> create;  // empty for abstract types
};

class TypeRegistry {
  public:
    static TypeRegistry& Get();

    // A name registered twice keeps its first type; the clash is an error of the registry, which
    // the engine's Init reports (registration runs before anything can log it).
    Status Register(TypeInfo info);
    const std::vector<std::string>& errors() const { return errors_; }
    const TypeInfo* Find(const std::string& name) const;
    // True when `name` is `baseName` or derives from it.
    bool IsA(const std::string& name, const std::string& baseName) const;
    std::unique_ptr<Object> Create(const std::string& name) const;
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, TypeInfo> types_;
    std::vector<std::string> errors_;
};

template <class T>
struct TypeRegistrar {
    TypeRegistrar() {
        TypeInfo info;
        info.name = T::StaticTypeName();
        info.base = T::Super::StaticTypeName();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Object>(new T()); };
        (void)TypeRegistry::Get().Register(std::move(info));
    }
};

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Registers a type declared with ENGINE_TYPE; place in the type's source file.
#define ENGINE_REGISTER_TYPE(T) \
    static const ::engine::TypeRegistrar<T> ENGINE_CONCAT(engine_type_registrar_, __COUNTER__)

}  // namespace engine
