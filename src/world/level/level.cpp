/*
 * Takes a loaded house to a playable one in a single guarded pass. SetUpLevel keeps one random
 * layout, whose items go into the searchables first; the searchables of the room network are then
 * gathered into allSearchables_, which the cupcake and coin steps shuffle and fill, taking only
 * those still without a prefab. The order therefore matters: the layout's items must be in place
 * before either step, and the list must be collected before both. Afterwards the level can
 * teleport the player to the start pose and offer a spawn point for the monster.
 */
#include "world/level/level.h"

#include <array>

#include <glm/geometric.hpp>

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/player/actor_cinematic.h"
#include "actors/player/actor_teleport.h"
#include "ai/house/room.h"
#include "ai/house/room_connection.h"
#include "ai/house/room_network.h"
#include "ai/navigation/pathing.h"
#include "common/spine/camera_fading.h"
#include "common/spine/game_state.h"
#include "common/utility/extra_math.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "systems/difficulty/difficulty.h"
#include "systems/profile/lives.h"
#include "world/doors/door_codes.h"
#include "world/doors/interactable_door.h"
#include "world/interactables/interactable_searchable.h"

ENGINE_REGISTER_TYPE(Level);

namespace {
const engine::StaticResetRegistrar g_reset("Level", [] { Level::Reset(); });

// Twelve equally likely entries, with the small amounts repeated to weight them: 2 and 3 each have
// 3 chances in 12, 8 has one. They sum to 49, so a filled searchable gets about 4 coins on
// average. PlaceCoins draws its index with a literal 12, so a change of size has to be made there
// too.
constexpr std::array<int, 12> kCoinAmounts = {2, 2, 2, 3, 3, 3, 4, 4, 5, 6, 7, 8};
}  // namespace

void Level::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_levelLayouts", _levelLayouts);
    a("_cupcakePrefab", _cupcakePrefab);
    a("_debug", _debug);
    a("_debugPrefab", _debugPrefab);
    a("_startPos", _startPos);
}

void Level::Start() {
    SetUpLevel();
}

void Level::SetUpLevel() {
    // The flag is raised before any work, so a repeated call leaves the chosen layout and the
    // placed items alone.
    if (setUp_) return;
    setUp_ = true;
    currentLayout_ = nullptr;
    current_ = this;
    // While every layout is still active, so the locks of the kept one have their codes (they
    // subscribe when created).
    DoorCodes::GenerateDoorCodes();
    ChooseLayout();
    CollectSearchables();
    PlaceCupcakes();
    PlaceCoins();
    // The unchosen layouts are pending destruction: the build leaves them out.
    Pathing::RecalculateNavMesh();
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::Cinematic);
    Lives::ResetLives();
    CameraFading::TurnOffWhite();
    if (auto* player = Actor_Player::player.get())
        if (auto* cinematic = player->GetBehaviour<Actor_Cinematic>()) cinematic->StartCinematic2();
    // Comes last so that debug content takes no place from cupcakes or coins. A searchable that
    // was given coins still has no prefab, so it receives the debug one as well.
    if (_debug)
        for (auto& ref : allSearchables_)
            if (auto* s = ref.get(); s && !s->spawnPrefab()) s->SetSpawnPrefab(_debugPrefab.get());
}

void Level::ChooseLayout() {
    if (_levelLayouts.empty()) {
        engine::Log::Error("Level: _levelLayouts: none; the house keeps what it has and nothing is hidden");
        return;
    }
    // The upper bound is excluded: three layouts give 0, 1 or 2. Missing entries count in the
    // draw, and if one is chosen the other layouts are still destroyed and the error after the
    // loop is logged.
    const int chosen = engine::Random::Range(0, static_cast<int>(_levelLayouts.size()));
    for (int i = 0; i < static_cast<int>(_levelLayouts.size()); ++i) {
        auto* layout = _levelLayouts[static_cast<size_t>(i)].get();
        if (!layout) continue;
        if (i != chosen) {
            engine::Object::Destroy(layout->gameObject());
            continue;
        }
        layout->gameObject()->SetActive(true);
        currentLayout_ = layout;
        engine::Log::Info("Level: layout \"{}\" ({} of {})", layout->id(), i, _levelLayouts.size());
        // Listeners can already read currentLayout(), but at this point its doors are not bound
        // and its items are not hidden.
        levelLayoutSelectedEvent.Invoke(i);
        BindDoors(layout);
        layout->SpawnItems();
    }
    if (!currentLayout_) engine::Log::Error("Level: _levelLayouts[{}]: missing; no layout is kept", chosen);
}

