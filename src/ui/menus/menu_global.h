#pragma once
// The host of the overlay menus (settings, store, credits and the like): one open at a time,
// open and close sounds, `setActiveEvent` for the screens behind, the store on request, and a
// sign-in panel per failed sign-in. Escape closes the open menu when no dialog is on top.
#include <string>
#include <vector>

#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "ui/menus/ui_menu.h"

class MenuGlobal : public engine::Behaviour {
    ENGINE_TYPE(MenuGlobal, engine::Behaviour)
  public:
    std::vector<engine::Ref<UI_Menu>> _menus;
    engine::Ref<UI_Menu> _storeMenu;
    engine::Ref<engine::Template> _NotInitializedPopup;
    std::string _openSfx = "event:/UI/Click";
    std::string _closeSfx = "event:/UI/Back";

    static Orvak::Common::Utility::BoolEvent& setActiveEvent() { return _setActiveEvent; }
    static Orvak::Common::Utility::SecureEvent<>& openStoreEvent() { return _openStoreEvent; }
    // The loaded host, if any.
    static MenuGlobal* instance() { return _instance.get(); }
    // A menu of the loaded host is open.
    static bool menuOpen();
    static void Reset();

    UI_Menu* currentMenu() const { return _currentMenu.get(); }
    void OpenMenu(UI_Menu* menu);
    void CloseMenu();
    void CloseAll();
    void OpenDiscord();
    // The answer of a games-service sign-in.
    void SignInResultReceived(bool success);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void OpenStore();
    engine::Ref<UI_Menu> _currentMenu;
    static inline Orvak::Common::Utility::BoolEvent _setActiveEvent;
    static inline Orvak::Common::Utility::SecureEvent<> _openStoreEvent;
    static inline engine::Ref<MenuGlobal> _instance;
};
