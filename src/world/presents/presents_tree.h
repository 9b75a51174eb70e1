#pragma once
// The presents chapter's tree: presents carried within its radius snap into the closest free
// slot; the HUD shows k/n, and the last needed one plays the cinematic that grants the ultra
// vacuum.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class Holdable_Present;
namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

class PresentsTree : public engine::Behaviour {
    ENGINE_TYPE(PresentsTree, engine::Behaviour)
  public:
    static constexpr const char* kCinematicState = "GetUltraVac";
    static constexpr float kSnapRate = 25.0f;

    float _radius = 1.5f;
    std::vector<engine::Ref<engine::Transform>> _presentLocations;
    engine::Ref<engine::GameObject> _ultraVacModule;
    engine::Ref<engine::Animator> _cinematicController;

    int GetPresentsFound() const;
    bool cinematicPlayed() const { return _cinematicPlayed; }
    const std::vector<engine::Ref<Holdable_Present>>& presentsFound() const { return presentsFound_; }
    void DeliverPresent(Holdable_Present* present);

    void Start() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    int PresentsNeeded() const;

    bool _cinematicPlayed = false;
    std::vector<engine::Ref<Holdable_Present>> presentsFound_;
};
