#pragma once
// Switches an object on or off by the chapter the player has chosen.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "systems/difficulty/chapter_data.h"

class GameModeObject : public engine::Behaviour {
    ENGINE_TYPE(GameModeObject, engine::Behaviour)
  public:
    enum class ObjectMode { EnableInModes = 0, DisableInModes = 1 };

    // Null: the component's own object.
    engine::Ref<engine::GameObject> _object;
    ObjectMode _objectMode = ObjectMode::EnableInModes;
    std::vector<engine::Ref<ChapterData>> _modes;

    void Start() override;
    void Serialize(engine::Archive& a) override;
};
