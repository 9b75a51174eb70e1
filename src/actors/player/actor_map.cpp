/*
 * Shows a floor plan with the player's marker and vague hints to places still worth searching.
 * FindPanel collects the widgets by name, OpenMap picks the player's floor, and UpdateMap redraws
 * everything for currentFloorIndex_, which Move pages through. Opening and closing also switch the
 * gameplay substate and the cursor, so the two must stay paired. The hints are objects created for
 * each redraw and listed in pois_, which owns their clean-up.
 */
#include "actors/player/actor_map.h"

#include <cmath>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "actors/framework/actor.h"
#include "actors/input/cursor_control.h"
#include "actors/touch/mobile_button.h"
#include "ai/house/floor.h"
#include "ai/house/room.h"
#include "ai/house/room_network.h"
#include "ai/monster/actor_caught.h"
#include "common/spine/game_state.h"
#include "common/ui_animations/ui_animations.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/math/quat.h"
#include "engine/math/random.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "systems/audio/fmod_event_manager.h"
#include "systems/inventory/inventory.h"
#include "systems/inventory/item_data.h"
#include "ui/hud/hud.h"
#include "world/interactables/interactable_searchable.h"

ENGINE_REGISTER_TYPE(Actor_Map);

void Actor_Map::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("mapData", mapData);
    a("mapButton", mapButton);
    a("closeButton", closeButton);
    a("upButton", upButton);
    a("downButton", downButton);
    a("map", map);
    a("playerImage", playerImage);
    a("mapImage", mapImage);
    a("floorHeader", floorHeader);
    a("positionOffset", positionOffset);
    a("positionScale", positionScale);
    a("poiPrefab", poiPrefab);
    a("openMenuSfx", openMenuSfx);
}

namespace {
// Searches inactive children as well, since a closed panel would not be found otherwise. The first
// match wins; a null root gives null.
engine::GameObject* FindChild(engine::GameObject* root, const char* name) {
    if (root)
        for (auto* t : root->GetComponentsInChildren<engine::Transform>(true))
            if (t->gameObject()->name() == name) return t->gameObject();
    return nullptr;
}
}  // namespace

void Actor_Map::FindPanel() {
    // The map button sits with the HUD's other touch buttons, which show it while the map is
    // owned; found again when the HUD is made anew.
    if (auto* hud = HUD::instance.get(); hud && hud->instanceId() != hudSearched_) {
        // Noted before the search, so each HUD instance is searched once even if it has no such
        // button. A button that is already set is kept.
        hudSearched_ = hud->instanceId();
        if (!mapButton)
            if (auto* go = FindChild(hud->gameObject(), "MapButton"))
                mapButton = go->GetComponent<Mobile_Button>();
    }
    // The exchange marks the search as done on the first try, found or not, so the per-tick call
    // from UpdateBehaviour does not repeat the lookup. When map was already assigned, this whole
    // part is skipped.
    if (map || std::exchange(panelSearched_, true)) return;
    auto* canvas = engine::GameObject::Find(kCanvasName);
    if (!canvas) return;
    auto child = [&](const char* name) { return FindChild(canvas, name); };
    map = child("MapPanel");
    if (!mapImage)
        if (auto* go = child("MapImage")) mapImage = go->GetComponent<engine::ui::Image>();
    if (!playerImage)
        if (auto* go = child("PlayerMarker")) playerImage = go->GetComponent<engine::ui::RectTransform>();
    if (!floorHeader)
        if (auto* go = child("FloorHeader")) floorHeader = go->GetComponent<engine::ui::Text>();
    // Fills a field only when it is empty, so references that came from the serialized data win
    // over the lookup by name.
    auto button = [&](engine::Ref<Mobile_Button>& field, const char* name) {
        if (!field)
            if (auto* go = child(name)) field = go->GetComponent<Mobile_Button>();
    };
    button(closeButton, "CloseButton");
    button(upButton, "UpButton");
    button(downButton, "DownButton");
}

// Needs free roam and the map item in the inventory; without mapData the map cannot be opened.
bool Actor_Map::CanOpenMap() const {
    if (GameState::gameState != GameState::State::Gameplay ||
        GameState::gameplaySubstate != GameState::GameplaySubstate::FreeRoam)
        return false;
    return mapData && Inventory::HasItem(mapData->id);
}

