/*
 * Turns the typed quantity into a total and enables the confirm button when the coins cover it.
 * Initialize stores the unit price and listens to the field; a change then runs UpdateCost, which
 * parses the entry, works out the total and sets the cost label, its colour and the button.
 */
#include "ui/popups/game_popup_modal_quantity.h"

#include <cmath>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/text/format.h"
#include "systems/profile/coins.h"

ENGINE_REGISTER_TYPE(GamePopup_ModalQuantity);

void GamePopup_ModalQuantity::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_quantity", _quantity);
    a("_cost", _cost);
    a("_costColors", _costColors);
}

int GamePopup_ModalQuantity::ParseQuantity(const std::string& text) {
    if (text.empty()) return 1;
    // Digits only, and no further than the largest quantity: a sign or a huge number is refused
    // here rather than read into something that pays out.
    if (text.size() > 2) return 0;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        // For "42" the value goes 0, 4, 42; "05" gives 5, while "00" gives 0 and fails the range
        // check below.
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= kMaxQuantity ? value : 0;
}

int GamePopup_ModalQuantity::quantity() const {
    auto* field = _quantity.get();
    return ParseQuantity(field ? field->text() : std::string());
}

int GamePopup_ModalQuantity::TotalCost(float unitCost, int count) {
    double exact = static_cast<double>(unitCost) * count;
    double low = std::floor(exact);
    double rest = exact - low;
    // At a unit price of 0.5, three cost 1.5 and round up to 2 since 1 is odd, while five cost 2.5
    // and stay at 2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(low, 2.0) != 0.0)) low += 1.0;
    return static_cast<int>(low);
}

void GamePopup_ModalQuantity::Initialize(Orvak::Glossa::GlossaData* title,
                                         Orvak::Glossa::GlossaData* description, bool twoButton,
                                         float newCost, engine::ui::SpriteRef image) {
    GamePopup_Modal::Initialize(title, description, twoButton, std::move(image));
    cost = newCost;
    if (auto* t = _cost.get()) t->text = engine::text::Format::Number(cost);
    if (auto* field = _quantity.get()) {
        // Initialize can run again on the same dialog; the old listener goes first so that one
        // change does not update twice.
        if (_listener) field->onValueChanged.RemoveListener(_listener);
        engine::Ref<GamePopup_ModalQuantity> self(this);
        _listener = field->onValueChanged.AddListener([self](std::string) {
            if (auto* m = self.get()) m->UpdateCost();
        });
    }
}

void GamePopup_ModalQuantity::UpdateCost() {
    int count = quantity();
    int total = TotalCost(cost, count);
    // A refused entry has count 0 and so total 0; the count test turns it down without asking
    // about coins.
    bool affordable = count > 0 && Coins::HasCoins(total);
    if (auto* t = _cost.get()) {
        t->text = engine::text::Format::Integer(total);
        if (_costColors.size() >= 2) t->color = _costColors[affordable ? 1 : 0];
    }
    // The base Update tests IsInteractable before it presses, so this also stops Enter from
    // confirming.
    if (auto* b = _confirmButton.get()) b->interactable = affordable;
}

void GamePopup_ModalQuantity::SetButtonsActive(bool active) {
    GamePopup_Modal::SetButtonsActive(active);
    if (auto* f = _quantity.get()) f->gameObject()->SetActive(active);
    if (auto* t = _cost.get()) t->gameObject()->SetActive(active);
}
