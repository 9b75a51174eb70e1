#pragma once
// The monster's voice: the roar and alert on a sighting, the eating sounds, growls while it
// charges and, in the smaller phases, a slithering walk loop that grows louder as it nears the
// player. The events of each phase come from the equipped monster skin, one entry per phase in
// the order of the monster's phase list; a phase without an entry is silent.
#include <string>

#include "actors/framework/actor_behaviour.h"
#include "ai/monster/actor_monster_ai.h"
#include "engine/audio/audio_event_instance.h"
#include "engine/core/archive.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"

class Actor_Monster;
class MonsterPhaseData2;

class Actor_MonsterSound : public ActorBehaviour {
    ENGINE_TYPE(Actor_MonsterSound, ActorBehaviour)
  public:
    struct PhaseEvents {
        std::string walkEvent;
        std::string roarEvent;
        std::string growlEvent;
        std::string eatPlayerEvent;
        std::string eatCupcakeEvent;
        std::string alertEvent;

        void Serialize(engine::Archive& a) {
            a("walkEvent", walkEvent);
            a("roarEvent", roarEvent);
            a("growlEvent", growlEvent);
            a("eatPlayerEvent", eatPlayerEvent);
            a("eatCupcakeEvent", eatCupcakeEvent);
            a("alertEvent", alertEvent);
        }
    };

    static constexpr float kGrowlInterval = 4.0f;
    static constexpr const char* kDistanceParameter = "Monster_Distance";

    float _slitherFalloffDistance = 20.0f;
    engine::AnimationCurve _slitherFalloffCurve;

    // The events of the current phase; none when the skin has no entry for it.
    const PhaseEvents* currentPhaseEvents() const;
    bool walkPlaying() const { return _walkPlaying; }
    const engine::AudioEventInstance& walkInstance() const { return _walkInstance; }
    // The falloff of the walk loop for a player at `distance` (0 without a player).
    float Falloff(float distance) const;

    void ChangeStateReceived(Actor_MonsterAI::MonsterState state);
    void MonsterPhaseChangeReceived(MonsterPhaseData2* phase);
    void FootStepReceived();
    void PlayEvent(const std::string& path);
    void PlayEvent(const std::string& path, float volume);

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    bool SmallPhase() const;
    float PlayerDistance(float verticalScale) const;
    void StopWalk();
    // Every leg's footsteps (a leg already heard is refused).
    void ListenToLegs();

    engine::Ref<Actor_Monster> _monster;
    engine::Ref<Actor_MonsterAI> _monsterAI;
    engine::AudioEventInstance _walkInstance;
    bool _walkPlaying = false;
    float _timeSinceRoar = 0.0f;
};