// Does not check CanOpenMap itself; UpdateBehaviour does that first.
void Actor_Map::OpenMap() {
    FindPanel();
    mapOpen_ = true;
    if (auto* panel = map.get()) panel->SetActive(true);
    const glm::vec3 at = actor ? actor->transform()->position() : transform()->position();
    // A negative floor from GetFloor is shown as floor 0. Set before UpdateMap, which draws
    // whatever floor this names.
    currentFloorIndex_ = std::max(0, RoomNetwork::GetFloor(at));
    UpdateMap();
    FMODEventManager::PlayOneShot(openMenuSfx);
    // Leaving FreeRoam also stops interaction and the pause input while the map is up.
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::UINoPause);
    CursorControl::ShowCursor();
    const auto& floors = RoomNetwork::floors();
    const auto index = static_cast<size_t>(currentFloorIndex_);
    engine::Log::Info("Actor_Map: map open on floor {} \"{}\"", currentFloorIndex_,
                      index < floors.size() && floors[index] ? floors[index]->gameObject()->name() : "");
}

void Actor_Map::CloseMap() {
    // The caught start calls this too: with the map closed the catch keeps its cinematic.
    if (!mapOpen_) return;
    mapOpen_ = false;
    if (auto* panel = map.get()) panel->SetActive(false);
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
    CursorControl::HideCursor();
}

// Steps past either end are ignored: with 3 floors, +1 from index 2 gives 3 and nothing changes.
// The size is cast to int so that a next of -1 compares as a negative number.
void Actor_Map::Move(int direction) {
    const int next = currentFloorIndex_ + direction;
    if (next < 0 || next >= static_cast<int>(RoomNetwork::floors().size())) return;
    currentFloorIndex_ = next;
    UpdateMap();
}

// Drops the height and flips both axes. With a scale of 10 and an offset of (0, 0), world x 3, z
// -2 lands at (-30, 20). A null transform gives the offset, the same spot as the world origin.
glm::vec2 Actor_Map::WorldToMapPosition(const engine::Transform* t) const {
    if (!t) return positionOffset;
    const glm::vec3 p = t->position();
    return -glm::vec2(p.x, p.z) * positionScale + positionOffset;
}

void Actor_Map::UpdateMap() {
    const auto& floors = RoomNetwork::floors();
    engine::Transform* self = actor ? actor->transform() : transform();
    if (auto* marker = playerImage.get()) {
        marker->anchoredPosition = WorldToMapPosition(self);
        const float yaw = engine::Quat::EulerAngles(self->rotation()).y;
        // fmod keeps the sign, so negative results are lifted into 0 to 360: a yaw of 90 gives
        // -90, then 270.
        float angle = std::fmod(-yaw, 360.0f);
        if (angle < 0.0f) angle += 360.0f;
        marker->transform()->setLocalRotation(engine::Quat::Euler(0.0f, 0.0f, angle));
        // Paging to another floor hides the marker, as the player is not on the plan shown.
        marker->gameObject()->SetActive(RoomNetwork::GetFloor(self->position()) == currentFloorIndex_);
    }
    const auto index = static_cast<size_t>(currentFloorIndex_);
    // An index beyond the list, as with no floors at all, gives null, and the plan and header are
    // then emptied rather than left from the previous floor.
    Floor* floor = index < floors.size() ? floors[index].get() : nullptr;
    if (auto* image = mapImage.get()) {
        image->sprite = floor ? floor->mapSprite : engine::ui::SpriteRef();
        if (floor && !floor->mapSprite)
            engine::Log::Warning("Actor_Map: floor \"{}\": mapSprite: none; the plan is empty",
                                 floor->gameObject()->name());
    }
    if (auto* header = floorHeader.get()) header->text = floor ? floor->gameObject()->name() : "";
    // Old markers must go first, or each redraw would add another set on top.
    ClearPOIs();
    AddPOIs();
}

void Actor_Map::ClearPOIs() {
    for (auto& p : pois_)
        if (auto* go = p.get()) engine::Object::Destroy(go);
    pois_.clear();
}

