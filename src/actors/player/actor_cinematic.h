#pragma once
// The player's three scripted sequences: entering the foyer when the level starts (2), entering
// the house through the front door (3, with the monster puppet) and entering the lab, which wins
// the run (4). While one runs the game is in the cinematic sub-state, movement is paused, the
// character input is held off and the tool rig plays the sequence's clip (the view follows it).
// 2 and 3 can be skipped from the HUD until 5 s before their end; a skip teleports with a fade and
// hands control back only once the player has been moved.
#include <functional>

#include <glm/vec3.hpp>

#include "actors/framework/actor_behaviour.h"
#include "actors/player/cinematic_monster.h"
#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "world/interactables/position_data.h"

class Actor_GameStats;
class Actor_Hud;
class Actor_Input;
class Actor_PlayerAnimation;
class Actor_PlayerMovement;
class Actor_Teleport;

class Actor_Cinematic : public ActorBehaviour {
    ENGINE_TYPE(Actor_Cinematic, ActorBehaviour)
  public:
    using CinematicEvent = Orvak::Common::Utility::SecureEvent<>;

    // The skip button hides this long before a sequence's end.
    static constexpr float kSkipHideBeforeEnd = 5.0f;
    // Cinematic 3's walk: seconds per metre (2 m/s).
    static constexpr float kShiftSecondsPerMetre = 0.5f;
    static constexpr float kWonDelay = 2.0f;
    // Where the puppet's root sits: under the hall grate, which its clip rises through.
    static constexpr glm::vec3 kCinematicMonsterPosition{-0.433f, -1.665f, -0.31f};

    CinematicEvent skipCinematicEvent;
    CinematicEvent startCinematic2Event;
    CinematicEvent endCinematic2Event;
    CinematicEvent startCinematic3Event;
    CinematicEvent endCinematic3Event;
    CinematicEvent startCinematic4Event;
    CinematicEvent endCinematic4Event;

    engine::Ref<PositionData> _cinematic2Start_PD;
    engine::Ref<PositionData> _cinematic2End_PD;
    engine::Ref<PositionData> _cinematic3Start_PD;
    engine::Ref<PositionData> _cinematic3End_PD;
    engine::Ref<PositionData> _cinematic4Start_PD;
    engine::Ref<PositionData> _cinematic4End_PD;  // not read: the run ends in the lab
    float _cinematic2Length = 12.0f;
    float _cinematic3Length = 10.0f;
    float _cinematic4Length = 9.0f;
    engine::Ref<engine::Template> _cinematicMonsterPrefab;

    // Called by the level when it starts; plays once per player.
    void StartCinematic2();
    // Called by the front door: walks the player to cinematic 3's start, then plays it.
    void StartShiftToTargetCinematic3();
    void StartCinematic3Routine();
    // Called in this order by the lab lock's final sequence.
    void StartCinematic4Event();
    void StartCinematic4Routine();

    // Skip handlers of the HUD's skip button.
    void EndCinematic2();
    void SkipCinematic3();

    // One-shot teleport listeners: each removes itself.
    void EndCinematic2Stuff(glm::vec3 position, float angle);
    void EndCinematic3Teleport(glm::vec3 position, float angle);
    void EndSkipCinematic3Stuff(glm::vec3 position, float angle);

    // The behaviour's single pending timer (scaled time); a new one replaces the old.
    void StartWaitAndCall(float wait, std::function<void()> callback);
    void StopWaitAndCall();

    bool cinematicRunning() const { return _cinematicRoutine.running(); }
    bool shifting() const { return _shiftRoutine.running(); }
    bool waitAndCallPending() const { return _removeSkipRoutine.running(); }
    bool enterFoyerCinematicPlayed() const { return _enterFoyerCinematicPlayed; }
    CinematicMonster* tempMonster() const { return _tempMonster.get(); }

    void AssignActorReferences(Actor* newActor) override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine Cinematic2Routine();
    engine::Routine Cinematic3Routine();
    engine::Routine Cinematic4Routine();
    engine::Routine ShiftRoutine(glm::vec3 target);
    engine::Routine CommonLoop(float length);
    engine::Routine WaitAndCall(float wait, std::function<void()> callback);

    // A length of zero or less plays as instant; logged once per sequence start.
    static float CheckedLength(float length, const char* field);
    void TeleportTo(const engine::Ref<PositionData>& pose, const char* field, bool useFading);
    void StartSkipHiding(float length);
    void BindSkipButton(void (Actor_Cinematic::*handler)());
    void ReleaseSkipButton();
    void PauseMovement(float length);
    void SpawnCinematicMonster();

    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_PlayerAnimation> _playerAnimation;
    engine::Ref<Actor_Teleport> _teleport;
    engine::Ref<Actor_PlayerMovement> _playerMovement;
    engine::Ref<Actor_GameStats> _gameStats;
    engine::Ref<Actor_Hud> _hud;

    engine::Coroutine _cinematicRoutine;
    engine::Coroutine _shiftRoutine;
    engine::Coroutine _removeSkipRoutine;
    engine::Ref<CinematicMonster> _tempMonster;
    bool _enterFoyerCinematicPlayed = false;
};
