/*
 * Prepares the text field, gives it the focus on Start and again in Update when nothing is
 * selected, and runs the refusal message as a coroutine whose handle tells invalidShowing whether
 * it is still up. Update runs the base dialog first, so Enter and Escape are handled before the
 * focus is looked at.
 */
#include "ui/popups/game_popup_modal_input.h"

#include "common/ui_animations/ui_animations.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

ENGINE_REGISTER_TYPE(GamePopup_ModalInput);

using Orvak::Common::Utility::UIAnimations;

void GamePopup_ModalInput::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_input", _input);
    a("_textCanvas", _textCanvas);
    a("_invalidCurve", _invalidCurve);
}

void GamePopup_ModalInput::OverrideInput(engine::ui::InputField::ContentType newType,
                                         const std::string& overrideText, int characterLimit) {
    auto* field = _input.get();
    if (!field) return;
    field->contentType = newType;
    field->characterLimit = characterLimit;
    // The text goes into the placeholder, not the entry; a placeholder that is not a Text keeps
    // its own.
    if (auto* placeholder = dynamic_cast<engine::ui::Text*>(field->placeholder.get()))
        placeholder->text = overrideText;
}

void GamePopup_ModalInput::Invalid() {
    // A second refusal restarts the message, so two fades do not run on one canvas group.
    if (_invalidRoutine) StopCoroutine(_invalidRoutine);
    _invalidRoutine = StartCoroutine(InvalidRoutine());
}

engine::Routine GamePopup_ModalInput::InvalidRoutine() {
    if (auto* group = _textCanvas.get()) co_await UIAnimations::Fade(group, _invalidCurve, 0.0f, 1.0f, 2.0f);
    // The wait keeps invalidShowing true for three seconds after the fade.
    co_await engine::WaitForSeconds{3.0f};
}

void GamePopup_ModalInput::Start() {
    Super::Start();
    if (auto* field = _input.get()) field->ActivateInputField();
}

void GamePopup_ModalInput::Update() {
    Super::Update();
    // Enter gives the focus up; the field takes it back while the dialog stays on top.
    auto* field = _input.get();
    auto* events = engine::ui::EventSystem::current();
    if (field && events && top() == this && !events->currentSelectedGameObject() && !isClosing())
        field->ActivateInputField();
}
