// The menu host and its side screens: one menu at a time with its sounds, the sign-in panel,
// the credits, the settings screen and sharing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/glossa/glossa.h"
#include "common/glossa/glossa_settings_data.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/platform/browser.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/post_process_profile.h"
#include "systems/settings/brightness.h"
#include "systems/settings/settings.h"
#include "ui/menus/menu_fixture.h"
#include "ui/menus/menu_global.h"
#include "ui/menus/ui_credits.h"
#include "ui/menus/ui_settings.h"
#include "ui/menus/ui_signin.h"
#include "ui/menus/ui_social.h"

using Kind = engine::AudioRecord::Kind;
using Orvak::Glossa::GlossaLanguage;
using Orvak::Glossa::GlossaSettingsData;

namespace {

// Checks the menu host together with the screens opened through it. SetUp loads the host's scene
// and from then on records every value of setActiveEvent in raised, where true means a menu has
// opened and false that one was closed. The tests compare that list and the recorded sounds to
// show that a menu is opened or closed once and in the right order. The host and settings pointers
// belong to the scene and end with it.
class HostTest : public quarb_test::MenuTest {
  protected:
    // The base set-up has to run first, since it starts the engine and profile that LoadHost
    // needs. The listener is added after the load, so raised holds nothing from the start of the
    // scene.
    void SetUp() override {
        MenuTest::SetUp();
        host = LoadHost();
        settings = Find<UI_Settings>("Settings");
        MenuGlobal::setActiveEvent().AddListener(
            MenuGlobal::setActiveEvent().Bind(host, &raised, [this](bool b) { raised.push_back(b); }));
    }
    // Counts the one-shots of a path since the engine was set up, so the expected numbers are
    // running totals and not the sounds of the last step.
    size_t Sounds(const std::string& path) {
        return audio_->nullBackend()->RecordsOf(Kind::OneShot, path).size();
    }
    UI_Menu* Menu(const std::string& name) { return Find<UI_Menu>(name); }
    MenuGlobal* host = nullptr;
    UI_Settings* settings = nullptr;
    std::vector<bool> raised;
};

TEST_F(HostTest, OneMenuAtATimeWithOneOpenSoundEach) {
    auto* store = Menu("Store");
    host->OpenMenu(store);
    host->OpenMenu(settings);
    EXPECT_FALSE(store->isOpen());
    EXPECT_TRUE(settings->isOpen());
    EXPECT_EQ(host->currentMenu(), settings);
    EXPECT_EQ(Sounds(host->_openSfx), 2u);
    // Two trues in a row: moving from the store to the settings closes the first menu without
    // raising a false in between.
    EXPECT_EQ(raised, (std::vector<bool>{true, true}));
    host->CloseMenu();
    EXPECT_FALSE(settings->isOpen());
    // Closing with none open still sounds and tells the screens behind.
    host->CloseMenu();
    // One sound for each of the two CloseMenu calls, so the store made none when the settings
    // replaced it.
    EXPECT_EQ(Sounds(host->_closeSfx), 2u);
    EXPECT_EQ(raised, (std::vector<bool>{true, true, false, false}));
}

TEST_F(HostTest, EachFailedSignInShowsAPanelWhoseButtonRetriesAndRemovesIt) {
    // A successful sign-in must add no panel, which is why three results give a count of two.
    host->SignInResultReceived(true);
    host->SignInResultReceived(false);
    host->SignInResultReceived(false);
    Frames(1);
    // Searches every loaded scene, so it does not matter which one holds the panels. Objects
    // already marked for destruction are left out, because they can still be in a scene's list.
    auto panels = [] {
        int n = 0;
        for (auto* s : engine::Engine::Current().scenes().loadedScenes())
            for (auto& go : s->objects())
                if (go->GetComponent<UI_Signin>() && !go->destroyRequested()) ++n;
        return n;
    };
    EXPECT_EQ(panels(), 2);
    Tap("SigninButton");
    Frames(1);
    EXPECT_EQ(panels(), 1);
}

TEST_F(HostTest, TheCreditsScrollAndCloseThroughTheHostOnce) {
    auto* credits = Find<UI_Credits>("Credits");
    credits->_scrollSpeed = 1.0f;  // one second
    Tap("CreditsButton");
    EXPECT_EQ(host->currentMenu(), credits);
    ASSERT_NE(credits->creditsInstance(), nullptr);
    EXPECT_TRUE(credits->scrolling());
    ASSERT_TRUE(RunUntil([&] { return !credits->isOpen(); }, 120));
    EXPECT_EQ(host->currentMenu(), nullptr);
    // Exactly one false: the end of the scroll closes the credits through the host, and a second
    // close of their own would add another.
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    Frames(1);
    EXPECT_FALSE(Showing("CloseCreditsButton"));

    // The close button ends them early, the same way.
    raised.clear();
    // Opens the same screen a second time, so the finished scroll must not keep a new one from
    // starting.
    Tap("CreditsButton");
    Tap("CloseCreditsButton");
    EXPECT_EQ(host->currentMenu(), nullptr);
    EXPECT_FALSE(credits->scrolling());
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

TEST_F(HostTest, BrightnessMapsOntoMinusFiftyToFifty) {
    engine::PostProcessProfile profile;
    auto* go = engine::GameObject::Create("Display");
    auto* b = go->AddComponent<Brightness>();
    b->_profile = &profile;
    // The three points lie on the line (value - 0.5) * 100, so a slider in the middle gives a
    // brightness of 0.
    for (auto [value, expected] : {std::pair{0.0f, -50.0f}, {0.5f, 0.0f}, {1.0f, 50.0f}}) {
        // No frame runs before the check: the setting has to reach the component and its profile
        // within this call.
        Settings::AdjustBrightness(value);
        EXPECT_FLOAT_EQ(profile.brightness, expected) << value;
    }
}

TEST_F(HostTest, QualityAppliesOnlyWhenTheSliderIsLetGoAndSettingsSaveOnClose) {
    std::vector<float> applied;
    Settings::qualityChangedEvent().AddListener(
        Settings::qualityChangedEvent().Bind(settings, &applied, [&](float q) { applied.push_back(q); }));
    host->OpenMenu(settings);
    Frames(1);
    // The pointer positions below come from the slider's screen rectangle, which is only right
    // once the opened menu has been laid out.
    ui_->UpdateLayout();
    auto rect = settings->_quality->GetComponent<engine::ui::RectTransform>()->screenRect();
    // The press starts 12 units inside the left edge, so that it lands on the slider, and is then
    // dragged to the middle.
    glm::vec2 left{rect.xMin() + 12, rect.center().y}, middle = rect.center();
    ui_->events().ProcessPointer(0, left, engine::ui::PointerPhase::Began);
    ui_->events().ProcessPointer(0, middle, engine::ui::PointerPhase::Moved);
    EXPECT_TRUE(applied.empty());
    // Shows that the drag did move the slider, so the empty list above means the change is held
    // back and not that the pointer missed.
    EXPECT_LT(settings->_quality->value(), 0.9f);
    ui_->events().ProcessPointer(0, middle, engine::ui::PointerPhase::Ended);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_FLOAT_EQ(applied[0], settings->_quality->value());

    // Any change: saved when the menu closes, even with nothing changed.
    settings->_musicVolume->setValue(0.2f);
    EXPECT_FLOAT_EQ(Settings::data.musicVolume, 0.2f);
    // The new volume is in Settings::data at once, but the stored text must not contain it until
    // the menu closes.
    EXPECT_EQ(Stored("settings").find("\"musicVolume\":0.2"), std::string::npos);
    host->CloseMenu();
    EXPECT_NE(Stored("settings").find("\"musicVolume\":0.2"), std::string::npos);
}

// CloseMenu is never called here, so the unloading of the scene itself has to trigger the save.
// Only the stored text is read afterwards, because the host and settings pointers are gone by
// then.
TEST_F(HostTest, SettingsChangedWhileTheHostUnloadsAreSaved) {
    host->OpenMenu(settings);
    settings->_sensitivity->setValue(0.9f);
    scenes().UnloadSceneNow(scenes().GetSceneByName("MenuGlobal"));
    EXPECT_NE(Stored("settings").find("\"sensitivity\":0.9"), std::string::npos);
}

TEST_F(HostTest, TheLanguageStepsThroughTheListAndWrapsAround) {
    auto* list = GlossaSettingsData::instance();
    ASSERT_FALSE(list->languages.empty());
    const int n = static_cast<int>(list->languages.size());
    // Starts on the first language, so a step of -1 has to wrap round to the last one.
    Settings::AdjustLanguage(list->languages.front());
    settings->ChangeLanguage(-1);
    EXPECT_EQ(Settings::data.language, list->languages.back());
    EXPECT_EQ(Orvak::Glossa::Glossa::currentLanguage(), list->languages.back());
    EXPECT_EQ(settings->_language->text, "한국어");
    // A language not in the list counts as index -1.
    Settings::AdjustLanguage(GlossaLanguage::None);
    settings->ChangeLanguage(1);
    EXPECT_EQ(Settings::data.language, list->languages[0]);
    Settings::AdjustLanguage(GlossaLanguage::None);
    // From index -1 a step back gives -2, which wraps to n - 2. With three languages that is index
    // 1, the second last and not the last.
    settings->ChangeLanguage(-1);
    EXPECT_EQ(Settings::data.language, list->languages[static_cast<size_t>(n - 2)]);
    // No languages at all: nothing happens.
    auto saved = list->languages;
    list->languages.clear();
    settings->ChangeLanguage(1);
    settings->ChangeLanguage(1);
    EXPECT_EQ(Settings::data.language, saved[static_cast<size_t>(n - 2)]);
    list->languages = saved;
}

TEST_F(HostTest, LinksOpenOnlyAsWebLinksAndSharesGoToTheOutbox) {
    settings->OpenPrivacyURL();
    host->OpenDiscord();
    // The count is asserted before the first entry is read, because indexing an empty list would
    // be undefined.
    ASSERT_EQ(engine::Browser::opened().size(), 2u);
    EXPECT_EQ(engine::Browser::opened()[0].rfind("https://", 0), 0u);
    // Each text breaks one rule: nothing at all, a scheme other than http or https, no host, a
    // space in the host, or a single slash after the scheme.
    for (const char* bad :
         {"", "file:///etc/passwd", "javascript:alert(1)", "https://", "https://a b", "http:/x"})
        EXPECT_FALSE(engine::Browser::Open(bad)) << bad;
    // The scheme is matched without regard to case, and a path with a query is accepted.
    EXPECT_TRUE(engine::Browser::Open("HTTP://example.com/x?y=1"));

    Find<UI_Social>("MenuGlobalCanvas")->ShareLink();
    auto text = engine::ShareSheet::outbox() / "share-1.txt";
    ASSERT_TRUE(std::filesystem::exists(text));
    std::ifstream in(text);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    // The link has to follow the share text directly, so any space between them must be part of
    // kShareLinkText.
    EXPECT_NE(all.find(std::string("text: ") + UI_Social::kShareLinkText + "https://"), std::string::npos)
        << all;
}

}  // namespace
