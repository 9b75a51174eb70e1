/*
 * Holds no logic beyond passing the floor's fields to the archive under fixed key names.
 */
#include "ai/house/floor.h"

#include "ai/house/room.h"
#include "ai/house/room_connection.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Floor);

void Floor::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("height", height);
    a("rooms", rooms);
    a("connections", connections);
    a("mapSprite", mapSprite);
}
