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
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_state.h"
#include "engine/input/script_command.h"
#include "engine/input/script_log.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"

namespace {

// "Mouse X"/"Mouse Y" read a pixel of motion as 0.1 of the look axis.
constexpr float kAxisPerPixel = 0.1f;

float Degrees(float radians) {
    return radians * 57.29578f;
}

float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

float YawTo(const glm::vec3& from, const glm::vec3& to) {
    return Degrees(std::atan2(to.x - from.x, to.z - from.z));
}

float PitchTo(const glm::vec3& from, const glm::vec3& to) {
    const float across = std::hypot(to.x - from.x, to.z - from.z);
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
    engine::Transform* head = movement->pitchRotator() ? movement->pitchRotator() : movement->yawRotator();
    const glm::vec3 f = head->forward();
    View v;
    v.feet = player->transform()->position();
    v.eye = head->position();
    v.yaw = Degrees(std::atan2(f.x, f.z));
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
    const float pitchError = (pitch ? PitchTo(view.eye, point) : 0.0f) - view.pitch;
    Actor* player = Player();
    auto* movement = player ? player->GetBehaviour<Actor_PlayerMovement>() : nullptr;
    if (deltaTime <= 0.0f || !movement) return std::fabs(yawError);
    const glm::vec2 speed = movement->rotationSpeed();
    const float most = kTurnSpeed * deltaTime;
    const float yawStep = std::clamp(yawError, -most, most);
    const float pitchStep = std::clamp(pitchError, -most, most);
    glm::vec2 pixels(0.0f);
    if (speed.x > 0.0f) pixels.x = yawStep / (kAxisPerPixel * deltaTime * speed.x);
    // The view's pitch falls as "Mouse Y" rises.
    if (speed.y > 0.0f) pixels.y = -pitchStep / (kAxisPerPixel * deltaTime * speed.y);
    state.MoveMouse(pixels);
    return std::fabs(yawError);
}

engine::GameObject* ScriptPlayerDriver::FindChildOf(const std::string& parent, const std::string& child) {
    auto& scenes = engine::Engine::Current().scenes();
    std::vector<engine::Scene*> all = scenes.loadedScenes();
    all.push_back(scenes.persistentScene());
    for (auto* scene : all)
        for (auto& go : scene->objects()) {
            if (go->name() != parent || !go->activeInHierarchy() || go->destroyRequested()) continue;
            auto* t = go->transform()->Find(child);
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    return nullptr;
}

std::optional<glm::vec3> ScriptPlayerDriver::FindTarget(const std::string& target, bool& isRoom) {
    isRoom = false;
    // "{log}" names what the last `expect` or `waitfor log` found ("expect \"ExHammer IN \"" then
    // "walkto {log}"), so a route follows the seed's layout instead of hard-coding it.
    const std::string name = engine::ScriptLog::Substitute(target);
    for (auto& ref : RoomNetwork::rooms()) {
        Room* room = ref.get();
        if (!room || room->id() != name) continue;
        isRoom = true;
        if (auto* box = room->boxCollider()) {
            auto b = box->bounds();
            return glm::vec3(b.center.x, b.min().y, b.center.z);
        }
        return room->transform()->position();
    }
    // "Parent/Child" names one of several objects of the same name (every slime lock has a
    // "DoorSlime0"); the parent's name may be shared too (a room and its furniture folder), so
    // the first parent that has such a child counts.
    const auto slash = name.find('/');
    engine::GameObject* go = slash == std::string::npos ? engine::GameObject::Find(name) : nullptr;
    if (slash != std::string::npos) go = FindChildOf(name.substr(0, slash), name.substr(slash + 1));
    if (!go) return std::nullopt;
    bool any = false;
    glm::vec3 lo(0.0f), hi(0.0f);
    for (auto* c : go->GetComponentsInChildren<engine::Collider>()) {
        if (!c->enabled() || c->isTrigger()) continue;
        auto b = c->bounds();
        lo = any ? glm::min(lo, b.min()) : b.min();
        hi = any ? glm::max(hi, b.max()) : b.max();
        any = true;
    }
    if (any) return (lo + hi) * 0.5f;
    return go->transform()->position();
}

std::string ScriptPlayerDriver::Where() {
    Actor* player = Player();
    if (!player) return "there is no player";
    const glm::vec3 p = player->transform()->position();
    Room* room = RoomNetwork::GetPlayerRoom();
    return fmt::format("the player is in {} at ({:.2f}, {:.2f}, {:.2f})",
                       room ? room->id() : std::string("no room"), p.x, p.y, p.z);
}
