/*
 * Adds a random coin reward to the slime puddle. Start ties the object to its visual by name and
 * parent, and completion hides both and rolls once for coins, a burst effect and a sound.
 */
#include "world/module_objects/vacuumable_slime_decoration.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "systems/audio/fmod_event_manager.h"
#include "systems/profile/coins.h"

ENGINE_REGISTER_TYPE(Vacuumable_SlimeDecoration);

void Vacuumable_SlimeDecoration::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_coinSoundEffect", _coinSoundEffect);
    a("_coinsPrefab", _coinsPrefab);
    a("_rewardPercentage", _rewardPercentage);
    a("_debug", _debug);
}

void Vacuumable_SlimeDecoration::Start() {
    Vacuumable_Slime::Start();
    auto* visual = _visual.get();
    if (!visual) return;
    gameObject()->setName(visual->name() + " Vacuumable");
    // Becomes a sibling of the visual, so hiding one does not depend on the other.
    transform()->SetParent(visual->transform()->parent());
}

void Vacuumable_SlimeDecoration::VacuumComplete() {
    // The base call sets this flag, so testing it first keeps the reward to one roll.
    if (vacuumComplete()) return;
    Vacuumable_Slime::VacuumComplete();
    RollReward();
    gameObject()->SetActive(false);
    if (auto* visual = _visual.get()) visual->SetActive(false);
}

void Vacuumable_SlimeDecoration::RollReward() {
    const float roll = engine::Random::value();
    engine::Log::Info("Vacuumable roll: {}/1", roll);
    // _rewardPercentage is compared as a fraction, not out of 100: at 0.25 a roll of 0.2 pays and
    // 0.3 does not. _debug pays on any roll.
    if (!(roll <= _rewardPercentage || _debug)) return;
    // The upper bound is exclusive, so the + 1 lets kMaxCoins be drawn. Coins are granted before
    // the effects and do not depend on the prefab.
    Coins::PickupCoins(engine::Random::Range(kMinCoins, kMaxCoins + 1));
    if (auto* burst = _coinsPrefab.get()) {
        auto& scenes = engine::Engine::Current().scenes();
        auto* collider = GetComponent<engine::Collider>();
        const glm::vec3 centre = collider ? collider->bounds().center : transform()->position();
        scenes.Instantiate(burst->path(), centre, glm::quat(1, 0, 0, 0));
        FMODEventManager::PlayOneShot(_coinSoundEffect);
        scenes.Instantiate(burst->path(), transform()->position(), glm::quat(1, 0, 0, 0));
    } else {
        FMODEventManager::PlayOneShot(_coinSoundEffect);
    }
}
