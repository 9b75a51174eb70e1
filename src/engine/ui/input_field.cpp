/*
 * Keeps an editable string, its focus state and the label that displays it. Clicks and selection
 * lead to ActivateInputField, while deselection, Enter and Escape lead to DeactivateInputField.
 * Typing and deleting go through setText, so each edit is filtered as a whole string before it is
 * stored, shown and announced. The stored text stays separate from the label, which may hold stars
 * or a caret.
 */
#include "engine/ui/input_field.h"

#include <cctype>
#include <cmath>

#include "engine/core/archive.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/text/utf8.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(InputField);

void InputField::Serialize(Archive& a) {
    Super::Serialize(a);
    a("textComponent", textComponent);
    a("placeholder", placeholder);
    a("contentType", contentType);
    a("characterLimit", characterLimit);
    a("readOnly", readOnly);
    a("text", text_);
    a("onValueChanged", onValueChanged.persistentCalls);
    a("onEndEdit", onEndEdit.persistentCalls);
    a("onSubmit", onSubmit.persistentCalls);
}

void InputField::OnEnable() {
    Super::OnEnable();
    // Serialize fills text_ directly, so the rules are applied here before the text is shown.
    text_ = Filter(text_);
    UpdateLabel();
}

void InputField::LateUpdate() {
    Super::LateUpdate();
    // The caret depends on the clock, so the label is rebuilt even when the text has not changed.
    UpdateLabel();
}

std::string InputField::Filter(const std::string& input) const {
    std::string out;
    size_t count = 0;
    bool hasPoint = false;
    for (size_t i = 0; i < input.size();) {
        size_t start = i;
        char32_t c = text::DecodeUtf8(input, i);
        // The limit counts accepted code points, not bytes, and rejected characters do not use it
        // up.
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        // Control characters go for every content type, line breaks included, which keeps the
        // entry on one line.
        if (c < 0x20 || c == 0x7F) continue;
        bool ok = true;
        switch (contentType) {
            case ContentType::IntegerNumber:
                // A minus counts only as the first kept character, so "-1-2" becomes "-12".
                ok = (c >= '0' && c <= '9') || (c == '-' && out.empty());
                break;
            case ContentType::DecimalNumber:
                ok = (c >= '0' && c <= '9') || (c == '-' && out.empty()) || (c == '.' && !hasPoint);
                if (c == '.') hasPoint = true;
                break;
            case ContentType::Pin:
                ok = c >= '0' && c <= '9';
                break;
            case ContentType::Alphanumeric:
                ok = (c < 0x80 && std::isalnum(static_cast<int>(c)));
                break;
            default:
                break;
        }
        if (!ok) continue;
        out.append(input, start, i - start);
        ++count;
    }
    return out;
}

void InputField::setText(const std::string& t) {
    Set(t, true);
}
void InputField::SetTextWithoutNotify(const std::string& t) {
    Set(t, false);
}

void InputField::Set(const std::string& t, bool notify) {
    std::string f = Filter(t);
    // Comparing after filtering means that input which is wholly rejected raises no event.
    if (f == text_) return;
    text_ = std::move(f);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (auto* p = placeholder.get()) p->transitionAlpha = text_.empty() ? 1.0f : 0.0f;
    auto* label = textComponent.get();
    if (!label) return;
    std::string shown;
    if (contentType == ContentType::Password || contentType == ContentType::Pin) {
        // One star stands for each code point, so a multi-byte character does not show as several.
        shown.assign(text::Utf8Length(text_), '*');
    } else {
        shown = text_;
    }
    // A caret at the end blinks while the field takes text.
    if (focused_ && std::fmod(Time::unscaledTime(), 1.0f) < 0.5f) shown += "|";
    label->richText = false;
    label->text = shown;
}

void InputField::ActivateInputField() {
    if (readOnly || !IsInteractable()) return;
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    // OnSelect leads here as well, so this test limits the text input request to one per focus.
    if (!focused_) {
        focused_ = true;
        if (auto* es = EventSystem::current(); es && es->onTextInputWanted) es->onTextInputWanted(true);
    }
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Clearing the flag before the callbacks makes a nested call return at once, so onEndEdit is
    // raised once per focus.
    focused_ = false;
    if (auto* es = EventSystem::current(); es && es->onTextInputWanted) es->onTextInputWanted(false);
    UpdateLabel();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnSelect() {
    Super::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Super::OnDeselect();
    DeactivateInputField();
}

void InputField::OnKey(UiKey key) {
    if (!focused_) return;
    switch (key) {
        case UiKey::Backspace:
        case UiKey::Delete: {
            if (text_.empty()) return;
            size_t cut = text_.size() - 1;
            // Steps back over UTF-8 continuation bytes to the lead byte, so a two-byte character
            // is removed whole.
            while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80)
                --cut;
            setText(text_.substr(0, cut));
            break;
        }
        case UiKey::Enter: {
            // Copied before focus is given up, because an onEndEdit listener may change the text;
            // onSubmit gets what stood there at Enter.
            std::string t = text_;
            if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
                es->SetSelectedGameObject(nullptr);
            else
                DeactivateInputField();
            onSubmit.Invoke(t);
            break;
        }
        case UiKey::Escape:
            if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
                es->SetSelectedGameObject(nullptr);
            else
                DeactivateInputField();
            break;
        default:
            break;
    }
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_ || readOnly) return;
    // The joined string is filtered again, so a second point typed after "1.5" in a decimal field
    // changes nothing.
    setText(text_ + utf8);
}

}  // namespace engine::ui
