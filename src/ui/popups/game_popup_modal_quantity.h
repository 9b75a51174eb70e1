#pragma once
// A dialog with a quantity field and the running cost of that many at the unit price. The
// quantity is digits only, 1 to 99 (an empty field is 1); anything else leaves the confirm off.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "ui/popups/game_popup_modal.h"

class GamePopup_ModalQuantity : public GamePopup_Modal {
    ENGINE_TYPE(GamePopup_ModalQuantity, GamePopup_Modal)
  public:
    static constexpr int kMaxQuantity = 99;

    engine::Ref<engine::ui::InputField> _quantity;
    engine::Ref<engine::ui::Text> _cost;
    // Index 0 when the player cannot afford the total, 1 when he can.
    std::vector<glm::vec4> _costColors{{0.9f, 0.25f, 0.2f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    float cost = 0.0f;

    // The quantity typed: 1 for an empty field; 0 for anything that is not 1 to 99 in digits.
    int quantity() const;
    static int ParseQuantity(const std::string& text);
    // The price of `count` at `unitCost`, rounded to the nearest coin (a half to the even one):
    // the one total that the dialog checks and the store charges.
    static int TotalCost(float unitCost, int count);

    using GamePopup_Modal::Initialize;
    virtual void Initialize(Orvak::Glossa::GlossaData* title, Orvak::Glossa::GlossaData* description,
                            bool twoButton, float newCost, engine::ui::SpriteRef image = {});
    void SetButtonsActive(bool active) override;
    void UpdateCost();

    void Serialize(engine::Archive& a) override;

  private:
    int _listener = 0;
};
