/*
 * Compares LightingLoader's current choice with the valid set-ups in each Update and switches the
 * target to match, so a choice made late is still noticed while this component runs. Set-ups match
 * by identity, not by name.
 */
#include "world/lighting/lighting_setup_object.h"

#include <algorithm>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "world/lighting/lighting_loader.h"

ENGINE_REGISTER_TYPE(LightingSetupObject);

bool LightingSetupObject::IsValid(const LightingSetupData* setup) const {
    // Null is refused first, since an empty reference in the list would otherwise match it.
    return setup && std::any_of(_validSetups.begin(), _validSetups.end(),
                                [&](const engine::Ref<LightingSetupData>& s) { return s.get() == setup; });
}

void LightingSetupObject::Awake() {
    if (!_object.assigned()) _object = gameObject();
}

void LightingSetupObject::Update() {
    engine::GameObject* target = _object.get();
    if (!target) return;
    bool show = IsValid(LightingLoader::lightingSetup());
    if (target->activeSelf() != show) target->SetActive(show);
}

void LightingSetupObject::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_validSetups", _validSetups);
    a("_object", _object);
}
