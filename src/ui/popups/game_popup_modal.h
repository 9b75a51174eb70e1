#pragma once
// A dialog: title, description, an optional picture and one or two buttons. Callers instantiate
// its template, then call Initialize and AddButtonEvents in that order. The dialog on top of
// the others answers the keyboard: Enter presses confirm, Escape presses cancel while it shows.
#include <functional>
#include <string>
#include <vector>

#include "common/glossa/glossa_assigner_data.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "ui/popups/game_popup.h"

class GamePopup_Modal : public GamePopup {
    ENGINE_TYPE(GamePopup_Modal, GamePopup)
  public:
    using Action = std::function<void()>;

    GlossaAssignerData _title;
    GlossaAssignerData _description;
    engine::Ref<engine::ui::Image> _image;
    engine::Ref<engine::ui::Button> _confirmButton;
    engine::Ref<engine::ui::Button> _cancelButton;
    engine::Ref<engine::ui::Text> _confirmText;
    engine::Ref<engine::ui::Text> _cancelText;

    virtual void Initialize(Orvak::Glossa::GlossaData* title, Orvak::Glossa::GlossaData* description,
                            bool twoButton, engine::ui::SpriteRef image = {});
    virtual void SetButtonsActive(bool active);
    virtual void ClearButtonEvents();

    void AddButtonEvents(Action confirmAction, Action cancelAction, bool closeOnButtonPress);
    void OverrideButtonText(const std::string& confirmText, const std::string& cancelText);
    void AppendToTitle(const std::string& newText);
    void AppendToDescription(const std::string& newText);

    // The dialog that takes the keyboard: the last opened of those still showing; null when none.
    static GamePopup_Modal* top();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    static std::vector<engine::Ref<GamePopup_Modal>>& Open();
};
