/*
 * Splits the difficulty choice into a screen and the elements it creates from a template, one for
 * each mode. The two don't call back and forth: an element sets the mode in Difficulty, and both
 * sides redraw from its change event. The public fields are the ones Serialize reads or writes,
 * while the private ones hold state that lasts only while the program runs. Other screens follow
 * this one through difficultyActiveEvent and showing().
 */
#pragma once
// The difficulty screen: the modes the current chapter allows, the current one marked, its
// monster texts, the family members needed and the player's best record for that chapter and
// mode. Tapping a mode makes it current.
#include <string>
#include <vector>

#include "common/glossa/glossa_assigner_data.h"
#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "systems/difficulty/difficulty_mode_data.h"
#include "ui/menus/ui_menu.h"

class UI_DifficultyElement : public engine::Behaviour {
    ENGINE_TYPE(UI_DifficultyElement, engine::Behaviour)
  public:
    engine::Ref<DifficultyModeData> _data;
    engine::Ref<engine::ui::Image> _selector;
    GlossaAssignerData _text;
    // Unselected color first, selected second; Refresh needs both entries before it touches the
    // label.
    std::vector<glm::vec4> _textColors{{0.7f, 0.72f, 0.78f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};

    void Initialize(DifficultyModeData* mode);
    void Refresh();
    void SelectMode();
    bool selected() const;

    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    // The argument is ignored because Refresh compares against Difficulty::currentMode() itself.
    void ModeChanged(DifficultyModeData*) { Refresh(); }
    bool _listening = false;
};

class UI_Difficulty : public UI_Menu {
    ENGINE_TYPE(UI_Difficulty, UI_Menu)
  public:
    engine::Ref<engine::ui::Text> _monsterSpeed;
    engine::Ref<engine::ui::Text> _monsterAgression;
    engine::Ref<engine::ui::Text> _slimesNeeded;
    engine::Ref<engine::ui::Text> _scoreValue;
    engine::Ref<engine::ui::Text> _slimesValue;
    engine::Ref<engine::ui::Text> _timeValue;
    engine::Ref<engine::GameObject> _familyNeededTitle;
    GlossaAssignerData _slimesCollected;
    engine::Ref<engine::Template> _elementTemplate;
    engine::Ref<engine::ui::RectTransform> _difficultiesRoot;
    engine::Ref<Orvak::Glossa::GlossaData> _slimesFoundData;
    // Caption for the chapter with kPresentsId; _slimesFoundData serves the others.
    engine::Ref<Orvak::Glossa::GlossaData> _presentsFoundData;

    static Orvak::Common::Utility::BoolEvent& difficultyActiveEvent() { return _difficultyActiveEvent; }
    // The difficulty screen of the loaded main menu is open.
    static bool showing() { return _showing && _showing->isOpen(); }
    static void Reset() { _difficultyActiveEvent.RemoveAllListeners(); }

    const std::vector<engine::Ref<UI_DifficultyElement>>& elements() const { return _elements; }

    void Open() override;
    void Close() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void ShowMode(DifficultyModeData* mode);
    void HostActiveReceived(bool active);
    // Filled by Open. Close destroys the objects before clearing the list, since dropping the
    // references alone isn't what removes them from the scene.
    std::vector<engine::Ref<UI_DifficultyElement>> _elements;
    static inline Orvak::Common::Utility::BoolEvent _difficultyActiveEvent;
    // Set by Open and left in place by Close, so a non-null value doesn't mean open; showing()
    // therefore asks isOpen() as well.
    static inline engine::Ref<UI_Difficulty> _showing;
};
