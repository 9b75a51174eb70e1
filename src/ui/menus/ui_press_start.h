#pragma once
// The press-start screen: once per process the logo, the legal text and the version fade in and
// `_touchesToOpen` touches open the chapter screen (and load the menu host); every later arrival
// at the main menu opens the chapter screen at once.
#include <string>
#include <vector>

#include "common/utility/secure_event.h"
#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/math/animation_curve.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "ui/menus/ui_menu.h"

class SpriteEvent : public Orvak::Common::Utility::SecureEvent<engine::ui::SpriteRef> {};

class UI_PressStart : public engine::Behaviour {
    ENGINE_TYPE(UI_PressStart, engine::Behaviour)
  public:
    engine::Ref<engine::GameObject> _pressStartCanvas;
    engine::Ref<engine::GameObject> _mainMenuCanvas;
    engine::Ref<engine::ui::Image> _logo;
    engine::Ref<engine::ui::CanvasGroup> _logoCg;
    engine::Ref<engine::ui::CanvasGroup> _legal;
    engine::Ref<engine::ui::CanvasGroup> _backer;
    float _introDelay = 0.5f;
    float _fadeSpeed = 1.0f;
    int _touchesToOpen = 2;
    engine::Ref<engine::ui::Text> _versionNumber;
    engine::Ref<UI_Menu> _chapterSelect;

    static inline bool hasShown = false;
    static SpriteEvent& overrideLogo() { return _overrideLogo; }
    static void Reset();

    void PressStart();
    void OpenMenu();

    void Awake() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void OverrideLogoReceived(engine::ui::SpriteRef sprite);
    engine::Routine ShowRoutine();
    int _touchCount = 0;
    static inline SpriteEvent _overrideLogo;
};

class UI_PressStart_LogoOverride : public engine::Behaviour {
    ENGINE_TYPE(UI_PressStart_LogoOverride, engine::Behaviour)
  public:
    engine::ui::SpriteRef _logo;
    void Awake() override;
    void Serialize(engine::Archive& a) override;
};

// The menu's logo eye: after a delay, forever, a random pause and then one of its triggers.
class UI_LogoEye : public engine::Behaviour {
    ENGINE_TYPE(UI_LogoEye, engine::Behaviour)
  public:
    engine::Ref<engine::Animator> _animator;
    std::vector<std::string> _triggers;
    std::vector<float> _minMaxTimes{2.0f, 5.0f};
    float _introDelay = 1.0f;

    void Start() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine EyeRoutine();
};

// The loading screen shows the current chapter's loading picture when it has one.
class UI_LoadingScreen : public engine::Behaviour {
    ENGINE_TYPE(UI_LoadingScreen, engine::Behaviour)
  public:
    engine::Ref<engine::ui::Image> _corkBoard;
    void Awake() override;
    void Serialize(engine::Archive& a) override;
};
