/*
 * Hands the configured device and player index to the character input system, and mutes that
 * system through a frame counter that LateUpdate runs down.
 */
#include "actors/player/actor_input.h"

#include "common/spine/application_config_data.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Input);

void Actor_Input::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_inputSystem_Character", _inputSystem_Character);
}

void Actor_Input::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    auto* system = _inputSystem_Character.get();
    auto* config = ApplicationConfigData::instance();
    if (system && config) system->deviceIndexPair.inputDeviceData = config->currentInputDevice();
}

// Takes effect at once. With 2, the first LateUpdate leaves 1 and stays muted, the second reaches
// 0 and unmutes. A new call replaces the count; 0 or less unmutes.
void Actor_Input::DisableCharacterInputForFrames(int frames) {
    characterInputDisabledFrames = frames;
    if (auto* system = _inputSystem_Character.get()) system->disabled = frames > 0;
}

void Actor_Input::SetPlayerIndex(int playerIndex) {
    if (auto* system = _inputSystem_Character.get()) system->deviceIndexPair.index = playerIndex;
}

void Actor_Input::LateUpdate() {
    if (characterInputDisabledFrames > 0) --characterInputDisabledFrames;
    if (auto* system = _inputSystem_Character.get()) system->disabled = characterInputDisabledFrames > 0;
}
