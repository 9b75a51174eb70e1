// Every text of the menus shows in each of the ten languages with glyphs for all its characters.
#include <gtest/gtest.h>

#include "common/glossa/glossa.h"
#include "common/glossa/glossa_data.h"
#include "engine/text/text_layout.h"
#include "engine/ui/text.h"
#include "ui/menus/menu_fixture.h"
#include "ui/menus/menu_global.h"
#include "ui/menus/ui_press_start.h"

using Orvak::Glossa::Glossa;
using Orvak::Glossa::GlossaLanguage;

namespace {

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
        for (auto& menu : host->_menus) {
            host->OpenMenu(menu.get());
            Frames(1);
            for (auto* scene : scenes().loadedScenes())
                for (auto& go : scene->objects())
                    for (auto* text : go->GetComponents<engine::ui::Text>()) {
                        if (!text->isActiveAndEnabled() || text->text.empty()) continue;
                        EXPECT_EQ(text->layout().missingGlyphs, 0)
                            << Orvak::Glossa::GlossaLanguageName(lang) << ": \"" << text->text << "\" on "
                            << go->name();
                        EXPECT_NE(text->text, Orvak::Glossa::GlossaData::kNoTextFound) << go->name();
                    }
        }
        host->CloseMenu();
    }
}

}  // namespace