// Puts at most one marker per room on the plan. Without a floor, a prefab or a plan image it
// leaves the plan unmarked.
void Actor_Map::AddPOIs() {
    const auto& floors = RoomNetwork::floors();
    const auto index = static_cast<size_t>(currentFloorIndex_);
    Floor* floor = index < floors.size() ? floors[index].get() : nullptr;
    auto* image = mapImage.get();
    if (!floor || !poiPrefab || !image) return;
    for (auto& r : floor->rooms) {
        Room* room = r.get();
        if (!room) continue;
        Interactable_Searchable* target = nullptr;
        // Takes the room's first searchable that has something to spawn and has not been used yet.
        // Once it is searched, the next redraw points to another one in the room, or leaves the
        // room unmarked.
        for (auto& s : room->_searchables)
            if (auto* searchable = s.get();
                searchable && searchable->spawnPrefab() && !searchable->interacted()) {
                target = searchable;
                break;
            }
        if (!target) continue;
        // Created under the plan image, so the anchored position below is relative to the plan.
        auto made = engine::Engine::Current().scenes().Instantiate(poiPrefab->path(), image->transform());
        if (!made) {
            engine::Log::Error("Actor_Map: poiPrefab: {}", made.error());
            // Stops altogether, as the other rooms use the same prefab; markers made so far stay
            // listed in pois_.
            return;
        }
        // Vague, but on the plan: up to a couple of metres off the true spot.
        const float angle = engine::Random::Range(0.0f, 6.2831853f);
        // A length in world units, turned into plan units by positionScale: 1 unit off at a scale
        // of 10 shifts the marker by 10. The offset is drawn anew on each redraw, so a hint moves
        // when the player pages away and back.
        const float distance = engine::Random::Range(0.0f, kHintSpread);
        const glm::vec2 offset = glm::vec2(std::cos(angle), std::sin(angle)) * distance * positionScale;
        auto* rect = (*made)->GetComponent<engine::ui::RectTransform>();
        if (rect) {
            glm::vec2 at = WorldToMapPosition(target->transform()) + offset;
            // Kept on the plan.
            if (auto* planRect = image->gameObject()->GetComponent<engine::ui::RectTransform>()) {
                // The plan's centre is the origin here: a plan of 800 by 600 keeps x within -400
                // to 400 and y within -300 to 300.
                const glm::vec2 half = 0.5f * planRect->sizeDelta;
                at = glm::clamp(at, -half, half);
            }
            rect->anchoredPosition = at;
            StartCoroutine(Orvak::Common::Utility::UIAnimations::PerlinMove(
                rect, 75.0f, 0.15f, static_cast<float>(engine::Random::Range(0, 100000))));
        }
        // Listed even when it has no RectTransform, so ClearPOIs still destroys it.
        pois_.emplace_back(*made);
    }
}

void Actor_Map::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    caught_ = GetBehaviour<Actor_Caught>();
    // A catch closes the map, so the panel and the free cursor do not stay over the caught scene.
    if (auto* c = caught_.get()) c->playerCaughtStartEvent.AddListener(this, &Actor_Map::CloseMap);
}

void Actor_Map::UpdateBehaviour() {
    FindPanel();
    const bool key = engine::Input::GetKeyDown(engine::KeyCode::M);
    // One branch per tick: CloseMap restores FreeRoam, so with two separate checks a single press
    // of M would close the map and open it again.
    if (mapOpen_) {
        if (key || (closeButton && closeButton->onDown())) CloseMap();
        if (upButton && upButton->onDown()) Move(+1);
        if (downButton && downButton->onDown()) Move(-1);
    } else if ((key || (mapButton && mapButton->onDown())) && CanOpenMap()) {
        OpenMap();
    }
}

// Removes the listener added in InitializeBehaviour, so the event does not call into an ended
// behaviour, and destroys the markers still on the plan.
void Actor_Map::TerminateBehaviour() {
    if (auto* c = caught_.get()) c->playerCaughtStartEvent.RemoveListener(this, &Actor_Map::CloseMap);
    ClearPOIs();
}
