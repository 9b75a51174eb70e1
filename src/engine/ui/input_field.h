#pragma once
// A one-line text entry. A press selects it and starts text input; typed text is appended at the
// end (within characterLimit and what contentType allows), Backspace removes the last character,
// Enter submits and Escape leaves. The placeholder shows while the text is empty.
#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Text;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public IKeyHandler,
                   public ITextInputHandler {
    ENGINE_TYPE(InputField, Selectable)
  public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin,
        Custom
    };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: no limit
    bool readOnly = false;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;
    UiEvent<std::string> onSubmit;

    void Serialize(Archive& a) override;
    void OnEnable() override;
    void LateUpdate() override;

    const std::string& text() const { return text_; }
    // Sets the text (filtered by content type and limit) and raises onValueChanged.
    void setText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnKey(UiKey key) override;
    void OnTextInput(const std::string& utf8) override;

    // The text after applying the content type's rules and the limit.
    std::string Filter(const std::string& input) const;

  private:
    void Set(const std::string& t, bool notify);
    void UpdateLabel();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine::ui
