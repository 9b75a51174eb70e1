/*
 * Registers the clue database type and passes the cancel sound and the clue list through the
 * archive.
 */
#include "world/interactables/story_clue_database.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(StoryClueDatabase);

void StoryClueDatabase::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("cancelTapeSFXString", cancelTapeSFXString);
    a("clues", clues);
}
