// One headless frame of the house with the player walking and vacuuming: physics, the player's
// actor with its multitool, the navigation world idle.
#include <benchmark/benchmark.h>

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "actors/framework/actor.h"
#include "actors/input/input_controller_character_editor.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/multitool/modules/actor_multi_tool_module_slime_vac.h"
#include "actors/multitool/multi_tool_database.h"
#include "actors/player/actor_input.h"
#include "common/spine/game_state.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"

#include "house_bench_fixture.h"

namespace {

// Times whole engine frames of the house while the player walks in circles with the vacuum button
// held. The navigation meshes are built, the player placed and the vacuum taken before the loop,
// so none of that is timed. Input is written straight into the character's input system, and a
// closing counter tells whether the vacuum was running.
void BM_HouseFrame_Player(benchmark::State& state) {
    std::string error;
    auto eng = quarb_bench::StartHeadless(error);
    if (!eng) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto house = eng->scenes().LoadScene("FarmHouse");
    if (!house) {
        state.SkipWithError(house.error().c_str());
        return;
    }
    eng->scenes().SetActiveScene(*house);
    for (auto* surface : engine::NavMeshSurface::activeSurfaces())
        (void)surface->BuildNavMesh();
    auto* player = eng->scenes().Instantiate("templates/Player.json", {0, 0, -5.4f}, glm::quat(1, 0, 0, 0));
    // Switched off before the first frame, since the axes and the button are driven by hand below.
    player->GetComponent<InputController_Character_Editor>()->setEnabled(false);
    auto* input = player->GetComponent<Actor>()->GetBehaviour<Actor_Input>()->inputSystem_Character();
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
    // Walk forward while turning: circles through the foyer, brushing its walls.
    input->moveAxis.setAxisRaw({0.0f, 1.0f});
    input->cameraAxis.setAxisRaw({0.6f, 0.0f});
    // With the slime vacuum on, pulling at the front door's slimes ahead (the vacuum's range).
    auto* tool = player->GetComponent<Actor>()->GetBehaviour<Actor_MultiTool>();
    auto* vacuum =
        MultiToolDatabase::instance() ? MultiToolDatabase::instance()->GetEntry("SlimeVac") : nullptr;
    // The interaction point lies 0.9 m along z from the player's start. A missing tool, database
    // or entry, or a refused interaction, skips the benchmark, as the frames would not include
    // vacuuming.
    if (!tool || !vacuum || !tool->InteractWithModule(vacuum, {0, 0.5f, -4.5f})) {
        state.SkipWithError("no slime vacuum to take");
        return;
    }
    eng->RunFrames(30);
    // Pressed once ahead of the loop, so even the first timed update repeats an earlier press.
    input->useModule.UpdateButton(true);
    for (auto _ : state) {
        input->useModule.UpdateButton(true);
        eng->RunFrame();
    }
    auto* module = player->GetComponent<Actor>()->GetBehaviour<Actor_MultiToolModule_SlimeVac>();
    // Read before the engine is released, while the module still exists; 0 means the vacuum was
    // not running at the end.
    state.counters["vacuuming"] = module && module->vacuuming() ? 1 : 0;
    eng.reset();
    engine::StaticReset::ResetAll();
}
BENCHMARK(BM_HouseFrame_Player)->Unit(benchmark::kMillisecond);

}  // namespace
