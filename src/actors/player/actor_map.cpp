#include "actors/player/actor_map.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "systems/inventory/item_data.h"

ENGINE_REGISTER_TYPE(Actor_Map);

void Actor_Map::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("mapData", mapData);
    a("positionOffset", positionOffset);
    a("positionScale", positionScale);
    a("poiPrefab", poiPrefab);
    a("openMenuSfx", openMenuSfx);
}

bool Actor_Map::CanOpenMap() const {
    return false;
}

void Actor_Map::OpenMap() {}

void Actor_Map::CloseMap() {
    mapOpen_ = false;
}

void Actor_Map::Move(int) {}

void Actor_Map::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
}

void Actor_Map::UpdateBehaviour() {}

void Actor_Map::TerminateBehaviour() {}
