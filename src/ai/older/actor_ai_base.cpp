/*
 * Runs one state at a time for a creature: ChangeState swaps the routine that StateRoutine
 * supplies, and a subclass overrides StateRoutine to give its states behaviour.
 * InitializeBehaviour must come first, because it looks up the senses, path follower and
 * controller that the states and helpers read. The helpers share _timer and the navigation mesh
 * lookups with the subclasses' routines.
 */
#include "ai/older/actor_ai_base.h"

#include <array>

#include "ai/house/room.h"
#include "ai/house/room_network.h"
#include "ai/older/actor_hearing.h"
#include "ai/older/actor_pathfinding.h"
#include "ai/older/actor_sight.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/math/random.h"
#include "engine/nav/nav_mesh.h"

ENGINE_REGISTER_TYPE(Actor_AI_Base);

// The names stand in the order of the enum's values, so a new state needs its name at the same
// index. 14 gives "Collecting"; 15, or a negative value turned huge by the cast, gives "Unknown".
std::string_view Actor_AI_Base::StateName(ActorState state) {
    static constexpr std::array<std::string_view, 15> kNames = {
        "Spawning",      "Approaching", "Fleeing",    "Escaping",  "Hiding",
        "Vacuuming",     "Pursuing",    "Eating",     "Catching",  "Scanning",
        "Investigating", "Patrolling",  "Retreating", "Wandering", "Collecting"};
    auto i = static_cast<size_t>(state);
    return i < kNames.size() ? kNames[i] : std::string_view("Unknown");
}

void Actor_AI_Base::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_debug", _debug);
    a("debugStartState", debugStartState);
}

Actor_Pathfinding* Actor_AI_Base::pathfinding() const {
    return _pathfinding.get();
}
Actor_Sight* Actor_AI_Base::sight() const {
    return _sight.get();
}
Actor_Hearing* Actor_AI_Base::hearing() const {
    return _hearing.get();
}

std::string Actor_AI_Base::ObjectName() const {
    return gameObject() ? gameObject()->name() : std::string();
}

void Actor_AI_Base::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _pathfinding = GetBehaviour<Actor_Pathfinding>();
    _sight = GetBehaviour<Actor_Sight>();
    _hearing = GetBehaviour<Actor_Hearing>();
    _controller = gameObject() ? gameObject()->GetComponent<engine::CharacterController>() : nullptr;
}

void Actor_AI_Base::InitializeBehaviour(Actor* newActor) {
    // A virtual call: a subclass's override runs here too, so its own references are set before
    // any state starts.
    AssignActorReferences(newActor);
    initialized = true;
    if (_debug) ChangeState(debugStartState);
}

engine::Routine Actor_AI_Base::StateRoutine(ActorState) {
    return {};
}

void Actor_AI_Base::ChangeState(ActorState newState) {
    // Depths 0 to 7 go through, so the ninth change nested in one call chain is the first to be
    // put off. By the next frame the chain has unwound and the depth is back down.
    if (_stateChangeDepth >= kMaxNestedStateChanges) {
        engine::Log::Warning("{} \"{}\": state changes nested {} deep; {} waits for the next frame",
                             typeName(), ObjectName(), _stateChangeDepth, StateName(newState));
        StartCoroutine(DeferredStateChange(newState));
        return;
    }
    ++_stateChangeDepth;
    StopCurrentState();
    engine::Routine routine = StateRoutine(newState);
    currentState = newState;
    stateChangedEvent.Invoke(newState);
    // On an inactive object the state is still stored and announced, but no routine runs for it.
    if (routine && gameObject() && gameObject()->activeInHierarchy())
        _currentStateRoutine = StartCoroutine(std::move(routine));
    --_stateChangeDepth;
}

engine::Routine Actor_AI_Base::DeferredStateChange(ActorState state) {
    co_await engine::WaitNextFrame{};
    ChangeState(state);
}

void Actor_AI_Base::StopCurrentState() {
    if (_currentStateRoutine) {
        StopCoroutine(_currentStateRoutine);
        // Clearing the handle makes a second call do nothing.
        _currentStateRoutine = engine::Coroutine();
    }
}

// Without a controller the actor does not move at all. The controller is disabled while the
// transform is written, so it is not active during the jump; `angle` turns about the y axis only.
void Actor_AI_Base::TeleportToPosition(const glm::vec3& newPosition, float angle) {
    auto* controller = _controller.get();
    if (!controller) return;
    controller->setEnabled(false);
    transform()->setPosition(newPosition);
    transform()->setRotation(engine::Quat::Euler(0.0f, angle, 0.0f));
    controller->setEnabled(true);
}

void Actor_AI_Base::TeleportToPosition(const PositionData& p) {
    TeleportToPosition(p.position, p.angle);
}

glm::vec3 Actor_AI_Base::position() const {
    return transform()->position();
}

Room* Actor_AI_Base::GetRoom() const {
    auto* controller = _controller.get();
    return RoomNetwork::GetRoomFromPosition(controller ? controller->bounds().center : position());
}

// The target is -1, not 0, so the timer passes below zero and `_timer <= 0` stays true: 0.01 less
// a 0.02 s frame gives -0.01.
void Actor_AI_Base::CountDown() {
    _timer = engine::Mathf::MoveTowards(_timer, -1.0f, engine::Time::deltaTime());
}

glm::vec3 Actor_AI_Base::GetNearestNavMeshPoint(const glm::vec3& p, float radius) {
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(p, hit, radius, engine::NavMesh::kAllAreas)) return hit.position;
    return p;
}

// A result can lie up to `range` + 1 from `center`, as the mesh is sampled within 1 of each
// candidate: range 2 allows 3. On failure `result` is the world origin, so test the return value
// before using it.
bool Actor_AI_Base::RandomPoint(const glm::vec3& center, float range, glm::vec3& result) {
    for (int i = 0; i < 30; ++i) {
        glm::vec3 candidate = center + engine::Random::insideUnitSphere() * range;
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(candidate, hit, 1.0f, engine::NavMesh::kAllAreas)) {
            result = hit.position;
            return true;
        }
    }
    result = glm::vec3(0.0f);
    return false;
}
