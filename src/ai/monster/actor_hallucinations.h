#pragma once
// The screen's hallucination strength ("_HallucinationStrength", a vignette of the final pass):
// while the monster has noticed, chases or eats the player it grows the shorter the pursuit path
// is; otherwise it fades slowly; the end of a catch clears it at once.
#include <glm/vec3.hpp>

#include "actors/framework/actor_behaviour.h"
#include "engine/core/ref.h"

class Actor_MonsterAI;

class Actor_Hallucinations : public ActorBehaviour {
    ENGINE_TYPE(Actor_Hallucinations, ActorBehaviour)
  public:
    static constexpr const char* kStrength = "_HallucinationStrength";

    // The path length at and beyond which the effect is zero.
    float _effectRange = 20.0f;

    bool effectActive() const { return _effectActive; }
    float currentWeight() const { return _currentWeight; }

    void SetEffectActive();
    void SetVolumeWeight(float dt);
    void CaughtReceived();
    static float DistanceWithAdjustedY(const glm::vec3& a, const glm::vec3& b, float yMultiplier);

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    bool _effectActive = false;
    float _currentWeight = 0.0f;
    float _weightVelocity = 0.0f;
    engine::Ref<Actor_MonsterAI> _ai;
};
