/*
 * Boots the engine on a temporary data directory and builds a scene whose objects mostly carry
 * fixed ids, so a test can load a lighting scenario and look at what changed. The order in SetUp
 * matters: scenario files are copied before Boot, the scene is active before objects are created,
 * and the probes are tetrahedralized once they exist. Log capture starts last, which keeps
 * messages from the set-up out of it. WriteScenario and WriteText add further scenario folders
 * beside the copied ones.
 */
#pragma once
// A small lit scene for the lighting-scenario loader, over a data directory of its own that holds
// the scenario fixtures of tests/data/lighting. Scenario variants are the fixture's file with
// changes, written beside it.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/light.h"
#include "engine/render/light_probe_group.h"
#include "engine/render/light_probes.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/occlusion_culling.h"
#include "engine/render/static_batcher.h"
#include "support/engine_fixture.h"
#include "world/lighting/vexa_front_end.h"
#include "world/lighting/vexa_game_object.h"
#include "world/lighting/vexa_light.h"
#include "world/lighting/vexa_material.h"
#include "world/lighting/vexa_uid.h"

namespace quarb_test {

// Points into the source tree through a compile-time macro. SetUp copies from it, and the write
// helpers touch the copy alone.
inline std::filesystem::path LightingFixtures() {
    return std::filesystem::path(QUARB_SOURCE_DIR) / "tests" / "data" / "lighting";
}

class LightingSceneTest : public EngineTest {
  protected:
    // Boots with its own config in place of calling EngineTest::SetUp, because dataDir has to be
    // set before the engine starts.
    void SetUp() override {
        std::filesystem::copy(LightingFixtures(), data_.path() / "lighting",
                              std::filesystem::copy_options::recursive);
        engine::EngineConfig c = TestConfig();
        c.dataDir = data_.path();
        Boot(c);
        scenes().SetActiveScene(scenes().CreateScene("Lit"));
        BuildScene();
        engine::LightProbes::Get().Tetrahedralize();
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        EngineTest::TearDown();
    }

    static engine::GameObject* WithId(const std::string& name, const std::string& id) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<Vexa::Vexa_UID>()->m_uniqueId = id;
        return go;
    }
    // Starts black with alpha 1, so another colour set later shows as a difference. The asset
    // database owns the material.
    engine::Material* MaterialNamed(const std::string& name) {
        auto m = std::make_unique<engine::Material>("Unlit");
        m->setName(name);
        m->setColor({0, 0, 0, 1});
        return static_cast<engine::Material*>(
            eng().assets().Add(std::move(m), "materials/" + name + ".json"));
    }

    void BuildScene() {
        auto* manager = WithId("Lighting", "manager");
        vexa = manager->AddComponent<Vexa::Vexa_FrontEnd>();
        vexa->m_isVerbose = true;
        auto* held = manager->AddComponent<Vexa_Components::Vexa_Material>();
        glass = MaterialNamed("Glass.001");
        shade = MaterialNamed("Shade");
        // The third slot has no material, so code that walks the list meets an empty entry.
        held->materials = {{glass}, {shade}, {}};

        auto renderer = [&](const std::string& id) {
            auto* go = WithId(id, id);
            go->AddComponent<engine::MeshFilter>()->setPrimitive(engine::PrimitiveType::Cube);
            return go->AddComponent<engine::MeshRenderer>();
        };
        wall = renderer("wall");
        batched = renderer("batched");
        batched->gameObject()->setStatic(true);
        batched->setSharedMaterial(MaterialNamed("Stone"));
        batched->lightmapScaleOffset = {0.25f, 0.25f, 0.0f, 0.0f};
        // Runs once the static flag, material and lightmap placement are set, so the batcher sees
        // a finished renderer. Culling is refreshed first because the batcher is handed it.
        culling_.Refresh();
        batcher_.Update(culling_, /*areasChanged=*/true, nullptr);
        auto* lampObject = WithId("lamp", "lamp");
        lamp = lampObject->AddComponent<engine::Light>();
        lampObject->AddComponent<Vexa_Components::Vexa_Light>();
        // Unlike the lamp, this light has no Vexa_Light beside it, which gives tests both cases.
        bareLight = WithId("bareLight", "bareLight")->AddComponent<engine::Light>();
        toggled = WithId("switch", "switch");
        toggled->AddComponent<Vexa_Components::Vexa_GameObject>();
        // Has an id but no renderer, so a scenario can name an object that lacks one.
        WithId("noRenderer", "noRenderer");
        auto* probes = engine::GameObject::Create("Probes")->AddComponent<engine::LightProbeGroup>();
        probes->probePositions = {{0, 1, 0}, {4, 1, 0}};
    }

    // The fixture's scenario with `change` applied, as the folder `name`.
    void WriteScenario(const std::string& name, const std::function<void(engine::Json&)>& change) {
        // The variant starts as a copy of the files in Fixture, and then its mapconfig.txt is
        // rewritten. Overwriting is allowed, so a test can use the same name twice.
        auto folder = data_.path() / "lighting" / name;
        std::filesystem::create_directories(folder);
        for (auto& e : std::filesystem::directory_iterator(data_.path() / "lighting" / "Fixture"))
            std::filesystem::copy_file(e.path(), folder / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        auto j = engine::ReadJsonFile(folder / "mapconfig.txt");
        ASSERT_TRUE(j.ok()) << j.error();
        change(*j);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(folder / "mapconfig.txt") << j->dump(1);
    }
    // Takes the text as it is, so it can hold what is not valid JSON. No other fixture files are
    // copied along.
    void WriteText(const std::string& name, const std::string& text) {
        auto folder = data_.path() / "lighting" / name;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "mapconfig.txt") << text;
    }

    TempDir data_;
    engine::OcclusionCulling culling_;
    engine::StaticBatcher batcher_;
    Vexa::Vexa_FrontEnd* vexa = nullptr;
    engine::Material* glass = nullptr;
    engine::Material* shade = nullptr;
    engine::MeshRenderer* wall = nullptr;
    engine::MeshRenderer* batched = nullptr;
    engine::Light* lamp = nullptr;
    engine::Light* bareLight = nullptr;
    engine::GameObject* toggled = nullptr;
};

}  // namespace quarb_test
