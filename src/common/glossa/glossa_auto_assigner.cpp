/*
 * Fills a text component with the localized line and font for the current language. Every path
 * ends in UpdateText: enabling, a language change and new data. UpdateText takes fonts from
 * FontAtlasManager's cache without loading them, so it depends on SetLanguage having updated that
 * cache first.
 */
#include "common/glossa/glossa_auto_assigner.h"

#include "common/glossa/font_atlas_manager.h"
#include "common/glossa/glossa.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(GlossaAutoAssigner);

using Orvak::Glossa::Glossa;

void GlossaAssignerData::Serialize(engine::Archive& a) {
    a("glossa", glossa);
    a("fontStyle", fontStyle);
    a("textLabel", textLabel);
}

// Each part is optional. Without a label nothing happens, without a style the font and material
// stay as they are, and without a localized text the label keeps its words.
void GlossaAutoAssigner::UpdateText(const GlossaAssignerData& data) {
    const LocalizedFontStyle* style = data.fontStyle.get();
    const LocalizedFontStyle::LanguageStyle* entry =
        style ? style->GetLanguageStyle(Glossa::currentLanguage()) : nullptr;
    auto* label = data.textLabel.get();
    if (!label) return;
    if (entry) {
        label->font = FontAtlasManager::Font(entry->fontAtlasPath);
        label->fontSharedMaterial = FontAtlasManager::Material(entry->fontMaterialPath);
    } else if (style) {
        // Nothing to switch to: the text keeps the font it has.
        engine::Log::Warning("font style \"{}\" has no entry for {} nor for English; \"{}\" keeps its font",
                             style->path(), Orvak::Glossa::GlossaLanguageName(Glossa::currentLanguage()),
                             label->gameObject() ? label->gameObject()->name() : label->name());
    }
    // Applied even when the style or its entry is absent.
    label->fontStyle = engine::ui::FontStyles::Normal;
    if (auto* g = data.glossa.get()) label->text = g->GetLine();
}

void GlossaAutoAssigner::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_glossaAssigner", _glossaAssigner);
}

void GlossaAutoAssigner::Reset() {
    _glossaAssigner.textLabel = GetComponent<engine::ui::Text>();
}

void GlossaAutoAssigner::Awake() {
    // Data that names no text component gets the editor's default.
    if (!_glossaAssigner.textLabel.assigned()) Reset();
}

// The flag keeps a second call from adding the same listener twice.
void GlossaAutoAssigner::Start() {
    if (_listening) return;
    _listening = true;
    Glossa::languageUpdatedEvent().AddListener(this, &GlossaAutoAssigner::Refresh);
}

// Does not depend on the subscription, so a text enabled before Start has run is filled too.
void GlossaAutoAssigner::OnEnable() {
    UpdateText(_glossaAssigner);
}

// The event is static and can outlive this component, so the subscription has to end here.
void GlossaAutoAssigner::OnDestroy() {
    Glossa::languageUpdatedEvent().RemoveListener(this, &GlossaAutoAssigner::Refresh);
}

void GlossaAutoAssigner::Refresh() {
    UpdateText(_glossaAssigner);
}

// Shows the new line at once. Passing null leaves the previous words on the label.
void GlossaAutoAssigner::SetGlossaData(Orvak::Glossa::GlossaData* newData) {
    _glossaAssigner.glossa = newData;
    UpdateText(_glossaAssigner);
}
