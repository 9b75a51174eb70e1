/*
 * Turns positions in the world into view angles, and angle errors into mouse motion for the
 * script's commands. A caller resolves a name with FindTarget, takes a snapshot with CurrentView,
 * and passes both to AimError or TurnTowards on each frame. No state is kept here between calls,
 * so a View is good for the frame it was taken in and must be taken again after the view has
 * turned. When the code is loaded it also registers Where as the context for script messages.
 */
#include "actors/input/script_player_driver.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/player/actor_input.h"
#include "actors/player/actor_player_movement.h"
#include "ai/house/room.h"
#include "ai/house/room_network.h"
#include "engine/core/game_object.h"
#include "engine/input/input_state.h"
#include "engine/input/script_command.h"
#include "engine/input/script_log.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "world/interactables/interactable_hiding_spot.h"
#include "world/interactables/interactable_searchable.h"

namespace {

// "Mouse X"/"Mouse Y" read a pixel of motion as 0.1 of the look axis.
constexpr float kAxisPerPixel = 0.1f;

float Degrees(float radians) {
    return radians * 57.29578f;
}

// Brings an angle into -180 up to but not including 180, so that a turn takes the short way round:
// 350 becomes fmod(530, 360) - 180 = -10. The added 360 is for negative input, where fmod keeps
// the sign: -190 gives -10, then 350, then 170.
float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

// Yaw 0 looks along +z and 90 along +x, the same convention CurrentView uses, so the two can be
// subtracted.
float YawTo(const glm::vec3& from, const glm::vec3& to) {
    return Degrees(std::atan2(to.x - from.x, to.z - from.z));
}

float PitchTo(const glm::vec3& from, const glm::vec3& to) {
    const float across = std::hypot(to.x - from.x, to.z - from.z);
    // Negated because pitch is positive looking down: a point above the eye gives a negative
    // pitch. For a point straight above, `across` is 0 and atan2 still yields -90.
    return -Degrees(std::atan2(to.y - from.y, across));
}

// Tells the players' failures where the player stood.
const bool g_context = [] {
    engine::ScriptCommands::SetContext([] { return ScriptPlayerDriver::Where(); });
    return true;
}();

}  // namespace

Actor* ScriptPlayerDriver::Player() {
    return Actor_Player::player.get();
}

std::optional<ScriptPlayerDriver::View> ScriptPlayerDriver::CurrentView() {
    Actor* player = Player();
    auto* movement = player ? player->GetBehaviour<Actor_PlayerMovement>() : nullptr;
    if (!movement || !movement->yawRotator() || !player->gameObject()->activeInHierarchy())
        return std::nullopt;
    // The pitch rotator is preferred because its forward vector is used for both angles; the yaw
    // rotator stands in when there is none.
    engine::Transform* head = movement->pitchRotator() ? movement->pitchRotator() : movement->yawRotator();
    const glm::vec3 f = head->forward();
    View v;
    v.feet = player->transform()->position();
    v.eye = head->position();
    v.yaw = Degrees(std::atan2(f.x, f.z));
    // Rounding can leave a unit vector's y slightly beyond 1, for which asin would return NaN and
    // spoil the later comparisons; hence the clamp.
    v.pitch = -Degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
    auto* input = player->GetBehaviour<Actor_Input>();
    v.held = input && input->inputDisabled();
    return v;
}

float ScriptPlayerDriver::AimError(const View& view, const glm::vec3& point) {
    const float yaw = std::fabs(WrapDegrees(YawTo(view.eye, point) - view.yaw));
    const float pitch = std::fabs(PitchTo(view.eye, point) - view.pitch);
    return std::max(yaw, pitch);
}

float ScriptPlayerDriver::TurnTowards(engine::InputState& state, const View& view, const glm::vec3& point,
                                      float deltaTime, bool pitch) {
    const float yawError = WrapDegrees(YawTo(view.eye, point) - view.yaw);
    // Without `pitch` the wanted pitch is 0, so the error is what it takes to level the view.
    const float pitchError = (pitch ? PitchTo(view.eye, point) : 0.0f) - view.pitch;
    Actor* player = Player();
    auto* movement = player ? player->GetBehaviour<Actor_PlayerMovement>() : nullptr;
    // The pixel formula below divides by `deltaTime`, so a frame of no length returns the error
    // without sending any motion.
    if (deltaTime <= 0.0f || !movement) return std::fabs(yawError);
    const glm::vec2 speed = movement->rotationSpeed();
    // Yaw and pitch are limited separately. A frame of 0.02 s allows 7.2 degrees on each.
    const float most = kTurnSpeed * deltaTime;
    const float yawStep = std::clamp(yawError, -most, most);
    const float pitchStep = std::clamp(pitchError, -most, most);
    glm::vec2 pixels(0.0f);
    // Inverts the look calculation, in which a pixel turns the view by kAxisPerPixel * deltaTime *
    // speed degrees. With 0.02 s and a speed of 100 that is 0.2 degrees, so a step of 7.2 needs 36
    // pixels. An axis whose speed is 0 is left alone, which also avoids dividing by zero.
    if (speed.x > 0.0f) pixels.x = yawStep / (kAxisPerPixel * deltaTime * speed.x);
    // The view's pitch falls as "Mouse Y" rises.
    if (speed.y > 0.0f) pixels.y = -pitchStep / (kAxisPerPixel * deltaTime * speed.y);
    state.MoveMouse(pixels);
    return std::fabs(yawError);
}

