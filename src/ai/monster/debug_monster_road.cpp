/*
 * Watches the monster and the player from outside and turns what happens to them into log lines
 * and one game event. `Wire` subscribes to the brain's state changes and to the end of a catch, so
 * those arrive by callback, while hiding and the current room are polled in `Update`. Brain and
 * hiding states are compared with the last one seen, so a line marks a change and not a frame.
 * `exitRaised_` latches, which ends the room test after the first exit.
 */
#include "ai/monster/debug_monster_road.h"

#include "actors/framework/actor_player.h"
#include "actors/player/actor_hide.h"
#include "ai/house/room.h"
#include "ai/house/room_network.h"
#include "ai/monster/actor_caught.h"
#include "ai/monster/actor_monster.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "common/spine/game_state.h"
#include "engine/core/application.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "systems/profile/lives.h"
#include "world/interactables/interactable_hiding_spot.h"

ENGINE_REGISTER_TYPE(Debug_MonsterRoad);

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

void Debug_MonsterRoad::Start() {
    // A used-up count is refilled first, so the run starts with a life to lose and the log shows
    // the refilled number.
    if (Lives::lives() <= 0) Lives::ResetLives();
    engine::Log::Info("Debug_MonsterRoad: lives {}", Lives::lives());
}

// Runs every frame because the monster or the player may appear, or be replaced, after `Start`.
// The held reference is compared first, so an unchanged object is not subscribed again each frame.
void Debug_MonsterRoad::Wire() {
    Actor* m = Actor_Monster::monster.get();
    auto* brain = m ? m->GetBehaviour<Actor_MonsterAI>() : nullptr;
    if (brain && brain != brain_.get()) {
        brain_ = brain;
        brain->changeStateEvent.AddListener(this, &Debug_MonsterRoad::StateChanged);
    }
    Actor* p = Actor_Player::player.get();
    auto* caught = p ? p->GetBehaviour<Actor_Caught>() : nullptr;
    if (caught && caught != caught_.get()) {
        caught_ = caught;
        caught->playerCaughtEndEvent.AddListener(this, &Debug_MonsterRoad::CaughtEnded);
    }
}

void Debug_MonsterRoad::Update() {
    Wire();
    // Development runs: K has the player caught where they stand, for the lives and game-over road.
    if (engine::Application::isDevelopment() && engine::Input::GetKeyDown(engine::KeyCode::K) &&
        GameState::gameplaySubstate == GameState::GameplaySubstate::FreeRoam)
        if (auto* caught = dynamic_cast<Actor_Caught*>(caught_.get())) {
            engine::Log::Info("Debug_MonsterRoad: K: the player is caught");
            caught->GetCaught();
        }
    Actor* p = Actor_Player::player.get();
    // Wiring and the K key come before this test and so do not depend on the player being active;
    // hiding and the room do.
    if (!p || !p->gameObject()->activeInHierarchy()) return;
    LogHiding(*p);
    // Tested after the hiding log, which has to go on once the exit has been raised.
    if (exitRaised_) return;
    Room* room = RoomNetwork::GetRoomFromPosition(p->transform()->position());
    // A position in no room counts as not having left, so a gap between rooms does not raise the
    // exit.
    if (!room || room->id() == _startingRoom) return;
    // Set before the event goes out, so it is tried once even when the database has no such event.
    exitRaised_ = true;
    engine::Log::Info("Debug_MonsterRoad: the player has left {} for {}", _startingRoom, room->id());
    if (auto* db = GameEventDatabase::instance(); db && db->exitStartingRoomEvent)
        GameEventManager::Invoke(db->exitStartingRoomEvent.get(), GameEventInfo());
}

void Debug_MonsterRoad::LogHiding(Actor& player) {
    auto* hide = player.GetBehaviour<Actor_Hide>();
    // A player without the behaviour counts as `None`, so `Hidden` below implies that `hide` is
    // not null.
    const auto state = hide ? hide->hidingState() : Actor_Hide::HidingState::None;
    if (state == hidingState_) return;
    // Any state other than `Hidden` or `None` is stored without a log line.
    hidingState_ = state;
    if (state == Actor_Hide::HidingState::Hidden) {
        auto* spot = hide->hidingSpot();
        engine::Log::Info("Debug_MonsterRoad: the player hides in {}",
                          spot ? spot->gameObject()->name() : "?");
    } else if (state == Actor_Hide::HidingState::None) {
        engine::Log::Info("Debug_MonsterRoad: the player is out of hiding");
    }
}

void Debug_MonsterRoad::StateChanged(Actor_MonsterAI::MonsterState state) {
    // A state entered again (a new patrol point, a noise heard again) is no change.
    if (logged_ && state == lastState_) return;
    // Lets the first state through even when it equals the initial `lastState_`, `Hidden`.
    logged_ = true;
    lastState_ = state;
    const glm::vec3 at = brain_ ? brain_->transform()->position() : glm::vec3(0.0f);
    engine::Log::Info("Monster: {} at ({:.2f}, {:.2f}, {:.2f})", Actor_MonsterAI::StateName(state), at.x,
                      at.y, at.z);
}

void Debug_MonsterRoad::CaughtEnded() {
    engine::Log::Info("Debug_MonsterRoad: caught, lives {}", Lives::lives() - 1);
}

void Debug_MonsterRoad::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_startingRoom", _startingRoom);
}
