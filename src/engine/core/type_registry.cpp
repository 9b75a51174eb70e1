/*
 * Keeps the object types in one table by name and answers lookup, ancestry and creation from it.
 * Registrars fill the table during static initialisation. Bases are stored as names and followed
 * only in IsA, so a derived type may register before its base.
 */
#include "engine/core/type_registry.h"

namespace engine {

TypeRegistry& TypeRegistry::Get() {
    // Built on first use, so it exists for registrars whatever order the source files initialise
    // in.
    static TypeRegistry registry;
    return registry;
}

Status TypeRegistry::Register(TypeInfo info) {
    auto [it, added] = types_.try_emplace(info.name, info);
    if (added) return {};
    std::string error = "type \"" + info.name + "\" is registered twice (based on \"" + it->second.base +
                        "\" and on \"" + info.base + "\"); the first one is kept";
    errors_.push_back(error);
    return Error{error};
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

bool TypeRegistry::IsA(const std::string& name, const std::string& baseName) const {
    std::string current = name;
    // The limit of 64 steps ends the walk if base names form a loop.
    for (int guard = 0; guard < 64 && !current.empty(); ++guard) {
        if (current == baseName) return true;
        auto* info = Find(current);
        if (!info || info->base == current) return false;
        current = info->base;
    }
    return false;
}

std::unique_ptr<Object> TypeRegistry::Create(const std::string& name) const {
    auto* info = Find(name);
    if (!info || !info->create) return nullptr;
    return info->create();
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : types_)
        out.push_back(k);
    return out;
}

}  // namespace engine
