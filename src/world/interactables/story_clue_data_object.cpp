/*
 * Registers the clue asset type and passes its pictures, texts, id and sound settings through the
 * archive after the base's own data.
 */
#include "world/interactables/story_clue_data_object.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(StoryClueDataObject);

void StoryClueDataObject::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("sprite", sprite);
    a("offSprite", offSprite);
    a("title", title);
    a("description", description);
    a("id", id);
    a("hasSound", hasSound);
    a("sound", sound);
}
