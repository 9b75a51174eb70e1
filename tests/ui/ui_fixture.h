#pragma once
// A game process with the interface: the profile fixture's data, audio and records, plus the
// input service (scripted input) and the UI service on a 1920x1080 screen.
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_manager.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/ui_system.h"
#include "systems/profile_fixture.h"

namespace quarb_test {

class UiGameTest : public ProfileTest {
  protected:
    void SetUp() override {
        ProfileTest::SetUp();
        AddUi();
    }
    void AddUi() {
        auto manager = std::make_unique<engine::InputManager>();
        input_ = manager.get();
        eng().AddSubsystem(std::move(manager));
        ui_ = engine::ui::UiSystem::Install(eng());
        ui_->SetScreenSize({1920, 1080});
    }
    // Runs a script of input commands from the next frame on.
    void Script(const std::string& text) {
        auto s = engine::ScriptedInputSource::FromText(text, "test.script");
        ASSERT_TRUE(s.ok()) << s.error();
        input_->AddSource(std::move(*s));
    }
    // Presses and releases the pointer over a named element now, then runs a frame.
    void Tap(const std::string& name) {
        ui_->UpdateLayout();
        auto r = ui_->FindElementScreenRect(name);
        ASSERT_TRUE(r.has_value()) << name << " is not showing";
        ui_->events().ProcessPointer(0, r->center(), engine::ui::PointerPhase::Began);
        ui_->events().ProcessPointer(0, r->center(), engine::ui::PointerPhase::Ended);
        Frames(1);
    }
    bool Showing(const std::string& name) {
        ui_->UpdateLayout();
        return ui_->FindElementScreenRect(name).has_value();
    }
    void Frames(int n) { eng().RunFrames(n); }
    engine::SceneManager& scenes() { return eng().scenes(); }
    engine::GameObject* Instantiate(const std::string& path, engine::Transform* parent = nullptr) {
        auto r = scenes().Instantiate(path, parent);
        EXPECT_TRUE(r.ok()) << r.error();
        return r.ok() ? *r : nullptr;
    }

    engine::InputManager* input_ = nullptr;
    engine::ui::UiSystem* ui_ = nullptr;
};

}  // namespace quarb_test
