/*
 * Compares the saved chapter's id with a list of chapters at Start and sets the target object's
 * active state from the result.
 */
#include "common/spine/game_mode_object.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "systems/profile/save_info.h"

ENGINE_REGISTER_TYPE(GameModeObject);

void GameModeObject::Start() {
    const auto& profile = SaveInfo::data();
    const std::string current = profile ? profile->currentChapter : std::string();
    bool inModes = false;
    for (auto& chapter : _modes)
        if (chapter && chapter->id == current) {
            inModes = true;
            break;
        }
    engine::GameObject* target = _object ? _object.get() : gameObject();
    // Active when membership and mode agree: a listed chapter with DisableInModes gives true ==
    // false, so the object goes off.
    target->SetActive(inModes == (_objectMode == ObjectMode::EnableInModes));
}

void GameModeObject::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_object", _object);
    a("_objectMode", _objectMode);
    a("_modes", _modes);
}
