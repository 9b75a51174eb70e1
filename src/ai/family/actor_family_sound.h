#pragma once
// A family member's sound: a scream as it comes out, a pant loop that swells while it runs, a
// slither loop whose "Monster_Distance" follows the player's distance, and one suck-up sound.
// Both loops stop when the member is switched off, so none plays on after its collection.
#include <string>

#include "actors/framework/actor_behaviour.h"
#include "ai/family/actor_family_ai.h"
#include "engine/audio/audio_event_instance.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"

class Actor_FamilySound : public ActorBehaviour {
    ENGINE_TYPE(Actor_FamilySound, ActorBehaviour)
  public:
    static constexpr const char* kDistanceParameter = "Monster_Distance";
    static constexpr float kPantFadeTime = 0.75f;
    static constexpr float kVerticalWeight = 4.0f;

    std::string _screamEvent;
    std::string _pantEvent;
    std::string _suckUpEvent;
    std::string _walkEvent;
    float _slitherFalloffDistance = 30.0f;
    engine::AnimationCurve _slitherFalloffCurve;

    float currentPantVolume() const { return _currentPantVolume; }
    float targetPantVolume() const { return _targetPantVolume; }
    bool walkPlaying() const { return _walkPlaying; }
    const engine::AudioEventInstance& pantInstance() const { return _pantInstance; }
    const engine::AudioEventInstance& walkInstance() const { return _walkInstance; }

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void ChangeStateReceived(Actor_FamilyAI::FamilyState state);
    void StartPant();
    void StartWalk();
    void StopWalk();
    void StopLoops();
    float Falloff() const;

    engine::Ref<Actor_FamilyAI> _familyAI;
    engine::AudioEventInstance _pantInstance;
    engine::AudioEventInstance _walkInstance;
    float _currentPantVolume = 0.0f;
    float _targetPantVolume = 0.0f;
    bool _walkPlaying = false;
    bool _suckPlayed = false;
};
