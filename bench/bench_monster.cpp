// The monster in the generated house: a whole frame while it charges the player, one active
// frame of the brain alone, and the patrol point choice with its path queries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "actors/framework/actor.h"
#include "actors/input/input_controller_character_editor.h"
#include "ai/monster/actor_monster.h"
#include "ai/monster/actor_monster_ai.h"
#include "common/game_events/game_event_info.h"
#include "common/spine/game_state.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "house_bench_fixture.h"

namespace {

using MS = Actor_MonsterAI::MonsterState;

// The house with the player in the hall and the monster out of hiding.
struct MonsterHouse : quarb_bench::HouseBench {
    Actor_MonsterAI* brain = nullptr;

    MonsterHouse() {
        if (!error.empty()) return;
        auto* player =
            engine->scenes().Instantiate("templates/Player.json", {0, 0, 8.0f}, glm::quat(1, 0, 0, 0));
        player->GetComponent<InputController_Character_Editor>()->setEnabled(false);
        GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
        engine->RunFrames(2);
        Actor* m = Actor_Monster::monster.get();
        brain = m ? m->GetBehaviour<Actor_MonsterAI>() : nullptr;
        if (!brain) {
            error = "no monster in the house";
            return;
        }
        brain->ExitStartingRoomReceived({});
        brain->WakeMonsterReceived();
        engine->RunFrames(2);
    }
};

void BM_HouseFrame_Monster(benchmark::State& state) {
    MonsterHouse h;
    if (!h.error.empty()) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    // A catch would end the pursuit and take the game into its cinematic: charge again, in free
    // roam, whenever it does.
    int charges = 0;
    int64_t active = 0;
    for (auto _ : state) {
        if (GameState::gameplaySubstate != GameState::GameplaySubstate::FreeRoam)
            GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
        if (h.brain->currentState() != MS::Charging) {
            h.brain->ChangeState(MS::Charging);
            ++charges;
        }
        active += h.brain->UpdateAIActive();
        h.engine->RunFrame();
    }
    state.counters["charges"] = charges;
    state.counters["active"] =
        static_cast<double>(active) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_HouseFrame_Monster)->Unit(benchmark::kMillisecond);

void BM_MonsterBrainStep(benchmark::State& state) {
    MonsterHouse h;
    if (!h.error.empty()) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    h.brain->ChangeState(MS::Charging);
    for (auto _ : state) {
        if (h.brain->currentState() != MS::Charging) h.brain->ChangeState(MS::Charging);
        h.brain->UpdateBehaviour();
    }
}
BENCHMARK(BM_MonsterBrainStep)->Unit(benchmark::kMicrosecond);

void BM_PatrolPointChoice(benchmark::State& state) {
    MonsterHouse h;
    if (!h.error.empty()) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(h.brain->PickNewPatrolPoint());
}
BENCHMARK(BM_PatrolPointChoice)->Unit(benchmark::kMicrosecond);

}  // namespace
