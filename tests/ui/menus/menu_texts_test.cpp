// Every text of the menus shows in each of the ten languages with glyphs for all its characters,
// and the one-line labels fit their boxes.
#include <gtest/gtest.h>

#include <functional>

#include "common/glossa/glossa.h"
#include "common/glossa/glossa_data.h"
#include "engine/text/text_layout.h"
#include "engine/ui/text.h"
#include "ui/menus/menu_fixture.h"
#include "ui/menus/menu_global.h"
#include "ui/menus/ui_difficulty.h"
#include "ui/menus/ui_press_start.h"

using Orvak::Glossa::Glossa;
using Orvak::Glossa::GlossaLanguage;

namespace {

// Loads the main menu and the menu host once, then walks the languages, showing one screen at a
// time and inspecting the enabled texts in the loaded scenes after a frame. The host's menus come
// first and the difficulty screen last, as it belongs outside the host and needs the host's menu
// closed.
class MenuTextsTest : public quarb_test::MenuTest {};

TEST_F(MenuTextsTest, EveryShownTextHasItsGlyphsInEveryLanguage) {
    SaveInfo::SetAge(30);
    UI_PressStart::hasShown = true;
    Load("MainMenu");
    Load("MenuGlobal");
    Frames(2);
    // Every host menu open once, so their texts are laid out too.
    auto* host = MenuGlobal::instance();
    for (int language = 1; language <= 10; ++language) {
        auto lang = static_cast<GlossaLanguage>(language);
        Glossa::SetLanguage(lang);
        std::vector<std::function<void()>> screens;
        // The raw pointer is captured by value because the function runs after this loop variable
        // is gone; the host keeps ownership of the menu.
        for (auto& menu : host->_menus)
            screens.push_back([host, m = menu.get()] { host->OpenMenu(m); });
        screens.push_back([this, host] {
            host->CloseMenu();
            Find<UI_Difficulty>("Difficulty")->Open();
        });
        for (auto& show : screens) {
            show();
            // The frame runs after both the language change and the opening, so the layouts read
            // below belong to this language and screen.
            Frames(1);
            for (auto* scene : scenes().loadedScenes())
                for (auto& go : scene->objects())
                    for (auto* text : go->GetComponents<engine::ui::Text>()) {
                        // Hidden texts are passed over here and get their turn when their own
                        // screen is open.
                        if (!text->isActiveAndEnabled() || text->text.empty()) continue;
                        EXPECT_EQ(text->layout().missingGlyphs, 0)
                            << Orvak::Glossa::GlossaLanguageName(lang) << ": \"" << text->text << "\" on "
                            << go->name();
                        EXPECT_NE(text->text, Orvak::Glossa::GlossaData::kNoTextFound) << go->name();
                        // One-line labels fit their box.
                        if (!text->enableWordWrapping) {
                            // Two units of slack are allowed: a box 100 wide accepts a label up to
                            // 102.
                            EXPECT_LE(text->layout().preferredWidth,
                                      text->rectTransform()->rect().width + 2.0f)
                                << Orvak::Glossa::GlossaLanguageName(lang) << ": \"" << text->text << "\" on "
                                << go->name();
                        }
                    }
        }
        // Closed again so that the next language starts with the host's menus alone.
        Find<UI_Difficulty>("Difficulty")->Close();
    }
}

}  // namespace
