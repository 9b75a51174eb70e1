#pragma once
// One of the seven slimed family members: id, localized name, actor template, the slime-shades
// marker and the colour and icons the screens show.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "common/glossa/glossa_data.h"
#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/ui/sprite.h"

class FamilyMemberData : public engine::Asset {
    ENGINE_TYPE(FamilyMemberData, engine::Asset)
  public:
    std::string id;
    engine::Ref<Orvak::Glossa::GlossaData> name;
    engine::Ref<engine::Template> prefab;
    engine::Ref<engine::Template> highlightPrefab;
    std::vector<engine::ui::SpriteRef> icons;
    glm::vec4 color{1.0f};

    void Serialize(engine::Archive& a) override;
};
