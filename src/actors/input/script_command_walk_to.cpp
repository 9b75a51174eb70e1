#include "actors/input/script_command_walk_to.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "actors/input/script_player_driver.h"
#include "ai/house/room.h"
#include "ai/house/room_network.h"
#include "common/spine/game_state.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/input/key_code.h"
#include "engine/input/script_log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/physics/collider.h"
#include "world/doors/interactable_door.h"

namespace {

// A corner counts as passed within this (horizontal) distance.
constexpr float kCornerRadius = 0.35f;
// Arrival: at a point, within this of it; at a named object, within reach of it.
constexpr float kArrivePoint = 0.4f;
constexpr float kArriveObject = 1.4f;
// Turns further off than this stop the walk until the view has come round.
constexpr float kWalkWhileTurning = 50.0f;
constexpr double kReplanSeconds = 1.0;
// No headway of 0.2 m for this long: plan again; three times in a row: blocked.
constexpr double kStallSeconds = 3.0;
constexpr int kStallsToBlock = 3;
constexpr double kBackOffSeconds = 0.4;
// A closed door on the way is used from this near; each try waits this long for it to open.
constexpr float kDoorReach = 1.6f;
constexpr double kDoorWait = 1.5;
constexpr int kDoorTries = 3;
// A path corner this near a door link's end is that end.
constexpr float kLinkEnd = 0.6f;
// How far the goal may lie from the mesh.
constexpr float kSampleRadius = 3.0f;

float Across(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

glm::vec3 DoorAim(Interactable_Door* door) {
    if (auto* c = door->_collider.get()) return c->bounds().center;
    return door->rootObject()->position() + glm::vec3(0.0f, 1.2f, 0.0f);
}

bool InFreeRoam() {
    return GameState::gameState == GameState::State::Gameplay &&
           GameState::gameplaySubstate == GameState::GameplaySubstate::FreeRoam;
}

}  // namespace

ScriptCommand_WalkTo::ScriptCommand_WalkTo(Goal goal, engine::ScriptDuration limit)
    : goal_(std::move(goal)), limit_(limit) {}

std::string ScriptCommand_WalkTo::GoalText() const {
    if (goal_.point)
        return fmt::format("({:.2f}, {:.2f}, {:.2f})", goal_.point->x, goal_.point->y, goal_.point->z);
    // The name as the route meant it: "{log}" stands for the word the log last gave.
    return "\"" + engine::ScriptLog::Substitute(goal_.name) + "\"";
}

void ScriptCommand_WalkTo::Release(engine::InputState& state) {
    if (walking_) state.SetKey(engine::KeyCode::W, false);
    walking_ = false;
}

engine::ScriptCommand::Status ScriptCommand_WalkTo::Blocked(engine::InputState& state,
                                                            const std::string& why) {
    Release(state);
    state.SetKey(engine::KeyCode::E, false);
    return Fail(fmt::format("walkto {}: blocked: {}", GoalText(), why));
}

bool ScriptCommand_WalkTo::ThroughOpenDoor(const glm::vec3& feet) {
    for (auto& [linkRef, doorRef] : Interactable_Door::doorLinks()) {
        Interactable_Door* door = doorRef.get();
        engine::OffMeshLink* link = linkRef.get();
        if (!door || !link || !door->open || door == passedDoor_.get()) continue;
        glm::vec3 a = link->startPosition(), b = link->endPosition();
        if (Across(feet, b) < Across(feet, a)) std::swap(a, b);
        if (Across(feet, a) > kDoorReach) continue;
        corners_ = {a, b};
        corner_ = 0;
        partial_ = false;
        throughDoor_ = true;
        passedDoor_ = door;
        return true;
    }
    return false;
}

std::string ScriptCommand_WalkTo::StuckReason(const glm::vec3& feet) const {
    // A locked door within reach is the likeliest reason.
    for (auto& [link, ref] : Interactable_Door::doorLinks()) {
        Interactable_Door* door = ref.get();
        if (door && door->locked() && !door->open &&
            Across(feet, door->rootObject()->position()) < kDoorReach + 1.0f)
            return fmt::format("the door \"{}\" is locked", door->gameObject()->name());
    }
    if (partial_) return "the way there is shut (the path ends short of it)";
    std::string path;
    for (size_t i = corner_; i < corners_.size() && i < corner_ + 4; ++i)
        path += fmt::format(" ({:.1f}, {:.1f}, {:.1f})", corners_[i].x, corners_[i].y, corners_[i].z);
    return "no headway on the path for a while; next corners" + (path.empty() ? std::string(" none") : path);
}

bool ScriptCommand_WalkTo::Plan(const glm::vec3& feet, const glm::vec3& goal) {
    sincePlan_ = 0.0;
    throughDoor_ = false;
    planGeneration_ = engine::NavWorld::Get().generation();
    corners_.clear();
    corner_ = 0;
    engine::NavMeshHit hit;
    glm::vec3 target = goal;
    if (engine::NavMesh::SamplePosition(goal, hit, kSampleRadius)) target = hit.position;
    engine::NavMeshPath path;
    if (!engine::NavMesh::CalculatePath(feet, target, path)) return false;
    partial_ = path.status() == engine::NavMeshPathStatus::PathPartial;
    corners_ = path.corners();
    if (partial_) WayToOpenDoor(feet, target);
    return !corners_.empty();
}

void ScriptCommand_WalkTo::WayToOpenDoor(const glm::vec3& feet, const glm::vec3& target) {
    // A door locked open (the front door after the house cinematic) has its link off, so the mesh
    // finds no way through it: walk to its near end when the way on from its far end is whole;
    // at the path's end the walk crosses it (ThroughOpenDoor).
    auto whole = [](const glm::vec3& from, const glm::vec3& to, engine::NavMeshPath& path) {
        return engine::NavMesh::CalculatePath(from, to, path) &&
               path.status() == engine::NavMeshPathStatus::PathComplete;
    };
    for (auto& [linkRef, doorRef] : Interactable_Door::doorLinks()) {
        Interactable_Door* door = doorRef.get();
        engine::OffMeshLink* link = linkRef.get();
        if (!door || !link || !door->open || link->usable() || door == passedDoor_.get()) continue;
        for (auto [near, far] : {std::pair{link->startPosition(), link->endPosition()},
                                 std::pair{link->endPosition(), link->startPosition()}}) {
            engine::NavMeshPath there, on;
            if (whole(feet, near, there) && whole(far, target, on)) {
                corners_ = there.corners();
                return;
            }
        }
    }
}

Interactable_Door* ScriptCommand_WalkTo::DoorAhead(const glm::vec3& feet) const {
    // The path crosses a doorway by its door's link: two corners at the link's two ends.
    const size_t first = corner_ > 0 ? corner_ - 1 : 0;
    for (auto& [linkRef, doorRef] : Interactable_Door::doorLinks()) {
        Interactable_Door* door = doorRef.get();
        engine::OffMeshLink* link = linkRef.get();
        if (!door || !link || door->open || !door->isActiveAndEnabled()) continue;
        const glm::vec3 at = door->rootObject()->position();
        if (Across(feet, at) > kDoorReach || std::fabs(feet.y - at.y) > 1.5f) continue;
        const glm::vec3 a = link->startPosition(), b = link->endPosition();
        for (size_t i = first; i + 1 < corners_.size() && i <= corner_ + 1; ++i) {
            const glm::vec3 &p = corners_[i], &q = corners_[i + 1];
            if ((Across(p, a) < kLinkEnd && Across(q, b) < kLinkEnd) ||
                (Across(p, b) < kLinkEnd && Across(q, a) < kLinkEnd))
                return door;
        }
    }
    return nullptr;
}

engine::ScriptCommand::Status ScriptCommand_WalkTo::Step(engine::InputState& state, float deltaTime) {
    if (frames_ > 0 && limit_.Over(frames_, seconds_))
        return Blocked(state, fmt::format("not there within {}", limit_.ToString()));
    ++frames_;
    seconds_ += deltaTime;

    auto view = ScriptPlayerDriver::CurrentView();
    if (!view || !InFreeRoam() || view->held) {
        // Cinematics, popups, screens and walks the game plays itself (the front door's) hold
        // the walk; the headway clock waits, and the way is planned again from where it ends.
        Release(state);
        state.SetKey(engine::KeyCode::E, false);
        sinceHeadway_ = 0.0;
        door_ = nullptr;
        corners_.clear();
        return Status::Running;
    }

    ScriptPlayerDriver::Target target;
    if (goal_.point) {
        target.aim = *goal_.point;
    } else if (auto found = ScriptPlayerDriver::FindTarget(goal_.name)) {
        target = *found;
    } else {
        Release(state);
        return Fail(fmt::format("walkto {}: no room or object of that name", GoalText()));
    }
    // A piece of furniture is walked up to from the floor in front of it.
    const glm::vec3 goal = target.stand.value_or(target.aim);

    // Arrived?
    const glm::vec3 feet = view->feet;
    bool arrived;
    if (target.isRoom) {
        Room* in = RoomNetwork::GetPlayerRoom();
        arrived = in && in->id() == goal_.name;
    } else {
        const float reach =
            goal_.point || target.standClose ? kArrivePoint : goal_.within.value_or(kArriveObject);
        arrived = Across(feet, goal) <= reach;
        if (arrived) {
            // On the goal's own floor: a lock 1.2 m up the wall is as high as the floor above is low.
            engine::NavMeshHit floor;
            const float floorY =
                engine::NavMesh::SamplePosition(goal, floor, kSampleRadius) ? floor.position.y : goal.y;
            arrived = std::fabs(feet.y - floorY) < 1.0f &&
                      (!target.room || RoomNetwork::GetPlayerRoom() == target.room);
        }
    }
    if (arrived) {
        Release(state);
        engine::Log::Info("walkto {}: arrived after {:.1f} s; {}", GoalText(), seconds_,
                          ScriptPlayerDriver::Where());
        return Status::Done;
    }

    // A closed door on the way: face it and use it, a few times if need be.
    if (!door_) {
        if (Interactable_Door* d = DoorAhead(feet)) {
            door_ = d;
            doorTime_ = 0.0;
            doorTries_ = 0;
        }
    }
    if (Interactable_Door* door = door_.get()) {
        Release(state);
        if (door->open) {
            door_ = nullptr;
            sinceHeadway_ = 0.0;
        } else if (door->locked()) {
            return Blocked(state, fmt::format("the door \"{}\" is locked", door->gameObject()->name()));
        } else {
            const glm::vec3 aim = DoorAim(door);
            ScriptPlayerDriver::TurnTowards(state, *view, aim, deltaTime, true);
            doorTime_ += deltaTime;
            if (ScriptPlayerDriver::AimError(*view, aim) < 3.0f &&
                (doorTries_ == 0 || doorTime_ >= kDoorWait)) {
                if (doorTries_ == kDoorTries)
                    return Blocked(state,
                                   fmt::format("the door \"{}\" does not open", door->gameObject()->name()));
                // A press: down in this frame, up in the next (the movement key is up anyway).
                state.SetKey(engine::KeyCode::E, true);
                ++doorTries_;
                doorTime_ = 0.0;
            } else {
                state.SetKey(engine::KeyCode::E, false);
            }
            return Status::Running;
        }
    }
    state.SetKey(engine::KeyCode::E, false);

    sincePlan_ += deltaTime;
    const bool crossing = throughDoor_ && corner_ < corners_.size();
    if (!crossing && (corners_.empty() || sincePlan_ >= kReplanSeconds ||
                      planGeneration_ != engine::NavWorld::Get().generation())) {
        if (!Plan(feet, goal)) return Blocked(state, "no way there on the navigation mesh");
    }
    while (corner_ < corners_.size() && Across(feet, corners_[corner_]) < kCornerRadius)
        ++corner_;
    // At the end of a path that stops short of the goal: through an open doorway whose link is
    // off (a door locked open), else the way is shut.
    if (partial_ && corner_ >= corners_.size()) {
        if (!ThroughOpenDoor(feet)) return Blocked(state, StuckReason(feet));
    }

    // Headway towards the goal along what is left of the path.
    float left = 0.0f;
    glm::vec3 from = feet;
    for (size_t i = corner_; i < corners_.size(); ++i) {
        left += Across(from, corners_[i]);
        from = corners_[i];
    }
    if (corner_ >= corners_.size()) left = Across(feet, goal);
    if (left < best_ - 0.2f) {
        if (best_ < 1e9f) stalls_ = 0;  // real headway, not the first measure after a stall
        best_ = left;
        sinceHeadway_ = 0.0;
    } else if ((sinceHeadway_ += deltaTime) >= kStallSeconds) {
        sinceHeadway_ = 0.0;
        best_ = 1e9f;
        if (++stalls_ >= kStallsToBlock) return Blocked(state, StuckReason(feet));
        corners_.clear();
        // Something the mesh does not know (a door leaf, a prop) is in the way: step back and
        // aside before the new path.
        backOff_ = kBackOffSeconds;
    }
    if (backOff_ > 0.0) {
        backOff_ -= deltaTime;
        const engine::KeyCode side = stalls_ % 2 ? engine::KeyCode::A : engine::KeyCode::D;
        Release(state);
        state.SetKey(engine::KeyCode::S, backOff_ > 0.0);
        state.SetKey(side, backOff_ > 0.0);
        return Status::Running;
    }

    const glm::vec3 next = corner_ < corners_.size() ? corners_[corner_] : goal;
    const glm::vec3 aim(next.x, view->eye.y, next.z);
    const float off = ScriptPlayerDriver::TurnTowards(state, *view, aim, deltaTime, false);
    const bool walk = off < kWalkWhileTurning;
    if (walk != walking_) state.SetKey(engine::KeyCode::W, walk);
    walking_ = walk;
    return Status::Running;
}
