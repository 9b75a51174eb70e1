#pragma once
// A headless engine with physics and an empty scene for the multitool's targets, driven by
// hand (the vacuum passes no module).
#include <vector>

#include "ai/navigation/noise.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "support/engine_fixture.h"

namespace quarb_test {

class ModuleObjectFixture : public EngineTest {
  protected:
    bool loadAssets() const override { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        engine::PhysicsWorld::Get();
        scenes().SetActiveScene(scenes().CreateScene("Test"));
        Frames(1);
    }
    engine::GameObject* Object(const char* name, const glm::vec3& at = {0, 0, 0}) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->setPosition(at);
        return go;
    }
    engine::GameObject* Solid(const char* name, const glm::vec3& at, const char* layer = "Interactable") {
        auto* go = Object(name, at);
        go->setLayer(engine::Layers::NameToLayer(layer));
        go->AddComponent<engine::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
        return go;
    }
    // Calls `each` once per frame for `seconds` of game time.
    template <class F>
    void ForSeconds(float seconds, F&& each) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            each();
            Frames(1);
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

}  // namespace quarb_test
