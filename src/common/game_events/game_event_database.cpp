/*
 * Reads and writes the named event references, and reports the unset ones after loading. Serialize
 * is the only list of the fields and serves both jobs: OnLoaded runs it a second time, writing
 * into a scratch JSON object, and looks for nulls in the result. A field missing from Serialize is
 * therefore neither loaded nor checked.
 */
#include "common/game_events/game_event_database.h"

#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace Orvak::Common::GameEvents {

ENGINE_REGISTER_TYPE(GameEventDatabase);

void GameEventDatabase::Serialize(engine::Archive& a) {
    a("monsterSpawnEvent", monsterSpawnEvent);
    a("monsterHideEvent", monsterHideEvent);
    a("playerCaughtEvent", playerCaughtEvent);
    a("showGamePopupEvent", showGamePopupEvent);
    a("familySpawnEvent", familySpawnEvent);
    a("collectFamilyEvent", collectFamilyEvent);
    a("exitStartingRoomEvent", exitStartingRoomEvent);
    a("playSimplerAnimationEvent", playSimplerAnimationEvent);
    a("FMODSoundEvent", FMODSoundEvent);
    a("FMODSound3DEvent", FMODSound3DEvent);
    a("FMODParameterEvent", FMODParameterEvent);
    a("rebuildNavMeshEvent", rebuildNavMeshEvent);
    a("enableDisableObjectEvent", enableDisableObjectEvent);
    a("destroyObjectEvent", destroyObjectEvent);
    a("makeNoiseEvent", makeNoiseEvent);
    a("addCoinsEvent", addCoinsEvent);
    a("scarePlayerEvent", scarePlayerEvent);
    a("adInterstitialEvent", adInterstitialEvent);
    a("adBannerEvent", adBannerEvent);
    a("adBannerDestroyEvent", adBannerDestroyEvent);
    a("adRewardEvent", adRewardEvent);
}

void GameEventDatabase::OnLoaded() {
    // An unset field would silently cut the wiring of whatever listens to it.
    engine::Json fields = engine::Json::object();
    // The scratch object starts empty, so the keys found below are the ones Serialize wrote.
    engine::Archive w(fields);
    Serialize(w);
    // The loop does not stop at the first null, so one load names all the unset fields.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (it.value().is_null())
            engine::Log::Error("{}: game event \"{}\" is not set; its listeners will never be called", path(),
                               it.key());
}

}  // namespace Orvak::Common::GameEvents
