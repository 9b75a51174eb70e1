#pragma once
// One playable chapter: its art, lighting, loading picture, the store offer that unlocks it and
// the difficulty modes it supports (the first is the fallback). "gamemode_presents" is the
// presents chapter.
#include <string>
#include <vector>

#include "systems/difficulty/difficulty_mode_data.h"
#include "systems/inventory/item_data.h"
#include "systems/inventory/store_item_data.h"
#include "world/lighting/lighting_setup_data.h"

class ChapterData : public ItemData {
    ENGINE_TYPE(ChapterData, ItemData)
  public:
    static constexpr const char* kPresentsId = "gamemode_presents";

    engine::ui::SpriteRef title;
    engine::ui::SpriteRef levelThumb;
    engine::Ref<StoreItemData> storeItem;  // none: the chapter is open
    engine::Ref<LightingSetupData> lightingData;
    std::vector<engine::Ref<DifficultyModeData>> difficulties;
    engine::ui::SpriteRef loadingScreen;
    engine::Ref<Orvak::Glossa::GlossaData> playText;

    bool IsDifficultySupported(const std::string& id) const;

    void Serialize(engine::Archive& a) override;
};