void Level::BindDoors(LevelLayout* layout) {
    if (!layout) return;
    for (auto* door : layout->gameObject()->GetComponentsInChildren<Interactable_Door>()) {
        if (!door->isActiveAndEnabled()) continue;
        const glm::vec3 root = door->rootObject()->position();
        for (auto& ref : RoomNetwork::connections()) {
            auto* c = ref.get();
            auto* point = c ? c->doorSpawnPoint.get() : nullptr;
            // The comparison is strict, so a door 0.49 away binds and one at exactly 0.5 does not.
            // The first connection near enough wins, and the break keeps one door from binding to
            // several.
            if (point && glm::distance(point->position(), root) < kDoorBindDistance) {
                c->doorInteractable = door;
                break;
            }
        }
    }
}

void Level::CollectSearchables() {
    allSearchables_.clear();
    for (auto& roomRef : RoomNetwork::rooms()) {
        auto* room = roomRef.get();
        if (!room) continue;
        for (auto& s : room->searchables()) {
            if (!s) continue;
            // A searchable listed by two rooms is counted once.
            if (std::find(allSearchables_.begin(), allSearchables_.end(), s) != allSearchables_.end()) {
                engine::Log::Error(
                    "Level: searchable \"{}\" is listed by more than one room (again by \"{}\")",
                    s->gameObject()->name(), room->id());
                continue;
            }
            allSearchables_.push_back(s);
        }
    }
}

void Level::PlaceCupcakes() {
    Orvak::Common::Utility::ExtraMath::Shuffle(allSearchables_);
    auto* mode = Difficulty::currentMode();
    int n = 0;
    // One independent roll per allowed cupcake: a maximum of 8 gives about 2 on average. Without a
    // difficulty mode there are no rolls, so no cupcakes.
    for (int i = 0; mode && i < mode->maximumCupcakesAvailable; ++i)
        if (engine::Random::value() <= kCupcakeChance) ++n;
    engine::Log::Info("Placing {} cupcake{}", n, n == 1 ? "" : "s");
    for (auto& ref : allSearchables_) {
        if (n <= 0) break;
        auto* s = ref.get();
        if (!s || !s->canSpawnNonModuleObjects() || s->spawnPrefab()) continue;
        s->SetSpawnPrefab(_cupcakePrefab.get());
        --n;
    }
}

void Level::PlaceCoins() {
    Orvak::Common::Utility::ExtraMath::Shuffle(allSearchables_);
    auto* mode = Difficulty::currentMode();
    const float multiplier = mode ? mode->coinMultiplier : 1.0f;
    // The draw runs from 40 to 60 and the product loses its fraction: 1.5 times 41 is 61.5, which
    // gives a target of 61.
    int target = static_cast<int>(multiplier * static_cast<float>(engine::Random::Range(40, 61)));
    engine::Log::Info("Placing {} coins", target);
    int filled = 0;
    for (auto& ref : allSearchables_) {
        if (target <= 0) break;
        auto* s = ref.get();
        if (!s || !s->canSpawnNonModuleObjects() || s->spawnPrefab()) continue;
        const int amount = kCoinAmounts[static_cast<size_t>(engine::Random::Range(0, 12))];
        s->SetCoins(amount);
        // The last amount is not trimmed, so the total can pass the target by up to 7, as when 1
        // coin is left and 8 is drawn. If the searchables run out first, the loop ends below the
        // target and the summary line is not logged.
        target -= amount;
        ++filled;
        if (target <= 0)
            engine::Log::Info("Coins placed in {} out of {} searchables", filled, allSearchables_.size());
    }
}

void Level::TeleportPlayer() {
    auto* player = Actor_Player::player.get();
    auto* teleport = player ? player->GetBehaviour<Actor_Teleport>() : nullptr;
    if (teleport && _startPos) teleport->Teleport(_startPos->position, _startPos->angle, false);
}

glm::vec3 Level::FindMonsterSpawnPoint() const {
    Room* from = RoomNetwork::GetPlayerRoom();
    Room* room =
        from ? from->SearchForRoom(Actor_Player::player.get(), true, false, true, Room::RoomType::Room)
             : nullptr;
    // The origin stands for "no point". It is returned when the player's room is unknown, no room
    // is found, the room has no patrol points or the drawn point is missing.
    if (!room || room->patrolPositions().empty()) return glm::vec3(0.0f);
    const auto& points = room->patrolPositions();
    auto* point =
        points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))].get();
    return point ? point->position() : glm::vec3(0.0f);
}
