/*
 * Shows and hides a menu by switching its root panel's object. The object's own active flag is
 * read back as the open state, so nothing is stored here, and a menu without a root counts as
 * closed.
 */
#include "ui/menus/ui_menu.h"

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/ui_operations.h"

ENGINE_REGISTER_TYPE(UI_Menu);
ENGINE_UI_OPERATION(UI_Menu, Open);
ENGINE_UI_OPERATION(UI_Menu, Close);
ENGINE_UI_OPERATION(UI_Menu, SilentClose);

void UI_Menu::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_root", _root);
}

void UI_Menu::SetRootActive(bool active) {
    if (auto* root = _root.get()) root->gameObject()->SetActive(active);
}

bool UI_Menu::isOpen() const {
    auto* root = _root.get();
    return root && root->gameObject()->activeSelf();
}

void UI_Menu::Open() {
    SetRootActive(true);
}

void UI_Menu::Close() {
    SetRootActive(false);
}

void UI_Menu::SilentClose() {
    SetRootActive(false);
}
