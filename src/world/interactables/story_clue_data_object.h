#pragma once
// One story clue: its card pictures and texts, its id (also its inventory item id) and the tape
// recording it may play.
#include <string>

#include "common/glossa/glossa_data.h"
#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/ui/sprite.h"

class StoryClueDataObject : public engine::Asset {
    ENGINE_TYPE(StoryClueDataObject, engine::Asset)
  public:
    engine::ui::SpriteRef sprite;
    engine::ui::SpriteRef offSprite;
    engine::Ref<Orvak::Glossa::GlossaData> title;
    engine::Ref<Orvak::Glossa::GlossaData> description;
    std::string id;
    bool hasSound = false;
    std::string sound;  // audio event path of the tape

    void Serialize(engine::Archive& a) override;
};
