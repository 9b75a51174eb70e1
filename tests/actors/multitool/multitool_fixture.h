#pragma once
// The player from its template with the multitool and its modules from the project's data, on a
// floor in free roam, with the module data by id, button presses, targets in front of the
// camera and the noises made recorded.
#include <string>
#include <vector>

#include "actors/multitool/actor_fps_raycaster.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/multitool/modules/actor_multi_tool_module.h"
#include "actors/multitool/multi_tool_database.h"
#include "actors/multitool/multi_tool_object_reference.h"
#include "actors/player/player_fixture.h"
#include "ai/navigation/noise.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/physics/box_collider.h"

namespace quarb_test {

struct MadeNoise {
    glm::vec3 position;
    float radius;
};

class MultiToolFixture : public PlayerFixture {
  protected:
    // 0.3 s of cooldown at 1/60 s a frame, and a frame to spare.
    static constexpr int kCooldownFrames = 20;

    void SetUp() override {
        PlayerFixture::SetUp();
        auto audio = std::make_unique<engine::AudioEngine>(std::make_unique<engine::NullAudioBackend>(),
                                                           SourceData());
        ASSERT_TRUE(audio->LoadBanks().ok());
        eng().AddSubsystem(std::move(audio));
        noises().clear();
        Noise::noiseEvent().AddListener(&Heard);
        Floor();
        Spawn();
        FreeRoam();
        tool = actor->GetBehaviour<Actor_MultiTool>();
        raycaster = actor->GetBehaviour<Actor_FPSRaycaster>();
        Frames(1);
    }

    // The player again, with fields of its multitool (template id 14) overridden.
    void Respawn(const engine::Json& multitoolFields) {
        engine::Object::DestroyImmediate(player);
        engine::Json doc = {
            {"objects",
             engine::Json::array(
                 {{{"id", 1},
                   {"template", "templates/Player.json"},
                   {"overrides", engine::Json::array({{{"target", 14}, {"fields", multitoolFields}}})}}})}};
        auto scene = scenes().LoadSceneFromJson("Respawned", doc, "respawned.json");
        ASSERT_TRUE(scene.ok()) << scene.error();
        scenes().SetActiveScene(*scene);
        player = engine::GameObject::Find("Player");
        actor = player->GetComponent<Actor>();
        input = actor->GetBehaviour<Actor_Input>();
        system = input->inputSystem_Character();
        player->GetComponent<InputController_Character_Editor>()->setEnabled(false);
        tool = actor->GetBehaviour<Actor_MultiTool>();
        raycaster = actor->GetBehaviour<Actor_FPSRaycaster>();
        Frames(1);
    }

    static MultiToolModuleData* Data(const std::string& id) {
        return MultiToolDatabase::instance()->GetEntry(id);
    }
    // Takes the module as from a pickup in front of the player and lets the cooldown pass.
    bool Take(const std::string& id, const glm::vec3& at = {0, 0.5f, 1.2f}) {
        bool taken = tool->InteractWithModule(Data(id), at);
        Frames(kCooldownFrames);
        return taken;
    }
    template <class T>
    T* Module() const {
        return actor->GetBehaviour<T>();
    }
    // One frame with the button down, then released.
    void Press(Orvak::Common::Input::InputButton& button) {
        button.UpdateButton(true);
        Frames(1);
        button.UpdateButton(false);
    }
    void Hold(Orvak::Common::Input::InputButton& button, int frames) {
        for (int i = 0; i < frames; ++i) {
            button.UpdateButton(true);
            Frames(1);
        }
    }
    std::vector<std::string> SlotIds() const {
        std::vector<std::string> ids;
        for (auto& s : tool->moduleSlots())
            ids.push_back(s.locked ? "locked" : s.HasModule() ? s.equippedModuleData->id : "empty");
        return ids;
    }
    // A target of type T in front of the camera (eye height 1.6 m) on the "Interactable" layer.
    template <class T>
    T* Target(const char* name, const glm::vec3& at, const glm::vec3& size = {0.4f, 0.4f, 0.1f}) {
        auto* box = Box(name, at, size, "Interactable", true);
        return box->gameObject()->AddComponent<T>();
    }

    static std::vector<MadeNoise>& noises() {
        static std::vector<MadeNoise> n;
        return n;
    }
    static void Heard(glm::vec3 position, float radius) { noises().push_back({position, radius}); }

    Actor_MultiTool* tool = nullptr;
    Actor_FPSRaycaster* raycaster = nullptr;
};

}  // namespace quarb_test
