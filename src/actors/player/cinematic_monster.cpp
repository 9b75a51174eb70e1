/*
 * Drives the monster's animator from the events of the player's cinematic. Init has to run before
 * the cinematic starts, since a start event raised earlier is not replayed to it.
 */
#include "actors/player/cinematic_monster.h"

#include "actors/player/actor_cinematic.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(CinematicMonster);

void CinematicMonster::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_anim", _anim);
}

void CinematicMonster::Init(Actor_Cinematic* cinematic) {
    if (!cinematic) return;
    cinematic->skipCinematicEvent.AddListener(this, &CinematicMonster::Cancel);
    cinematic->startCinematic3Event.AddListener(this, &CinematicMonster::StartCinematic);
    cinematic->endCinematic3Event.AddListener(this, &CinematicMonster::EndCinematic);
}

void CinematicMonster::StartCinematic() {
    engine::Log::Info("StartCinematic Monster");
    // Without an animator the start passes silently, and the puppet is still removed at the end.
    if (auto* a = anim()) a->SetTrigger("Cinematic_3_EnterHouse");
}

void CinematicMonster::EndCinematic() {
    // Destroys the whole game object, not just this component.
    engine::Object::Destroy(gameObject());
}

void CinematicMonster::Cancel() {
    if (auto* a = anim()) a->SetTrigger("CinematicCancel");
}
