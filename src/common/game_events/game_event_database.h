/*
 * Gives code a fixed set of event assets as members of one shared asset. Serialize fills the
 * references and OnLoaded logs those still unset without stopping the load, so a member can be
 * null in use.
 */
#pragma once
// The game events that code refers to by name, one field each.
#include "common/game_events/game_event_data.h"
#include "common/utility/asset_singleton.h"
#include "engine/core/ref.h"

namespace Orvak::Common::GameEvents {

class GameEventDatabase : public Utility::AssetSingleton<GameEventDatabase> {
    ENGINE_TYPE(GameEventDatabase, Utility::AssetSingleton<GameEventDatabase>)
  public:
    using Event = engine::Ref<GameEventData>;

    // These point to assets only; the listeners live in GameEventManager, keyed by the asset.
    Event monsterSpawnEvent;
    Event monsterHideEvent;
    Event playerCaughtEvent;
    Event showGamePopupEvent;
    Event familySpawnEvent;
    Event collectFamilyEvent;
    Event exitStartingRoomEvent;
    Event playSimplerAnimationEvent;
    Event FMODSoundEvent;
    Event FMODSound3DEvent;
    Event FMODParameterEvent;
    Event rebuildNavMeshEvent;
    Event enableDisableObjectEvent;
    Event destroyObjectEvent;
    Event makeNoiseEvent;
    Event addCoinsEvent;
    Event scarePlayerEvent;
    Event adInterstitialEvent;
    Event adBannerEvent;
    Event adBannerDestroyEvent;
    Event adRewardEvent;

    // A field added above needs a line in here too, or it stays unset unnoticed.
    void Serialize(engine::Archive& a) override;
    void OnLoaded() override;
};

}  // namespace Orvak::Common::GameEvents
