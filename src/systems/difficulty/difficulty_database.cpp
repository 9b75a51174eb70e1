/*
 * Answers difficulty lookups from the one database instance, giving null when there is no instance
 * or no matching mode, so callers must test the result.
 */
#include "systems/difficulty/difficulty_database.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(DifficultyDatabase);

DifficultyModeData* DifficultyDatabase::defaultMode() {
    auto* db = instance();
    if (!db) return nullptr;
    return db->debug ? db->_testMode.get() : db->_defaultMode.get();
}

DifficultyModeData* DifficultyDatabase::GetDifficulty(const std::string& id) {
    auto* db = instance();
    if (!db) return nullptr;
    // Empty slots are skipped; if two modes carried the same id, the earlier one in the list would
    // be returned.
    for (auto& mode : db->difficulties)
        if (mode && mode->id == id) return mode.get();
    return nullptr;
}

void DifficultyDatabase::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("difficulties", difficulties);
    a("debug", debug);
    a("_testMode", _testMode);
    a("_defaultMode", _defaultMode);
}
