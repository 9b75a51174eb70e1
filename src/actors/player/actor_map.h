#pragma once
// The floor map: one floor's plan at a time, the player's marker on it and a vague hint per room
// near furniture that still holds something. The game runs on underneath while it is open.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "actors/framework/actor_behaviour.h"
#include "engine/core/ref.h"

class ItemData;
namespace engine {
class GameObject;
class Template;
class Transform;
}  // namespace engine

class Actor_Map : public ActorBehaviour {
    ENGINE_TYPE(Actor_Map, ActorBehaviour)
  public:
    engine::Ref<ItemData> mapData;
    glm::vec2 positionOffset{0.0f};
    float positionScale = 1.0f;
    engine::Ref<engine::Template> poiPrefab;
    std::string openMenuSfx;

    bool mapOpen() const { return mapOpen_; }
    int currentFloorIndex() const { return currentFloorIndex_; }

    bool CanOpenMap() const;
    void OpenMap();
    // Also the caught-start listener: acts only while the map is open.
    void CloseMap();
    void Move(int direction);

    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    bool mapOpen_ = false;
    int currentFloorIndex_ = 0;
};
