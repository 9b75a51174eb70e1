/*
 * Looks up module kinds by id with a linear scan and supplies a fallback for the empty slot.
 * `UniqueModuleCount` skips null and empty entries.
 */
#include "actors/multitool/multi_tool_database.h"

#include <set>

#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(MultiToolDatabase);

void MultiToolDatabase::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("entries", entries);
}

MultiToolModuleData* MultiToolDatabase::GetEntry(const std::string& id) const {
    // Null entries are skipped, and with duplicate ids the first in list order wins.
    for (auto& e : entries)
        if (e && e->id == id) return e.get();
    return nullptr;
}

MultiToolModuleData* MultiToolDatabase::Empty() {
    if (auto* e = GetEntry(MultiToolModuleData::kEmptyId)) return e;
    // The fallback is kept after the first miss, so later calls return the same object and log
    // nothing more.
    if (!builtInEmpty_) {
        engine::Log::Error("{}: entries: no \"{}\" entry; a built-in empty module stands in", path(),
                           MultiToolModuleData::kEmptyId);
        builtInEmpty_ = MakeBuiltInEmpty();
    }
    return builtInEmpty_.get();
}

std::unique_ptr<MultiToolModuleData> MultiToolDatabase::MakeBuiltInEmpty() {
    auto empty = std::make_unique<MultiToolModuleData>();
    empty->setName("Built-in Empty");
    empty->id = MultiToolModuleData::kEmptyId;
    empty->color = {0.05f, 0.05f, 0.05f, 1.0f};
    return empty;
}

int MultiToolDatabase::UniqueModuleCount() const {
    // The set merges duplicates: ids A, A, B and "Empty" count as 2.
    std::set<std::string> ids;
    for (auto& e : entries)
        if (e && !e->isEmpty()) ids.insert(e->id);
    return static_cast<int>(ids.size());
}
