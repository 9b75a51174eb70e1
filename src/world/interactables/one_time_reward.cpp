/*
 * Looks up the secret in the save at start: one already found has its object switched off, and one
 * not yet found has it shown and listened to. The first interaction then stores the secret as
 * found.
 */
#include "world/interactables/one_time_reward.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "systems/profile/save_info.h"

ENGINE_REGISTER_TYPE(OneTimeReward);

void OneTimeReward::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_rewardObject", _rewardObject);
    a("_secretID", _secretID);
}

void OneTimeReward::Start() {
    _hasRewarded = SaveInfo::GetSecretStatus(_secretID);
    engine::Log::Info("One Time Reward: {} : {}", _secretID, _hasRewarded ? "True" : "False");
    auto* reward = _rewardObject.get();
    if (_hasRewarded) {
        // A missing object passes quietly here, since a secret already found needs nothing shown
        // or saved.
        if (reward) reward->gameObject()->SetActive(false);
        return;
    }
    if (!reward) {
        engine::Log::Error("OneTimeReward \"{}\": _rewardObject: not set; nothing can be found or saved",
                           gameObject()->name());
        return;
    }
    reward->gameObject()->SetActive(true);
    // Reached only while the secret is unfound, so a reward switched off above has no listener
    // from here.
    reward->interactedEvent.AddListener(this, &OneTimeReward::RewardInteracted);
}

void OneTimeReward::RewardInteracted() {
    engine::Log::Info("Reward Interaction Received, Setting {}", _secretID);
    _hasRewarded = true;
    SaveInfo::SetSecretStatus(_secretID);
}
