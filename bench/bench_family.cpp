// A whole frame of the generated house with the player, the monster charging and the seven
// family members from their templates, some running from the player and the rest cowering.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "actors/family/family_database.h"
#include "actors/framework/actor.h"
#include "actors/input/input_controller_character_editor.h"
#include "ai/family/actor_family_ai.h"
#include "ai/monster/actor_monster.h"
#include "ai/monster/actor_monster_ai.h"
#include "common/game_events/game_event_info.h"
#include "common/spine/game_state.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "house_bench_fixture.h"

namespace {

using FS = Actor_FamilyAI::FamilyState;
using MS = Actor_MonsterAI::MonsterState;

void BM_HouseFrame_Full(benchmark::State& state) {
    quarb_bench::HouseBench h;
    // The fixture reports a failed set-up through this text; the engine must not be used unless it
    // is empty.
    if (!h.error.empty()) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    auto* player =
        h.engine->scenes().Instantiate("templates/Player.json", {0, 0, 8.0f}, glm::quat(1, 0, 0, 0));
    // Switches off the player's own input component, so the player does not act on input during
    // the run.
    player->GetComponent<InputController_Character_Editor>()->setEnabled(false);
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
    h.engine->RunFrames(2);
    // Looked up after two frames have run with the player in the scene. Both the monster's brain
    // and the family database are needed below, hence the joint check.
    Actor* m = Actor_Monster::monster.get();
    auto* brain = m ? m->GetBehaviour<Actor_MonsterAI>() : nullptr;
    auto* db = FamilyDatabase::instance();
    if (!brain || !db) {
        state.SkipWithError("no monster or no family in the house");
        return;
    }
    brain->ExitStartingRoomReceived({});
    brain->WakeMonsterReceived();
    std::vector<Actor_FamilyAI*> family;
    float x = -3.0f;
    for (auto& member : db->familyMembers) {
        // Members stand in a row at z = 7, one unit apart from x = -3, so seven of them end at x =
        // 3. `x` moves on even if a member is skipped, which leaves a gap and not an overlap.
        const glm::vec3 at{x, 0.0f, 7.0f};
        x += 1.0f;
        auto* go = h.engine->scenes().Instantiate(member->prefab->path(), at, glm::quat(1, 0, 0, 0));
        auto* ai = go ? go->GetComponent<Actor>()->GetBehaviour<Actor_FamilyAI>() : nullptr;
        // A template that fails to instantiate or has no family brain is left out; the "members"
        // counter shows how many really took part.
        if (!ai) continue;
        ai->SpawnFamilyMember(at, at + glm::vec3(0.0f, 1.0f, 1.0f));
        family.push_back(ai);
    }
    // Untimed warm-up: the members get through their spawning before the loop starts to force
    // states on them.
    h.engine->RunFrames(160);  // out, screamed and running
    int running = 0;
    for (auto _ : state) {
        // A frame can move the game out of free roam or the monster out of its charge. Both are
        // put back before the next frame, and only when they differ, so that a state is not
        // entered afresh in every iteration.
        if (GameState::gameplaySubstate != GameState::GameplaySubstate::FreeRoam)
            GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
        if (brain->currentState() != MS::Charging) brain->ChangeState(MS::Charging);
        // Half run, half cower.
        for (size_t i = 0; i < family.size(); ++i) {
            // Even indices run and odd ones cower: of seven members, 0, 2, 4 and 6 run and the
            // other three cower.
            const FS want = i % 2 ? FS::Cowering : FS::RunningAway;
            if (family[i]->currentState() != want) family[i]->ChangeState(want);
        }
        h.engine->RunFrame();
        // Counted after the frame, so a member that left the running state during it is not
        // included. The "running" counter is the average per frame, and an average below the
        // number set to run shows that the frame ended some of the runs.
        for (auto* f : family)
            running += f->currentState() == FS::RunningAway;
    }
    state.counters["members"] = static_cast<double>(family.size());
    state.counters["running"] =
        static_cast<double>(running) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_HouseFrame_Full)->Unit(benchmark::kMillisecond);

}  // namespace
