#pragma once
// A dialog with a text field and an "invalid" message that flashes when the caller refuses the
// entry. The caller reads the field itself. The field takes the keyboard while the dialog is on
// top, so typing goes straight into it.
#include <string>

#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "ui/popups/game_popup_modal.h"

class GamePopup_ModalInput : public GamePopup_Modal {
    ENGINE_TYPE(GamePopup_ModalInput, GamePopup_Modal)
  public:
    engine::Ref<engine::ui::InputField> _input;
    engine::Ref<engine::ui::CanvasGroup> _textCanvas;
    engine::AnimationCurve _invalidCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    engine::ui::InputField* input() const { return _input.get(); }

    void OverrideInput(engine::ui::InputField::ContentType newType, const std::string& overrideText,
                       int characterLimit);
    void Invalid();
    bool invalidShowing() const { return _invalidRoutine.running(); }

    void Start() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine InvalidRoutine();
    engine::Coroutine _invalidRoutine;
};
