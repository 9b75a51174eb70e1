/*
 * These tests cover the localisation layer: picking a text line for a language, mapping device
 * locales to display languages, and loading or releasing font atlases when the language changes.
 * The fixture loads a small in-memory asset set, and the tests then drive it through the static
 * calls of Glossa, whose current language decides what GlossaData returns and which atlases are
 * loaded. Device language checks go from a locale string or the environment to SystemLanguage and
 * then to GlossaLanguage. Later tests follow a switch through to a Text label, by a direct
 * UpdateText call, by mesh building, and by the component that listens for the change.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "../../engine/ui/ui_test_util.h"
#include "common/glossa/device_language.h"
#include "common/glossa/font_atlas_manager.h"
#include "common/glossa/glossa.h"
#include "common/glossa/glossa_auto_assigner.h"
#include "common/glossa/glossa_data.h"
#include "common/glossa/glossa_settings_data.h"
#include "engine/core/asset_database.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_system.h"

using namespace Orvak::Glossa;
using engine::Json;

namespace {

// Font atlases and styles written for the test, so the paths are known.
std::map<std::string, Json> TestAssets() {
    auto font = [](const char* file, int face) {
        return Json{{"type", "FontAsset"}, {"fontFile", file}, {"faceIndex", face}};
    };
    // The language is stored as its enum number, the same form the "language" fields of the text
    // lines below use.
    auto entry = [](GlossaLanguage l, const std::string& atlas, const std::string& mat) {
        return Json{{"language", static_cast<int>(l)}, {"fontAtlasPath", atlas}, {"fontMaterialPath", mat}};
    };
    std::map<std::string, Json> a;
    a["assets/t/fonts/en.json"] = font("NotoSans-Regular.ttf", 0);
    a["assets/t/fonts/ja.json"] = font("NotoSansCJK-Regular.ttc", 0);
    // The symbols style names this atlas for both English and Japanese, so a switch between the
    // two must leave it loaded.
    a["assets/t/fonts/shared.json"] = font("DejaVuSans.ttf", 0);
    a["assets/t/mat/en.json"] = Json{{"type", "FontMaterial"}};
    a["assets/t/mat/ja.json"] = Json{{"type", "FontMaterial"}};
    a["assets/t/styles/body.json"] = Json{
        {"type", "LocalizedFontStyle"},
        {"languageStyles",
         Json::array({entry(GlossaLanguage::English, "assets/t/fonts/en.json", "assets/t/mat/en.json"),
                      entry(GlossaLanguage::Japanese, "assets/t/fonts/ja.json", "assets/t/mat/ja.json")})}};
    // One atlas but a different material per language: a switch must swap the material and keep
    // the font.
    a["assets/t/styles/symbols.json"] =
        Json{{"type", "LocalizedFontStyle"},
             {"languageStyles",
              Json::array(
                  {entry(GlossaLanguage::English, "assets/t/fonts/shared.json", "assets/t/mat/en.json"),
                   entry(GlossaLanguage::Japanese, "assets/t/fonts/shared.json", "assets/t/mat/ja.json")})}};
    // This style has no English entry to fall back on. It is also not listed in the font database
    // below, so language switches do not load anything on its behalf.
    a["assets/t/styles/korean_only.json"] = Json{
        {"type", "LocalizedFontStyle"},
        {"languageStyles",
         Json::array({entry(GlossaLanguage::Korean, "assets/t/fonts/ja.json", "assets/t/mat/ja.json")})}};
    a["assets/t/font_database.json"] = Json{
        {"type", "GlossaFontDatabase"},
        {"_localizedFontStyles", Json::array({"assets/t/styles/body.json", "assets/t/styles/symbols.json"})}};
    // Opaque red, which the English line shows as #FF0000FF.
    a["assets/t/settings.json"] =
        Json{{"type", "GlossaSettingsData"}, {"highlightColor", Json::array({1, 0, 0, 1})}};
    // Language 1 is read back as English, 2 as French and 9 as Japanese. French appears twice on
    // purpose, so that taking the first match ("Bonjour") can be told apart from taking the last
    // ("Salut").
    a["assets/t/lines/hello.json"] = Json{
        {"type", "GlossaData"},
        {"lines",
         Json::array({Json{{"language", 1}, {"text", "Hello <important>friend</important>!"}},
                      Json{{"language", 2}, {"text", "Bonjour"}}, Json{{"language", 2}, {"text", "Salut"}},
                      Json{{"language", 9}, {"text", "こんにちは"}}})}};
    return a;
}

// Every test gets a new fixture object and so its own engine and freshly loaded assets. A test may
// therefore change an asset, such as the highlight colour, without affecting the next. The current
// language is reached through static calls instead, so tests that depend on it set it themselves.
class GlossaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto s = env.e->assets().LoadFromJson(TestAssets());
        // A fatal failure in SetUp makes gtest skip the test body, so the lookups below do not run
        // on assets that failed to load.
        ASSERT_TRUE(s) << s.error();
    }
    template <class T>
    T* Asset(const std::string& path) {
        return env.e->assets().Find<T>(path);
    }
    GlossaData* hello() { return Asset<GlossaData>("assets/t/lines/hello.json"); }
    engine::text::FontAsset* font(const char* name) {
        return Asset<engine::text::FontAsset>(std::string("assets/t/fonts/") + name + ".json");
    }
    uitest::UiEngine env;
};

TEST_F(GlossaTest, GetLineTakesTheFirstLineOfTheLanguage) {
    struct Case {
        GlossaLanguage language;
        const char* expected;
    };
    // German has no line in the asset and None is no language at all; both give the placeholder
    // text and not an empty string.
    const Case cases[] = {
        {GlossaLanguage::French, "Bonjour"},
        {GlossaLanguage::Japanese, "こんにちは"},
        {GlossaLanguage::German, "[No text found]"},
        {GlossaLanguage::None, "[No text found]"},
    };
    for (auto& c : cases)
        EXPECT_EQ(hello()->GetLine(c.language), c.expected) << GlossaLanguageName(c.language);
}

TEST_F(GlossaTest, ImportantWordsTakeTheHighlightColour) {
    EXPECT_EQ(hello()->GetLine(GlossaLanguage::English), "Hello <color=#FF0000FF>friend</color>!");
    // Changing the asset is enough: the colour is read at each GetLine, not baked in at load.
    // Channels become two hex digits each: 0.2 * 255 = 51 = 33, 0.4 gives 102 = 66, 0.6 gives 153
    // = 99, and alpha 0.5 gives 127.5, which rounds up to 128 = 80.
    Asset<GlossaSettingsData>("assets/t/settings.json")->highlightColor = {0.2f, 0.4f, 0.6f, 0.5f};
    EXPECT_EQ(hello()->GetLine(GlossaLanguage::English), "Hello <color=#33669980>friend</color>!");
}

TEST_F(GlossaTest, AbsentTextsConvertToEmpty) {
    // A null asset yields an empty string, unlike an asset without the language, which yields the
    // placeholder.
    EXPECT_EQ(GlossaData::Text(static_cast<GlossaData*>(nullptr)), "");
    Glossa::SetLanguage(GlossaLanguage::French);
    // The implicit conversion takes no language argument; it uses the current one, which is why
    // French is set first.
    std::string s = *hello();
    EXPECT_EQ(s, "Bonjour");
    EXPECT_EQ(hello()->ToString(), "Bonjour");
}

TEST(GlossaNames, StringToLanguage) {
    EXPECT_EQ(Glossa::StringToLanguage("Brazilian Portuguese"), GlossaLanguage::BrazilianPortuguese);
    // Surrounding blanks and letter case are ignored, but the name must be the English one:
    // "Deutsch" below gives None.
    EXPECT_EQ(Glossa::StringToLanguage("  SIMPLIFIED chinese "), GlossaLanguage::SimplifiedChinese);
    EXPECT_EQ(Glossa::StringToLanguage("korean"), GlossaLanguage::Korean);
    EXPECT_EQ(Glossa::StringToLanguage("Deutsch"), GlossaLanguage::None);
    EXPECT_EQ(Glossa::StringToLanguage(""), GlossaLanguage::None);
}

struct LocaleCase {
    const char* locale;
    GlossaLanguage expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of LocaleCase.
// It makes a failing parameter show up as its locale string.
void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << '"' << c.locale << '"';
}

class DeviceLanguageTable : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(DeviceLanguageTable, MapsTheLocaleToADisplayLanguage) {
    auto& c = GetParam();
    // Two steps are checked as one: the locale becomes a SystemLanguage, which is then narrowed to
    // a language the game can display.
    EXPECT_EQ(Glossa::MapSystemLanguage(DeviceLanguage::FromLocale(c.locale)), c.expected) << c.locale;
}

// Several locales may share one result. The region is ignored where only one variant exists, so
// pt_PT gives Brazilian Portuguese and zh_TW gives Simplified Chinese. Languages that cannot be
// displayed (nl_NL), the C and POSIX locales and an empty string fall back to English.
INSTANTIATE_TEST_SUITE_P(Locales, DeviceLanguageTable,
                         ::testing::Values(LocaleCase{"en_US.UTF-8", GlossaLanguage::English},
                                           LocaleCase{"fr_FR.UTF-8", GlossaLanguage::French},
                                           LocaleCase{"fr_CA", GlossaLanguage::French},
                                           LocaleCase{"it_IT", GlossaLanguage::Italian},
                                           LocaleCase{"de_DE.UTF-8@euro", GlossaLanguage::German},
                                           LocaleCase{"es_MX", GlossaLanguage::Spanish},
                                           LocaleCase{"pt_PT.UTF-8", GlossaLanguage::BrazilianPortuguese},
                                           LocaleCase{"pt_BR", GlossaLanguage::BrazilianPortuguese},
                                           LocaleCase{"zh_CN.UTF-8", GlossaLanguage::SimplifiedChinese},
                                           LocaleCase{"zh_TW.UTF-8", GlossaLanguage::SimplifiedChinese},
                                           LocaleCase{"zh", GlossaLanguage::SimplifiedChinese},
                                           LocaleCase{"ru_RU.UTF-8", GlossaLanguage::Russian},
                                           LocaleCase{"ja_JP.UTF-8", GlossaLanguage::Japanese},
                                           LocaleCase{"ko_KR.UTF-8", GlossaLanguage::Korean},
                                           LocaleCase{"nl_NL.UTF-8", GlossaLanguage::English},
                                           LocaleCase{"C", GlossaLanguage::English},
                                           LocaleCase{"POSIX", GlossaLanguage::English},
                                           LocaleCase{"", GlossaLanguage::English}));

// Clears the named environment variables for its lifetime and puts them back in the destructor, so
// the test starts from a known state even when the machine running it has a locale set. Only the
// name pointers are kept, so the names must outlive the guard; string literals do.
class EnvGuard {
  public:
    explicit EnvGuard(std::initializer_list<const char*> names) {
        for (auto* n : names) {
            const char* v = std::getenv(n);
            // The value is copied before unsetenv, because the pointer from getenv may not stay
            // valid once the environment changes. nullopt records a variable that was not set,
            // which differs from one set to an empty string.
            saved_.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
            unsetenv(n);
        }
    }
    // Also runs when a failed ASSERT returns early from the test. Variables that were absent at
    // the start are removed again, not left with the value the test gave them.
    ~EnvGuard() {
        for (auto& [n, v] : saved_)
            if (v)
                setenv(n, v->c_str(), 1);
            else
                unsetenv(n);
    }

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(DeviceLanguageEnvironment, LcAllThenLcMessagesThenLang) {
    EnvGuard guard({"LC_ALL", "LC_MESSAGES", "LANG"});
    DeviceLanguage::ClearOverride();
    EXPECT_EQ(DeviceLanguage::FromEnvironment(), SystemLanguage::Unknown);
    // The variables are set from the weakest to the strongest, so each new one must win over those
    // already there.
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(DeviceLanguage::FromEnvironment(), SystemLanguage::German);
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(DeviceLanguage::FromEnvironment(), SystemLanguage::Japanese);
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    EXPECT_EQ(DeviceLanguage::FromEnvironment(), SystemLanguage::Korean);
    // With LC_ALL empty the lookup moves on to LC_MESSAGES, which still says Japanese.
    setenv("LC_ALL", "", 1);  // empty values do not count
    EXPECT_EQ(DeviceLanguage::FromEnvironment(), SystemLanguage::Japanese);
    // An override may be a language name or a locale string, and Current puts it before the
    // environment, which would give Japanese here.
    ASSERT_TRUE(DeviceLanguage::SetOverride("Russian"));
    EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::Russian);
    ASSERT_TRUE(DeviceLanguage::SetOverride("pt_BR"));
    EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::Portuguese);
    // A name that cannot be resolved is refused and the earlier override stays in force.
    EXPECT_FALSE(DeviceLanguage::SetOverride("Klingon"));
    EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::Portuguese);
    DeviceLanguage::ClearOverride();
}

TEST_F(GlossaTest, TheDeviceChoosesTheFirstLanguage) {
    ASSERT_TRUE(DeviceLanguage::SetOverride("ja_JP.UTF-8"));
    int raised = 0;
    auto counter = Orvak::Common::Utility::SecureEvent<>::Bind(static_cast<GlossaData*>(hello()), &raised,
                                                               [&raised] { ++raised; });
    // The listener is added before the language is chosen, so the raise made by that choice is
    // counted.
    Glossa::languageUpdatedEvent().AddListener(counter);
    Glossa::ChooseApplicationLanguage();
    // The override is gone before the checks, so both languages must read as Japanese without its
    // help.
    DeviceLanguage::ClearOverride();
    EXPECT_EQ(Glossa::currentLanguage(), GlossaLanguage::Japanese);
    EXPECT_EQ(Glossa::deviceLanguage(), GlossaLanguage::Japanese);
    EXPECT_EQ(raised, 1);
    Glossa::SetLanguage(GlossaLanguage::Japanese);  // the same language raises again
    EXPECT_EQ(raised, 2);
}

TEST_F(GlossaTest, LanguageSwitchLoadsAndReleasesTheRightPaths) {
    // Collects the fonts first and the materials after them, so the expected lists below follow
    // that order.
    auto keys = [] {
        std::vector<std::string> k;
        for (auto& [p, f] : FontAtlasManager::loadedFonts())
            k.push_back(p);
        for (auto& [p, m] : FontAtlasManager::loadedMaterials())
            k.push_back(p);
        return k;
    };
    Glossa::SetLanguage(GlossaLanguage::English);
    // The body style brings en.json and the symbols style brings shared.json. Both name the same
    // English material, which is listed once.
    EXPECT_EQ(keys(), (std::vector<std::string>{"assets/t/fonts/en.json", "assets/t/fonts/shared.json",
                                                "assets/t/mat/en.json"}));
    EXPECT_TRUE(font("en")->isLoaded());
    EXPECT_FALSE(font("ja")->isLoaded());
    // The generation is remembered so that an atlas that was released and loaded again can be told
    // apart from one that stayed; isLoaded alone would read true in both cases.
    uint64_t sharedGeneration = font("shared")->generation();

    Glossa::SetLanguage(GlossaLanguage::Japanese);
    EXPECT_EQ(keys(), (std::vector<std::string>{"assets/t/fonts/ja.json", "assets/t/fonts/shared.json",
                                                "assets/t/mat/ja.json"}));
    EXPECT_FALSE(font("en")->isLoaded());
    EXPECT_TRUE(font("ja")->isLoaded());
    // Named by both languages: kept, not reloaded.
    EXPECT_TRUE(font("shared")->isLoaded());
    EXPECT_EQ(font("shared")->generation(), sharedGeneration);

    Glossa::SetLanguage(GlossaLanguage::English);
    EXPECT_TRUE(font("en")->isLoaded());
    EXPECT_FALSE(font("ja")->isLoaded());
    // Materials are released along with the fonts of the language being left.
    EXPECT_FALSE(Asset<engine::text::FontMaterial>("assets/t/mat/ja.json")->isLoaded());

    // French has no entry: the English ones stay.
    Glossa::SetLanguage(GlossaLanguage::French);
    EXPECT_TRUE(font("en")->isLoaded());
    // The two are en.json and shared.json.
    EXPECT_EQ(FontAtlasManager::loadedFonts().size(), 2u);
}

// Builds a Text under a canvas of its own. The component belongs to its game object, so callers do
// not delete the returned pointer.
engine::ui::Text* MakeLabel(const char* name) {
    auto* canvas = uitest::MakeCanvas("Canvas", 0);
    auto* go = uitest::MakeRect(name, canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    return go->AddComponent<engine::ui::Text>();
}

TEST_F(GlossaTest, UpdateTextSetsFontMaterialStyleAndLine) {
    Glossa::SetLanguage(GlossaLanguage::French);
    auto* label = MakeLabel("Label");
    // Bold is set beforehand so that the reset to Normal, checked below, is a visible change.
    label->fontStyle = engine::ui::FontStyles::Bold;
    GlossaAssignerData data;
    data.glossa = hello();
    data.fontStyle = Asset<LocalizedFontStyle>("assets/t/styles/body.json");
    data.textLabel = label;
    GlossaAutoAssigner::UpdateText(data);
    EXPECT_EQ(label->font.get(), font("en"));  // French falls back to the English entry
    // The material takes the same fallback to English as the font, so the two stay a matching
    // pair.
    EXPECT_EQ(label->fontSharedMaterial.get(), Asset<engine::text::FontMaterial>("assets/t/mat/en.json"));
    EXPECT_EQ(label->fontStyle, engine::ui::FontStyles::Normal);
    EXPECT_EQ(label->text, "Bonjour");

    // Without a text asset the text stays; the font still follows.
    data.glossa = nullptr;
    label->text = "kept";
    GlossaAutoAssigner::UpdateText(data);
    EXPECT_EQ(label->text, "kept");
}

TEST_F(GlossaTest, AStyleWithoutTheLanguageOrEnglishKeepsTheCurrentFont) {
    Glossa::SetLanguage(GlossaLanguage::English);
    auto* label = MakeLabel("Label");
    // The font is set by hand because the style cannot supply one; the check after the update then
    // shows it was left alone.
    label->font = font("en");
    GlossaAssignerData data;
    data.glossa = hello();
    data.fontStyle = Asset<LocalizedFontStyle>("assets/t/styles/korean_only.json");
    data.textLabel = label;
    // Capture starts right before the call, so the message found must come from this update.
    engine::Log::StartCapture();
    GlossaAutoAssigner::UpdateText(data);
    EXPECT_TRUE(engine::Log::CapturedContains("keeps its font"));
    engine::Log::StopCapture();
    EXPECT_EQ(label->font.get(), font("en"));
    // A style without a usable entry does not hold back the text, which is still assigned.
    EXPECT_EQ(label->text, "Hello <color=#FF0000FF>friend</color>!");
}

TEST_F(GlossaTest, ATextOnAnUnloadedAtlasDrawsWithTheDefaultFont) {
    Glossa::SetLanguage(GlossaLanguage::English);
    auto* label = MakeLabel("Label");
    label->font = font("en");
    label->text = "Hello";
    // Layout is updated before each mesh build, so the mesh reflects the label as it now stands.
    env.ui->UpdateLayout();
    engine::ui::UiMesh mesh;
    env.ui->BuildMesh(mesh);
    ASSERT_FALSE(mesh.batches.empty());
    EXPECT_EQ(mesh.batches.back().texture.font, font("en"));

    // The label still points at the English atlas, which this switch unloads. Drawing must cope
    // with such a pointer, as not every label has an assigner to refresh it.
    Glossa::SetLanguage(GlossaLanguage::Japanese);  // the label is not refreshed
    ASSERT_FALSE(font("en")->isLoaded());
    env.ui->UpdateLayout();
    env.ui->BuildMesh(mesh);
    ASSERT_FALSE(mesh.batches.empty());
    EXPECT_EQ(mesh.batches.back().texture.font, engine::text::FontAsset::Default());
    // The fallback still produces glyph geometry; the text is not silently dropped.
    EXPECT_GT(mesh.indices.size(), 0u);
}

TEST_F(GlossaTest, AutoAssignerFollowsLanguageChangesAlsoWhileDisabled) {
    Glossa::SetLanguage(GlossaLanguage::English);
    // The assigner names a text asset and a font style but no label, yet the Text on the same
    // object is filled. Asset fields are given as paths and resolved while the scene loads.
    Json doc = Json::parse(R"({"objects": [{"id": 1, "name": "Canvas",
      "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"id": 2, "name": "Title", "components": [
        {"type": "RectTransform"}, {"type": "Text"},
        {"type": "GlossaAutoAssigner", "_glossaAssigner": {"glossa": "assets/t/lines/hello.json",
                                                            "fontStyle": "assets/t/styles/body.json"}}]}]}]})");
    ASSERT_TRUE(env.e->scenes().LoadSceneFromJson("Test", doc, "test.json"));
    auto* go = engine::GameObject::Find("Title");
    auto* label = go->GetComponent<engine::ui::Text>();
    EXPECT_EQ(label->text, "Hello <color=#FF0000FF>friend</color>!");  // filled when enabled
    EXPECT_EQ(label->font.get(), font("en"));
    env.e->RunFrames(1);  // first run: listens
    // An inactive object gets the new text and font at once, as the checks right after SetLanguage
    // show, so it is already correct when it is shown again.
    go->SetActive(false);
    Glossa::SetLanguage(GlossaLanguage::Japanese);
    EXPECT_EQ(label->text, "こんにちは");
    EXPECT_EQ(label->font.get(), font("ja"));
    go->SetActive(true);
    EXPECT_EQ(label->text, "こんにちは");

    // This is the same asset as before, looked up again so it can be put back after the null.
    auto* other = Asset<GlossaData>("assets/t/lines/hello.json");
    go->GetComponent<GlossaAutoAssigner>()->SetGlossaData(nullptr);
    EXPECT_EQ(label->text, "こんにちは");  // no text asset: the text stays
    go->GetComponent<GlossaAutoAssigner>()->SetGlossaData(other);
    EXPECT_EQ(label->text, "こんにちは");
    engine::Object::DestroyImmediate(go);
    Glossa::SetLanguage(GlossaLanguage::French);  // a destroyed assigner is not called
}

}  // namespace