std::optional<ScriptPlayerDriver::Target> ScriptPlayerDriver::FindTarget(const std::string& target) {
    // "{log}" names what the last `expect` or `waitfor log` found ("expect \"ExHammer IN \"" then
    // "walkto {log}"), so a route follows the seed's layout instead of hard-coding it.
    const std::string name = engine::ScriptLog::Substitute(target);
    const auto slash = name.find('/');
    Target found;
    engine::GameObject* go = nullptr;
    for (auto& ref : RoomNetwork::rooms()) {
        Room* room = ref.get();
        if (!room) continue;
        // An exact room id wins at once, before furniture and scene objects are considered.
        if (room->id() == name) {
            found.isRoom = true;
            if (auto* box = room->boxCollider()) {
                auto b = box->bounds();
                // Aims at the middle of the box at its lowest height, which keeps the point near
                // the floor rather than halfway up the room.
                found.aim = glm::vec3(b.center.x, b.min().y, b.center.z);
            } else {
                found.aim = room->transform()->position();
            }
            return found;
        }
        // "Room/Piece": furniture names repeat from room to room ("2_GuestRoom/Trunk_4"), and a
        // piece against a wall is nearer the next room's floor than its own.
        if (slash == std::string::npos || room->id() != name.substr(0, slash)) continue;
        for (auto& ref : room->searchables()) {
            Interactable_Searchable* s = ref.get();
            if (!s || s->gameObject()->name() != name.substr(slash + 1)) continue;
            go = s->gameObject();
            found.room = room;
            if (auto* front = s->_spawnTargetPosition.get()) found.stand = front->position();
        }
    }
    // "Parent/Child" names one of several objects of the same name (every slime lock has a
    // "DoorSlime0").
    if (!go && (go = engine::GameObject::Find(name.substr(0, slash))) && slash != std::string::npos) {
        auto* child = go->transform()->Find(name.substr(slash + 1));
        // A child that is missing or inactive leaves no target at all; the search does not fall
        // back to the parent.
        go = child && child->gameObject()->activeInHierarchy() ? child->gameObject() : nullptr;
    }
    if (!go) return std::nullopt;
    // A hiding spot is entered from the front, where its exit point lies.
    if (auto* spot = go->GetComponentInChildren<Interactable_HidingSpot>(); spot && spot->exitpos()) {
        // Replaces a `stand` point set by the furniture search above, so the exit point takes
        // precedence for a piece that is also a hiding spot.
        found.stand = spot->exitpos()->position();
        found.standClose = true;
    }
    // `any` marks whether the box has started. Merging into the zero box instead would stretch it
    // to the world origin: a collider from x = 4 to 6 would give a centre of 3 instead of 5.
    bool any = false;
    glm::vec3 lo(0.0f), hi(0.0f);
    for (auto* c : go->GetComponentsInChildren<engine::Collider>()) {
        if (!c->enabled() || c->isTrigger()) continue;
        auto b = c->bounds();
        lo = any ? glm::min(lo, b.min()) : b.min();
        hi = any ? glm::max(hi, b.max()) : b.max();
        any = true;
    }
    // With no enabled solid collider, the object's own position has to serve as the aim.
    found.aim = any ? (lo + hi) * 0.5f : go->transform()->position();
    return found;
}

std::string ScriptPlayerDriver::Where() {
    Actor* player = Player();
    if (!player) return "there is no player";
    const glm::vec3 p = player->transform()->position();
    Room* room = RoomNetwork::GetPlayerRoom();
    return fmt::format("the player is in {} at ({:.2f}, {:.2f}, {:.2f})",
                       room ? room->id() : std::string("no room"), p.x, p.y, p.z);
}
