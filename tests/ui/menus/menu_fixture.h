#pragma once
// The front end over a fresh profile: the player's records loaded as at start-up, and helpers to
// load the menu scenes and reach their components.
#include <string>

#include "common/spine/camera_fading.h"
#include "common/spine/game_state.h"
#include "common/spine/scene_transition.h"
#include "engine/core/scene.h"
#include "systems/profile/save_info.h"
#include "ui/menus/menu_global.h"
#include "ui/ui_fixture.h"

namespace quarb_test {

class MenuTest : public UiGameTest {
  protected:
    void SetUp() override {
        UiGameTest::SetUp();
        StartUp();
    }
    // The start-up phases before the first scene, and the screen fades of the phase after it.
    void StartUp() {
        UiGameTest::StartUp();
        CameraFading::Initialize();
    }
    // A new process over the same profile (`fresh`: over an empty one).
    void Restart(bool fresh = false) {
        if (fresh) {
            engine::PlayerPrefs::DeleteAll();
            (void)engine::PlayerPrefs::Save();
        }
        Boot();
        AddUi();
        StartUp();
    }
    engine::Scene* Load(const std::string& scene) {
        auto r = scenes().LoadScene(scene);
        EXPECT_TRUE(r.ok()) << r.error();
        return r.ok() ? *r : nullptr;
    }
    // The menu host's scene, loaded and past its first frame.
    MenuGlobal* LoadHost() {
        Load("MenuGlobal");
        Frames(1);
        EXPECT_NE(MenuGlobal::instance(), nullptr);
        return MenuGlobal::instance();
    }
    template <class T>
    T* Find(const std::string& object) {
        auto* go = engine::GameObject::Find(object);
        EXPECT_NE(go, nullptr) << object;
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Runs frames until `done` or `limit` frames have passed; true when done.
    template <class F>
    bool RunUntil(F done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i)
            Frames(1);
        return done();
    }
    // Frames until the queued scene changes are served.
    void Settle(int limit = 600) {
        RunUntil(
            [] {
                return !Orvak::Common::Utility::SceneTransition::transitioning() &&
                       Orvak::Common::Utility::SceneTransition::queuedCount() == 0;
            },
            limit);
    }
};

}  // namespace quarb_test
