/*
 * Keeps the operations in one map keyed by "Type.name" and resolves a name by climbing from a type
 * through its registered bases. The nearest type that has the operation wins, so a derived type
 * can replace one of its base.
 */
#include "engine/ui/ui_operations.h"

#include "engine/core/behaviour.h"
#include "engine/core/type_registry.h"

namespace engine::ui {

std::map<std::string, UiOperations::Operation>& UiOperations::Table() {
    // A function-local static is built on first use, so registrars running during static
    // initialization in other source files find it ready.
    static std::map<std::string, Operation> table;
    return table;
}

void UiOperations::Add(const std::string& type, const std::string& name, Operation op) {
    // Registering the same type and name again replaces the earlier operation.
    Table()[type + "." + name] = std::move(op);
}

const UiOperations::Operation* UiOperations::Find(const Object* target, const std::string& name) {
    if (!target) return nullptr;
    auto& table = Table();
    std::string type = target->typeName();
    auto& reg = TypeRegistry::Get();
    // The climb ends at an empty, unregistered or self-based type, and the depth limit stops a
    // cycle of bases.
    for (int depth = 0; depth < 64 && !type.empty(); ++depth) {
        if (auto it = table.find(type + "." + name); it != table.end()) return &it->second;
        auto* info = reg.Find(type);
        if (!info || info->base == type) break;
        type = info->base;
    }
    return nullptr;
}

bool UiOperations::Exists(const std::string& typeName, const std::string& name) {
    auto& table = Table();
    std::string type = typeName;
    auto& reg = TypeRegistry::Get();
    for (int depth = 0; depth < 64 && !type.empty(); ++depth) {
        if (table.count(type + "." + name)) return true;
        auto* info = reg.Find(type);
        if (!info || info->base == type) break;
        type = info->base;
    }
    return false;
}

namespace {
// Engine operations every data file may use.
const UiOperationRegistrar g_engineOps{[] {
    UiOperations::Register<GameObject>("SetActive", &GameObject::SetActive);
    // Registered once on the base; derived behaviours reach it through the climb in Find.
    UiOperations::Register<Behaviour>("setEnabled", &Behaviour::setEnabled);
}};
}  // namespace

}  // namespace engine::ui
