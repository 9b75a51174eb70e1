/*
 * Passes data one way and clicks the other: TestAdvertService pushes its state in through Show,
 * and the button handlers send presses back to it. The overlay keeps no advert state of its own,
 * so a press changes nothing here until the service calls Show again.
 */
#include "engine/platform/test_advert_overlay.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/platform/test_advert_service.h"
#include "engine/ui/ui_operations.h"

namespace engine {

ENGINE_REGISTER_TYPE(TestAdvertOverlay);
ENGINE_UI_OPERATION(TestAdvertOverlay, Close);
ENGINE_UI_OPERATION(TestAdvertOverlay, Click);
ENGINE_UI_OPERATION(TestAdvertOverlay, CloseBanner);

void TestAdvertOverlay::Serialize(Archive& a) {
    Super::Serialize(a);
    a("bannerPanel", bannerPanel);
    a("bannerText", bannerText);
    a("advertPanel", advertPanel);
    a("advertTitle", advertTitle);
    a("countdownText", countdownText);
    a("underAgeText", underAgeText);
    a("closeLabel", closeLabel);
}

// Can be called every frame of a countdown, so panels are switched only when their active state
// differs, while texts are simply overwritten. A reference left unset is skipped.
void TestAdvertOverlay::Show(bool banner, bool advert, const std::string& title, const std::string& countdown,
                             const std::string& closeText, bool underAge) {
    const std::string ageLine = underAge ? "Under the age of consent: yes" : "Under the age of consent: no";
    if (bannerPanel && bannerPanel->activeSelf() != banner) bannerPanel->SetActive(banner);
    if (bannerText) bannerText->text = "Test banner  -  " + ageLine;
    if (advertPanel && advertPanel->activeSelf() != advert) advertPanel->SetActive(advert);
    if (advertTitle) advertTitle->text = title;
    if (countdownText) countdownText->text = countdown;
    if (underAgeText) underAgeText->text = ageLine;
    if (closeLabel) closeLabel->text = closeText;
}

// Looks the service up on each press; without one the press does nothing.
void TestAdvertOverlay::Close() {
    if (auto* s = TestAdvertService::Find()) s->CloseAdvert();
}

void TestAdvertOverlay::Click() {
    if (auto* s = TestAdvertService::Find()) s->ClickAdvert();
}

void TestAdvertOverlay::CloseBanner() {
    if (auto* s = TestAdvertService::Find()) s->CloseBanner();
}

}  // namespace engine
