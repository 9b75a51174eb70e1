#pragma once
// The scrolling credits: an instance of the credits template moves up through the screen and the
// credits close through the host when it has passed, or early by the element's close button.
#include "engine/core/asset.h"
#include "engine/ui/rect_transform.h"
#include "ui/menus/ui_menu.h"

class UI_CreditsElement : public UI_Menu {
    ENGINE_TYPE(UI_CreditsElement, UI_Menu)
  public:
    engine::Ref<engine::ui::RectTransform> scrollPanel;

    // Ends the credits early: through the host, so they close once.
    void Close() override;
    void Serialize(engine::Archive& a) override;
};

class UI_Credits : public UI_Menu {
    ENGINE_TYPE(UI_Credits, UI_Menu)
  public:
    engine::Ref<engine::Template> _creditsTemplate;
    float _scrollSpeed = 0.05f;

    UI_CreditsElement* creditsInstance() const { return _creditsInstance.get(); }
    bool scrolling() const { return _creditsRoutine.running(); }

    void Open() override;
    void Close() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine CreditsRoutine();
    void Finished();
    engine::Ref<UI_CreditsElement> _creditsInstance;
    engine::Ref<engine::ui::RectTransform> _scrollPanel;
    engine::Coroutine _creditsRoutine;
};
