/*
 * Looks chapters up by item id in the database instance and serializes their list.
 */
#include "systems/difficulty/chapter_database.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(ChapterDatabase);

ChapterData* ChapterDatabase::GetChapterByID(const std::string& id) {
    auto* db = instance();
    if (!db) return nullptr;
    // Empty references are skipped; with duplicate ids the earlier chapter in display order wins.
    for (auto& chapter : db->chapters)
        if (chapter && chapter->id == id) return chapter.get();
    return nullptr;
}

void ChapterDatabase::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("chapters", chapters);
}
