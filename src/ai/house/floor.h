#pragma once
// One storey of the house: its base height and the rooms and connections on it. The floor's
// caption in the floor map is its scene object's name.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/sprite.h"

class Room;
class RoomConnection;

class Floor : public engine::Behaviour {
    ENGINE_TYPE(Floor, engine::Behaviour)
  public:
    // World y: a position counts on this floor when strictly above it (and not above the next).
    float height = 0.0f;
    std::vector<engine::Ref<Room>> rooms;
    std::vector<engine::Ref<RoomConnection>> connections;
    // The floor's plan in the floor map; none shows the name over an empty plan.
    engine::ui::SpriteRef mapSprite;

    void Serialize(engine::Archive& a) override;
};
