#pragma once
// The settings menu: brightness, quality, music, effects and look sensitivity sliders, the
// rotation toggle, the language stepper and the privacy policy link. Changes apply at once
// (quality when the slider is let go) and the record is saved on close, when the screen goes
// away and when the game quits.
#include <vector>

#include "common/glossa/glossa_assigner_data.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui/menus/ui_menu.h"

class UI_Settings : public UI_Menu {
    ENGINE_TYPE(UI_Settings, UI_Menu)
  public:
    engine::Ref<engine::ui::Slider> _brightness;
    engine::Ref<engine::ui::Slider> _quality;
    engine::Ref<engine::ui::Slider> _musicVolume;
    engine::Ref<engine::ui::Slider> _SfxVolume;
    engine::Ref<engine::ui::Slider> _sensitivity;
    engine::Ref<engine::ui::Toggle> _autoRotationToggle;
    engine::Ref<engine::ui::Text> _language;
    GlossaAssignerData _languageGlossa;

    void Open() override;
    void Close() override;
    void ChangeLanguage(int direction);
    void OpenPrivacyURL();
    void UpdateLanguageText();

    void OnDestroy() override;
    void OnApplicationQuit() override;
    void Serialize(engine::Archive& a) override;

  private:
    void RemoveListeners();
    void QualityReleased(float value);
    std::vector<engine::Ref<engine::ui::Slider>> _sliders;
    std::vector<int> _listenerIds;
    int _toggleListener = 0;
    int _qualityListener = 0;
    bool _warnedNoLanguages = false;
    bool _openForChanges = false;
};
