#pragma once
// Steers the player for the input script's `walkto` and `face` the way a person at the keyboard
// and mouse would: the view turns by mouse motion, the player walks by the movement keys and
// uses doors by the interact key. Nothing is moved or turned directly.
#include <optional>
#include <string>

#include <glm/vec3.hpp>

class Actor;
class Room;

namespace engine {
class InputState;
}

class ScriptPlayerDriver {
  public:
    // Fastest turn of the view, degrees a second; a player's flick.
    static constexpr float kTurnSpeed = 360.0f;
    // How close the view has to be to its aim, degrees.
    static constexpr float kAimTolerance = 1.5f;

    struct View {
        glm::vec3 feet{0.0f};
        glm::vec3 eye{0.0f};
        float yaw = 0.0f;    // degrees, atan2(x, z) of the view's forward
        float pitch = 0.0f;  // degrees, positive looking down
        bool held = false;   // the game holds the player's input (a walk it plays itself)
    };
    // The player in free roam or not; none without a player actor.
    static Actor* Player();
    static std::optional<View> CurrentView();

    // Mouse motion for this frame that turns the view towards `point` (yaw only, or yaw and
    // pitch; without pitch the view levels out). Returns the yaw error left before the turn, in
    // degrees (0..180). `deltaTime` 0 (the frame a command starts) turns nothing.
    static float TurnTowards(engine::InputState& state, const View& view, const glm::vec3& point,
                             float deltaTime, bool pitch);
    // Error of the view to `point`: the larger of the yaw and the pitch error, degrees.
    static float AimError(const View& view, const glm::vec3& point);

    // A named target: a room (by id), an object ("Parent/Child" names a child of the first active
    // object called Parent) or a room's piece of furniture ("Room/Piece").
    struct Target {
        glm::vec3 aim;  // a room's centre; the bounds of the object's colliders
        bool isRoom = false;
        Room* room = nullptr;  // "Room/Piece": the piece's room, reached from inside it
        // "Room/Piece": the open floor in front of the piece; a hiding spot: its exit point, where
        // it is entered from (and to be reached, not just come near).
        std::optional<glm::vec3> stand;
        bool standClose = false;
    };
    static std::optional<Target> FindTarget(const std::string& name);

    // "the player is in 1_Foyer at (x, y, z)"; "there is no player".
    static std::string Where();
};
