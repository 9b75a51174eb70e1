#pragma once
// Every story clue of the game, and the sound of a cancelled tape.
#include <string>
#include <vector>

#include "common/utility/asset_singleton.h"
#include "engine/core/ref.h"
#include "world/interactables/story_clue_data_object.h"

class StoryClueDatabase : public Orvak::Common::Utility::AssetSingleton<StoryClueDatabase> {
    ENGINE_TYPE(StoryClueDatabase, Orvak::Common::Utility::AssetSingleton<StoryClueDatabase>)
  public:
    std::string cancelTapeSFXString;
    std::vector<engine::Ref<StoryClueDataObject>> clues;

    void Serialize(engine::Archive& a) override;
};
