#pragma once
// The test adverts on screen: the banner strip and the full-screen advert with its countdown,
// the under-age line and the close button. Built from templates/platform/TestAdverts.json; its
// buttons call back into the TestAdvertService.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace engine {

class TestAdvertOverlay : public Behaviour {
    ENGINE_TYPE(TestAdvertOverlay, Behaviour)
  public:
    Ref<GameObject> bannerPanel;
    Ref<ui::Text> bannerText;
    Ref<GameObject> advertPanel;
    Ref<ui::Text> advertTitle;
    Ref<ui::Text> countdownText;
    Ref<ui::Text> underAgeText;
    Ref<ui::Text> closeLabel;

    // Shows the state of the service.
    void Show(bool banner, bool advert, const std::string& title, const std::string& countdown,
              const std::string& closeText, bool underAge);

    // Button handlers.
    void Close();
    void Click();
    void CloseBanner();

    void Serialize(Archive& a) override;
};

}  // namespace engine
