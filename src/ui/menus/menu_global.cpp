/*
 * Keeps one overlay menu open at a time and tells the screens behind it when that changes.
 * OpenMenu and CloseMenu swap _currentMenu, play a sound and send true or false through the static
 * setActiveEvent; CloseAll resets silently. Store requests and sign-in answers arrive as events,
 * so their senders need no pointer to the host. Those events are static and outlive a host, which
 * is why Awake subscribes and OnDestroy removes the same two listeners.
 */
#include "ui/menus/menu_global.h"

#include "common/spine/application_config_data.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "engine/platform/browser.h"
#include "engine/ui/ui_operations.h"
#include "systems/audio/fmod_event_manager.h"
#include "systems/authentication/authentication.h"
#include "ui/popups/game_popup_modal.h"
#include "ui/popups/menu_keys.h"
#include "ui/ui_templates.h"

ENGINE_REGISTER_TYPE(MenuGlobal);
ENGINE_UI_OPERATION(MenuGlobal, OpenMenu);
ENGINE_UI_OPERATION(MenuGlobal, CloseMenu);
ENGINE_UI_OPERATION(MenuGlobal, CloseAll);
ENGINE_UI_OPERATION(MenuGlobal, OpenDiscord);

namespace {
const engine::StaticResetRegistrar g_reset("MenuGlobal", &MenuGlobal::Reset);
}

void MenuGlobal::Reset() {
    _setActiveEvent.RemoveAllListeners();
    _openStoreEvent.RemoveAllListeners();
    _instance = nullptr;
}

bool MenuGlobal::menuOpen() {
    auto* host = _instance.get();
    return host && host->currentMenu();
}

void MenuGlobal::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_menus", _menus);
    a("_storeMenu", _storeMenu);
    a("_NotInitializedPopup", _NotInitializedPopup);
    a("_openSfx", _openSfx);
    a("_closeSfx", _closeSfx);
}

void MenuGlobal::Awake() {
    _instance = this;
    CloseAll();
    _openStoreEvent.AddListener(this, &MenuGlobal::OpenStore);
    Authentication::userAuthenticatedEvent().AddListener(this, &MenuGlobal::SignInResultReceived);
}

void MenuGlobal::OnDestroy() {
    _openStoreEvent.RemoveListener(this, &MenuGlobal::OpenStore);
    Authentication::userAuthenticatedEvent().RemoveListener(this, &MenuGlobal::SignInResultReceived);
    // A second host may already have taken over in its Awake, so a dying host clears the pointer
    // only if it is still its own.
    if (_instance.get() == this) _instance = nullptr;
}

void MenuGlobal::Update() {
    // The order matters: TakeEscape is reached only with a menu open and no dialog on top, so in
    // other cases the key is left for other readers.
    if (_currentMenu && !GamePopup_Modal::top() && MenuKeys::TakeEscape()) CloseMenu();
}

void MenuGlobal::OpenStore() {
    OpenMenu(_storeMenu.get());
}

void MenuGlobal::OpenMenu(UI_Menu* menu) {
    // The replaced menu is closed directly, not through CloseMenu, so listeners hear no false
    // between two menus.
    if (auto* current = _currentMenu.get()) current->Close();
    _currentMenu = menu;
    if (menu) menu->Open();
    FMODEventManager::PlayOneShot(_openSfx);
    _setActiveEvent.Invoke(true);
}

void MenuGlobal::CloseMenu() {
    if (auto* current = _currentMenu.get()) {
        // Cleared first: a menu whose Close asks the host to close again finds nothing open.
        _currentMenu = nullptr;
        current->Close();
    }
    _currentMenu = nullptr;
    FMODEventManager::PlayOneShot(_closeSfx);
    _setActiveEvent.Invoke(false);
}

void MenuGlobal::CloseAll() {
    // No sound and no event, unlike CloseMenu. Awake relies on this to start with the listed menus
    // closed.
    for (auto& m : _menus)
        if (auto* menu = m.get()) menu->SilentClose();
    _currentMenu = nullptr;
}

void MenuGlobal::OpenDiscord() {
    auto* config = ApplicationConfigData::instance();
    engine::Browser::Open(config ? config->communityLink : std::string());
}

void MenuGlobal::SignInResultReceived(bool success) {
    if (success || !_NotInitializedPopup) return;
    engine::Transform* parent = nullptr;
    // Beside the host's menus; under the host itself when it has none.
    for (auto& m : _menus)
        if (auto* menu = m.get()) {
            // The first live entry decides. If that menu has no parent, the search still ends and
            // the host's own transform is used below.
            parent = menu->transform()->parent();
            break;
        }
    if (!parent) parent = transform();
    UI_Templates::Instantiate(_NotInitializedPopup.get(), parent, "MenuGlobal");
}
