/*
 * Keeps a shared list of enabled dialogs in the order they were enabled; top() walks it from the
 * newest back to pick the one that answers the keyboard. Initialize fills the texts, buttons and
 * picture and then activates the object, which is how a dialog joins the list through OnEnable;
 * OnDisable takes it out again. The keys work by pressing the buttons, so what AddButtonEvents
 * attaches serves mouse and keyboard alike.
 */
#include "ui/popups/game_popup_modal.h"

#include <algorithm>

#include "common/glossa/glossa_auto_assigner.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "ui/popups/menu_keys.h"

ENGINE_REGISTER_TYPE(GamePopup_Modal);

using Orvak::Glossa::GlossaData;

namespace {

void SetObjectActive(engine::Component* c, bool active) {
    if (c && c->gameObject()) c->gameObject()->SetActive(active);
}

bool Usable(engine::ui::Button* b) {
    return b && b->gameObject()->activeInHierarchy() && b->IsInteractable();
}
}  // namespace

void GamePopup_Modal::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_title", _title);
    a("_description", _description);
    a("_image", _image);
    a("_confirmButton", _confirmButton);
    a("_cancelButton", _cancelButton);
    a("_confirmText", _confirmText);
    a("_cancelText", _cancelText);
}

std::vector<engine::Ref<GamePopup_Modal>>& GamePopup_Modal::Open() {
    static std::vector<engine::Ref<GamePopup_Modal>> open;
    return open;
}

GamePopup_Modal* GamePopup_Modal::top() {
    auto& open = Open();
    // Empty references go first, because the loop below calls each entry without a null check.
    std::erase_if(open, [](const engine::Ref<GamePopup_Modal>& m) { return !m; });
    // With A, B and C enabled in that order and C closing, the walk from the back skips C and
    // returns B.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        GamePopup_Modal* m = it->get();
        if (!m->isClosing() && m->isActiveAndEnabled()) return m;
    }
    return nullptr;
}

void GamePopup_Modal::OnEnable() {
    Super::OnEnable();
    auto& open = Open();
    // Removing any earlier entry keeps a dialog in the list once and moves it to the end when it
    // is enabled again.
    std::erase(open, engine::Ref<GamePopup_Modal>(this));
    open.emplace_back(this);
}

void GamePopup_Modal::OnDisable() {
    std::erase(Open(), engine::Ref<GamePopup_Modal>(this));
    Super::OnDisable();
}

void GamePopup_Modal::Update() {
    Super::Update();
    if (top() != this) return;
    if (MenuKeys::EnterPressed() && Usable(_confirmButton.get())) {
        _confirmButton->Press();
        return;
    }
    // A dialog without a way out (the age gate) still keeps the key from whatever lies behind.
    if (MenuKeys::TakeEscape() && Usable(_cancelButton.get())) _cancelButton->Press();
}

void GamePopup_Modal::Initialize(GlossaData* title, GlossaData* description, bool twoButton,
                                 engine::ui::SpriteRef image) {
    SetButtonsActive(true);
    _title.glossa = title;
    GlossaAutoAssigner::UpdateText(_title);
    _description.glossa = description;
    GlossaAutoAssigner::UpdateText(_description);
    // Checked after UpdateText has run, so that a null description or the no-text marker ends up
    // as a blank label.
    if (auto* label = _description.textLabel.get();
        label && (!description || label->text == GlossaData::kNoTextFound))
        label->text = " ";
    // This has to follow SetButtonsActive(true), which shows both buttons: a one-button dialog
    // hides cancel again here.
    SetObjectActive(_cancelButton.get(), twoButton);
    if (auto* img = _image.get()) {
        img->sprite = image;
        // No picture draws nothing rather than a blank square.
        img->setEnabled(static_cast<bool>(image));
    }
    gameObject()->SetActive(true);
}

void GamePopup_Modal::AddButtonEvents(Action confirmAction, Action cancelAction, bool closeOnButtonPress) {
    // A reused dialog, such as the quit question of the pause popup, would otherwise still run the
    // callbacks of its previous use.
    ClearButtonEvents();
    engine::Ref<GamePopup_Modal> self(this);
    // The caller's action is added ahead of this one, and it may already have destroyed the
    // dialog, so the reference is tested at the click.
    auto close = [self] {
        if (auto* m = self.get()) m->Close();
    };
    if (auto* b = _confirmButton.get()) {
        if (confirmAction) b->onClick.AddListener(std::move(confirmAction));
        if (closeOnButtonPress) b->onClick.AddListener(close);
    }
    if (auto* b = _cancelButton.get()) {
        if (cancelAction) b->onClick.AddListener(std::move(cancelAction));
        if (closeOnButtonPress) b->onClick.AddListener(close);
    }
}

void GamePopup_Modal::SetButtonsActive(bool active) {
    SetObjectActive(_confirmButton.get(), active);
    SetObjectActive(_cancelButton.get(), active);
}

void GamePopup_Modal::ClearButtonEvents() {
    if (auto* b = _confirmButton.get()) b->onClick.RemoveAllListeners();
    if (auto* b = _cancelButton.get()) b->onClick.RemoveAllListeners();
}

void GamePopup_Modal::OverrideButtonText(const std::string& confirmText, const std::string& cancelText) {
    // An empty string leaves that label as it is.
    if (auto* t = _confirmText.get(); t && !confirmText.empty()) t->text = confirmText;
    if (auto* t = _cancelText.get(); t && !cancelText.empty()) t->text = cancelText;
}

void GamePopup_Modal::AppendToTitle(const std::string& newText) {
    if (auto* t = _title.textLabel.get()) t->text += newText;
}

void GamePopup_Modal::AppendToDescription(const std::string& newText) {
    if (auto* t = _description.textLabel.get()) t->text += " " + newText;
}
