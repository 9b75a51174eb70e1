#pragma once
// The house scene's run set-up, all in its first frame: the lock codes, one kept layout (the
// others destroyed) with its doors bound and its searchables filled, cupcakes and coins, the
// navigation mesh, gameplay, lives and the entry cinematic.
#include <vector>

#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "world/interactables/position_data.h"
#include "world/level/level_layout.h"

class Interactable_Searchable;

class Level : public engine::Behaviour {
    ENGINE_TYPE(Level, engine::Behaviour)
  public:
    static constexpr float kDoorBindDistance = 0.5f;
    static constexpr float kCupcakeChance = 0.25f;

    // The running level; a handle, so it reads as none once its scene is unloaded.
    static Level* current() { return current_.get(); }

    std::vector<engine::Ref<LevelLayout>> _levelLayouts;
    engine::Ref<engine::Template> _cupcakePrefab;
    bool _debug = false;
    engine::Ref<engine::Template> _debugPrefab;
    engine::Ref<PositionData> _startPos;

    Orvak::Common::Utility::SecureEvent<int> levelLayoutSelectedEvent;

    LevelLayout* currentLayout() const { return currentLayout_.get(); }
    const std::vector<engine::Ref<Interactable_Searchable>>& allSearchables() const {
        return allSearchables_;
    }

    // The set-up; runs once, when the component first runs.
    void SetUpLevel();
    void TeleportPlayer();
    glm::vec3 FindMonsterSpawnPoint() const;

    // The steps, for the set-up and its tests.
    void ChooseLayout();
    static void BindDoors(LevelLayout* layout);
    void CollectSearchables();
    void PlaceCupcakes();
    void PlaceCoins();

    void Start() override;
    void Serialize(engine::Archive& a) override;

    static void Reset() { current_ = nullptr; }

  private:
    static inline engine::Ref<Level> current_;
    engine::Ref<LevelLayout> currentLayout_;
    std::vector<engine::Ref<Interactable_Searchable>> allSearchables_;
    bool setUp_ = false;
};
