#pragma once
// The floor map: one floor's plan at a time, the player's marker on it and a vague hint per room
// near furniture that still holds something. The game runs on underneath while it is open.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "actors/framework/actor_behaviour.h"
#include "engine/core/ref.h"

class Actor_Caught;
class ItemData;
class Mobile_Button;
namespace engine {
class GameObject;
class Template;
class Transform;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

class Actor_Map : public ActorBehaviour {
    ENGINE_TYPE(Actor_Map, ActorBehaviour)
  public:
    // Hints lie within this many metres of the true spot.
    static constexpr float kHintSpread = 2.0f;
    // The panel lives in the in-game canvas and the map button in the HUD, outside the player's
    // template: fields left empty are looked up there by name.
    static constexpr const char* kCanvasName = "MapCanvas";

    engine::Ref<ItemData> mapData;
    engine::Ref<Mobile_Button> mapButton, closeButton, upButton, downButton;
    engine::Ref<engine::GameObject> map;
    engine::Ref<engine::ui::RectTransform> playerImage;
    engine::Ref<engine::ui::Image> mapImage;
    engine::Ref<engine::ui::Text> floorHeader;
    glm::vec2 positionOffset{0.0f};
    float positionScale = 1.0f;
    engine::Ref<engine::Template> poiPrefab;
    std::string openMenuSfx;

    bool mapOpen() const { return mapOpen_; }
    int currentFloorIndex() const { return currentFloorIndex_; }
    const std::vector<engine::Ref<engine::GameObject>>& pois() const { return pois_; }

    // Free roam only (not in cinematics or popups), and only with the map item.
    bool CanOpenMap() const;
    void OpenMap();
    // Also the caught-start listener: acts only while the map is open.
    void CloseMap();
    void Move(int direction);
    void UpdateMap();
    glm::vec2 WorldToMapPosition(const engine::Transform* t) const;
    void ClearPOIs();
    void AddPOIs();

    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    void FindPanel();

    engine::Ref<Actor_Caught> caught_;
    bool panelSearched_ = false;
    int64_t hudSearched_ = 0;
    bool mapOpen_ = false;
    int currentFloorIndex_ = 0;
    std::vector<engine::Ref<engine::GameObject>> pois_;
};
