#pragma once
// The input script's `walkto X Y Z [T]` and `walkto NAME [T]`: walks the player along a
// navigation path to a point, a room (by id) or a named object, turning the view by mouse motion
// and walking by the forward key, and opens the closed doors on the way with the interact key.
// It waits while the game is not in free roam (a cinematic, a popup). It logs the arrival, and
// fails as "blocked" when the time runs out (60 s by default), when the player makes no headway
// on any path for a while, or at a locked door.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/input/script_command.h"

class Interactable_Door;

class ScriptCommand_WalkTo final : public engine::ScriptCommand {
  public:
    static constexpr double kDefaultLimitSeconds = 60.0;

    struct Goal {
        std::optional<glm::vec3> point;  // `walkto X Y Z`
        std::string name;                // `walkto NAME`
        std::optional<float> within;     // `walkto NAME within D`: arrived this near
    };
    ScriptCommand_WalkTo(Goal goal, engine::ScriptDuration limit);

    Status Step(engine::InputState& state, float deltaTime) override;

  private:
    std::string GoalText() const;
    bool Plan(const glm::vec3& feet, const glm::vec3& goal);
    Interactable_Door* DoorAhead(const glm::vec3& feet) const;
    Status Blocked(engine::InputState& state, const std::string& why);
    std::string StuckReason(const glm::vec3& feet) const;
    // Walks across the link of an open door within reach whose link is off; false when none.
    bool ThroughOpenDoor(const glm::vec3& feet);
    // On a partial path: the way to the near end of an open door whose link is off, from whose
    // far end the target can be reached; the path stays as it is when there is none.
    void WayToOpenDoor(const glm::vec3& feet, const glm::vec3& target);
    void Release(engine::InputState& state);

    Goal goal_;
    engine::ScriptDuration limit_;
    int frames_ = 0;
    double seconds_ = 0.0;

    std::vector<glm::vec3> corners_;
    size_t corner_ = 0;
    bool partial_ = false;
    double sincePlan_ = 0.0;
    uint64_t planGeneration_ = 0;

    // Headway: the best distance left, and how long since it last shrank.
    float best_ = 1e9f;
    double sinceHeadway_ = 0.0;
    int stalls_ = 0;
    double backOff_ = 0.0;

    engine::Ref<Interactable_Door> door_;        // being opened
    engine::Ref<Interactable_Door> passedDoor_;  // crossed by its link, once
    bool throughDoor_ = false;
    double doorTime_ = 0.0;
    int doorTries_ = 0;
    bool walking_ = false;
};
