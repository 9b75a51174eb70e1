#pragma once
// The main menu scene's conductor: menu music, the fade in, the age gate (whose answer tells the
// advert SDK whether the player is under the age of consent), and the intro that leads into the
// game behind the loading screen once a chapter is chosen. Its start-up hook loads the player's
// records before the first scene.
#include <optional>
#include <string>

#include "common/glossa/glossa_data.h"
#include "common/utility/secure_event.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_event_instance.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "ui/popups/game_popup_modal_input.h"

class MainMenu : public engine::Behaviour {
    ENGINE_TYPE(MainMenu, engine::Behaviour)
  public:
    static constexpr int kUnderAgeOfConsent = 14;

    engine::Ref<engine::Animator> _cameraAnim;
    engine::Ref<engine::ui::CanvasGroup> _menuCanvasGroup;
    float _leadInTime = 1.5f;
    float _timeToFadeMenu = 0.5f;
    engine::Ref<engine::Template> _modalInput;
    engine::Ref<engine::ui::RectTransform> _modalRect;
    engine::Ref<Orvak::Glossa::GlossaData> _verifyAge;
    engine::Ref<Orvak::Glossa::GlossaData> _ageMessage;
    std::string _menuMusicString = "event:/Music/Menu";
    std::string _openingCinematicSFXString;

    static Orvak::Common::Utility::SecureEvent<>& copaInitializedEvent() { return _copaInitializedEvent; }
    static Orvak::Common::Utility::StringEvent& overrideMusicEvent() { return _overrideMusicEvent; }
    // What the advert SDK was told: the saved age is below 14.
    static std::optional<bool> underAgeOfConsent() { return _underAgeOfConsent; }

    // Start-up hook, before the first scene: the profile, settings, inventory and skins, in order.
    static void Initialize();
    // An age typed into the gate: digits only; nothing for anything else (an empty field, a sign,
    // letters, more digits than an age has).
    static std::optional<int> ParseAge(const std::string& text);

    void Play();
    GamePopup_ModalInput* ageGate() const { return _modal.get(); }
    bool introStarted() const { return static_cast<bool>(_introCinematicRoutine); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

    static void Reset();

  private:
    void AgeCheck();
    void ConfirmAge();
    static void TellAdvertSdk();
    void PlayMusic(std::string eventPath);
    engine::Routine IntroCinematic();

    engine::Ref<GamePopup_ModalInput> _modal;
    engine::AudioEventInstance _musicInstance;
    engine::Coroutine _introCinematicRoutine;

    static inline Orvak::Common::Utility::SecureEvent<> _copaInitializedEvent;
    static inline Orvak::Common::Utility::StringEvent _overrideMusicEvent;
    static inline std::optional<bool> _underAgeOfConsent;
};

// Replaces the menu music with its own while its scene is loaded beside the main menu.
class MainMenu_OverrideMusic : public engine::Behaviour {
    ENGINE_TYPE(MainMenu_OverrideMusic, engine::Behaviour)
  public:
    std::string _music;
    void Start() override;
    void Serialize(engine::Archive& a) override;
};
