/*
 * Answers whether a chapter lists a difficulty mode, by comparing mode ids, and serializes the
 * chapter's fields after those of its item base.
 */
#include "systems/difficulty/chapter_data.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(ChapterData);

bool ChapterData::IsDifficultySupported(const std::string& id) const {
    // Empty references are skipped, and a chapter with no modes listed supports none.
    for (auto& mode : difficulties)
        if (mode && mode->id == id) return true;
    return false;
}

void ChapterData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("title", title);
    a("levelThumb", levelThumb);
    a("storeItem", storeItem);
    a("lightingData", lightingData);
    a("difficulties", difficulties);
    a("loadingScreen", loadingScreen);
    a("playText", playText);
}
