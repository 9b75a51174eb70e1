/*
 * Carries out a search of a piece of furniture: it may roll for the monster, lets hidden content
 * out once, pays its coins and then reports the search. Content comes from the designer's default
 * or from SetSpawnPrefab, which also announces it through an event shared by all searchables.
 * Release only makes the object; Update then moves it along an arc to the target over the next
 * frames. `_interacted`, `_spawned` and `_coinsReceived` are separate records, so resetting one
 * does not bring the others back.
 */
#include "world/interactables/interactable_searchable.h"

#include <glm/common.hpp>

#include "actors/family/family_database.h"
#include "actors/framework/actor.h"
#include "actors/player/actor_store_family.h"
#include "actors/powerups/actor_powerup_module_slime_shades.h"
#include "ai/family/actor_family_ai.h"
#include "ai/monster/actor_monster.h"
#include "ai/monster/actor_monster_ai.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "systems/audio/fmod_event_manager.h"
#include "systems/difficulty/difficulty.h"
#include "systems/difficulty/difficulty_mode_data.h"
#include "systems/profile/coins.h"
#include "world/interactables/coin_emission.h"
#include "world/module_objects/vacuumable_quarb.h"

ENGINE_REGISTER_TYPE(Interactable_Searchable);

namespace {
Interactable_Searchable::SearchableEvent g_spawnPrefabAddedEvent;
bool g_shortRatesLogged = false;
// Both values outlive any single searchable, so the reset drops old listeners and lets the rates
// error be logged again.
const engine::StaticResetRegistrar g_reset("Interactable_Searchable", [] {
    g_spawnPrefabAddedEvent.RemoveAllListeners();
    g_shortRatesLogged = false;
});

// Null means nothing was made, whether the prefab was missing or could not be instantiated;
// callers have to check for it.
engine::GameObject* Spawn(engine::Template* prefab, const glm::vec3& position) {
    if (!prefab) return nullptr;
    return engine::Engine::Current().scenes().Instantiate(prefab->path(), position, glm::quat(1, 0, 0, 0));
}
}  // namespace

Interactable_Searchable::SearchableEvent& Interactable_Searchable::spawnPrefabAddedEvent() {
    return g_spawnPrefabAddedEvent;
}

void Interactable_Searchable::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_spawnSoundEffect", _spawnSoundEffect);
    a("_coinSoundEffect", _coinSoundEffect);
    a("_defaultSpawnPrefab", _defaultSpawnPrefab);
    a("_oneTimeSearch", _oneTimeSearch);
    a("_animationOnSearch", _animationOnSearch);
    a("_spawnAnimationCurve", _spawnAnimationCurve);
    a("_spawnTargetPosition", _spawnTargetPosition);
    a("_coins", _coins);
    a("_coinsPrefab", _coinsPrefab);
    a("_outlineMaterial", _outlineMaterial);
    a("_outlineObjects", _outlineObjects);
    a("_highlight", _highlight);
    a("_canSpawnMonster", _canSpawnMonster);
    a("_canSpawnNonModuleObjects", _canSpawnNonModuleObjects);
    a("_spawnAnimationLength", _spawnAnimationLength);
    a("_spawnAnimationHeight", _spawnAnimationHeight);
}

// Assigned directly, so the added event is not raised for default content, and an unset default
// leaves the prefab as it was.
void Interactable_Searchable::Awake() {
    // On creation rather than on the first frame, so the level's set-up sees the designer's content.
    if (_defaultSpawnPrefab) spawnPrefab_ = _defaultSpawnPrefab;
}

bool Interactable_Searchable::CanInteract(Actor* actor) {
    // Without the one-time setting a piece can be searched again, but content already let out and
    // coins already paid do not come a second time.
    if (_oneTimeSearch && _interacted) return false;
    return Interactable::CanInteract(actor);
}

void Interactable_Searchable::SetSpawnPrefab(engine::Template* newPrefab) {
    spawnPrefab_ = newPrefab;
    // Raised for a null prefab too, so listeners must look at what was set. Once content has been
    // released `_spawned` stays set, and a prefab given after that is not let out.
    g_spawnPrefabAddedEvent.Invoke(this);
}

void Interactable_Searchable::SetSpawnPrefabToFamilyMember() {
    auto* db = FamilyDatabase::instance();
    if (!db || db->familyMembers.empty()) return;
    auto& member = db->familyMembers[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(db->familyMembers.size())))];
    // An empty database entry leaves the present content in place and raises no event.
    if (member) SetSpawnPrefab(member->prefab.get());
}

void Interactable_Searchable::DebugSetSpawnPrefab() {
    SetSpawnPrefab(_defaultSpawnPrefab.get());
}

// Replaces the amount instead of adding to it. The new coins are paid on the next search, which a
// one-time piece already searched allows only after ResetSearchable.
void Interactable_Searchable::ResetCoins(int coins) {
    _coins = coins;
    _coinsReceived = false;
}

// Content and coins keep their own records, so a further search plays the animation and sounds
// again without repeating either. A piece with no content can roll for the monster again.
void Interactable_Searchable::ResetSearchable() {
    _interacted = false;
    if (auto* anim = _animationOnSearch.get()) anim->Stop(true);
}

void Interactable_Searchable::Interact(Actor* actor) {
    Interactable::Interact(actor);
    // Has to come before `_interacted` is set, since only the first search of a piece without
    // content may roll.
    if (!_interacted && !spawnPrefab_ && _canSpawnMonster) MonsterRoll(actor);
    _interacted = true;
    if (auto* anim = _animationOnSearch.get()) anim->Play(true);
    FMODEventManager::PlayOneShot(_searchSoundEffect, gameObject());
    if (spawnPrefab_ && !_spawned) Release();
    if (_coins > 0 && !_coinsReceived) PayCoins();
    // Raised on every search, after content and coins have been dealt with, so listeners see the
    // finished result.
    interactedEvent.Invoke();
}

void Interactable_Searchable::MonsterRoll(Actor* actor) {
    if (!_spawnTargetPosition) {
        engine::Log::Error(
            "Interactable_Searchable \"{}\": _spawnTargetPosition: not set; the monster cannot come out",
            gameObject()->name());
        return;
    }
    const float roll = engine::Random::value();
    auto* mode = Difficulty::currentMode();
    if (!mode) return;
    auto* family = actor ? actor->GetBehaviour<Actor_StoreFamily>() : nullptr;
    // The number of members collected picks the rate. With rates 0.1, 0.2 and 0.3 and two members
    // collected, the third applies and a roll of 0.25 succeeds; a third member would have no
    // entry. A player without the store counts as having none.
    const size_t collected = family ? family->collectedFamilyMembers.size() : 0;
    if (collected >= mode->interactableSpawnRates.size()) {
        // A configuration error: say it once, and no monster comes out.
        if (!g_shortRatesLogged)
            engine::Log::Error(
                "DifficultyModeData \"{}\": interactableSpawnRates: {} entries, none for {} family "
                "members; searched furniture never releases the monster",
                mode->id, mode->interactableSpawnRates.size(), collected);
        g_shortRatesLogged = true;
        return;
    }
    if (!(roll < mode->interactableSpawnRates[collected]) || mode->id == "practice") return;
    auto* monster = Actor_Monster::monster.get();
    auto* brain = monster ? monster->GetBehaviour<Actor_MonsterAI>() : nullptr;
    // The monster must have patrolled before, so furniture cannot be what first brings it into
    // play.
    if (!brain || !brain->hasPatrolled()) return;
    brain->SpawnMonster(transform()->position(), _spawnTargetPosition->position());
}

void Interactable_Searchable::Release() {
    // The marker points out content still inside, so it goes as soon as the content is let out.
    if (auto* marker = _slimeHighlight.get()) engine::Object::Destroy(marker);
    _slimeHighlight = nullptr;
    // Set before the object is made, so content that fails to spawn is reported once and not tried
    // again on the next search.
    _spawned = true;
    const glm::vec3 here = transform()->position();
    engine::GameObject* made = Spawn(spawnPrefab_.get(), here);
    _spawnedObject = made;
    if (made) {
        if (auto* spawnedActor = made->GetComponent<Actor>()) {
            // An actor is not moved by this class; dropping the handle keeps Update from dragging
            // it to the target.
            _spawnedObject = nullptr;
            // A family member is given a start and an end point, and without a target both are the
            // position of the furniture.
            if (auto* family = spawnedActor->GetBehaviour<Actor_FamilyAI>())
                family->SpawnFamilyMember(here,
                                          _spawnTargetPosition ? _spawnTargetPosition->position() : here);
        }
    } else {
        engine::Log::Error("Interactable_Searchable \"{}\": content \"{}\" could not be made",
                           gameObject()->name(), spawnPrefab_ ? spawnPrefab_->path() : std::string("(none)"));
    }
    if (!_spawnTargetPosition)
        engine::Log::Error(
            "Interactable_Searchable \"{}\": _spawnTargetPosition: not set; the content stays inside",
            gameObject()->name());
    FMODEventManager::PlayOneShot(_spawnSoundEffect, gameObject());
    _spawnAnimationTimer = 0.0f;
}

void Interactable_Searchable::PayCoins() {
    // Set before the payment, so a search started from within it cannot pay the same coins twice.
    _coinsReceived = true;
    Coins::PickupCoins(_coins);
    // The coins are already credited, so a missing prefab or emission loses only the visual burst.
    if (auto* burst = Spawn(_coinsPrefab.get(), transform()->position() + glm::vec3(0.0f, 0.5f, 0.0f)))
        if (auto* emission = burst->GetComponentInChildren<CoinEmission>()) emission->AdjustCoins(_coins);
    FMODEventManager::PlayOneShot(_coinSoundEffect, gameObject());
}

void Interactable_Searchable::Update() {
    auto* object = _spawnedObject.get();
    auto* target = _spawnTargetPosition.get();
    // The handle turns null once the content is destroyed, which ends the movement without any
    // further bookkeeping.
    if (_spawned && object && target) {
        if (_spawnAnimationTimer < 1.0f) {
            if (_spawnAnimationLength > 0.0f) {
                // The timer is the share of the flight done, not seconds: with a length of 0.5 s,
                // a frame of 0.1 s adds 0.2, and the content lands after about five frames.
                _spawnAnimationTimer += engine::Time::deltaTime() / _spawnAnimationLength;
            } else {
                if (!lengthWarned_)
                    engine::Log::Warning(
                        "Interactable_Searchable \"{}\": _spawnAnimationLength {} is not above 0; "
                        "the content lands at once",
                        gameObject()->name(), _spawnAnimationLength);
                lengthWarned_ = true;
                _spawnAnimationTimer = 1.0f;
            }
        }
        if (_spawnAnimationTimer < 1.0f) {
            const float t = engine::Mathf::Clamp01(_spawnAnimationTimer);
            glm::vec3 p = glm::mix(transform()->position(), target->position(), t);
            // The curve lifts the straight path. Halfway between heights 1 and 2 the path is at
            // 1.5; a curve value of 1 with a height of 0.4 raises it to 1.9.
            p.y += _spawnAnimationCurve.Evaluate(_spawnAnimationTimer) * _spawnAnimationHeight;
            object->transform()->setPosition(p);
        } else {
            // Repeated every frame after landing, so the content stays pinned to the target, even
            // a moving one, for as long as it exists.
            object->transform()->setPosition(target->position());
        }
    }
    // Every frame, not only while content flies: an unsearched piece shows its outline in reach.
    if (auto* highlight = _highlight.get()) {
        const bool show = highlight->highlighted() && !_interacted;
        // The present state is compared first, so SetActive is called only when it changes.
        for (auto& o : _outlineObjects)
            if (auto* go = o.get(); go && go->activeSelf() != show) go->SetActive(show);
    }
}

void Interactable_Searchable::SetSlimeHighlight(engine::Template* slimeHighlightPrefab) {
    // A second call replaces the marker, so no more than one is tracked for each piece.
    if (auto* old = _slimeHighlight.get()) engine::Object::Destroy(old);
    _slimeHighlight = Spawn(slimeHighlightPrefab, transform()->position());
    auto* marker = _slimeHighlight.get();
    if (!marker) return;
    // Kept at the scene root with its world position, so movement of the furniture does not carry
    // it along.
    marker->transform()->SetParent(nullptr, true);
    // Hidden until the next shades-on event reaches this piece.
    marker->SetActive(false);
    Actor_PowerupModule_SlimeShades::shadesOnEvent().AddListener(
        this, &Interactable_Searchable::ShowSlimeHighlight);
    Actor_PowerupModule_SlimeShades::shadesOffEvent().AddListener(
        this, &Interactable_Searchable::HideSlimeHighlight);
}

void Interactable_Searchable::ShowSlimeHighlight() {
    // The listeners stay on after Release has destroyed the marker, so finding none here is
    // normal.
    if (auto* marker = _slimeHighlight.get()) marker->SetActive(true);
}

void Interactable_Searchable::HideSlimeHighlight() {
    if (auto* marker = _slimeHighlight.get()) marker->SetActive(false);
}

void Interactable_Searchable::OnDestroy() {
    // The shades events belong to the class and can outlive this piece, so both listeners must go
    // with it; the removal also runs for a piece that never had a marker.
    Actor_PowerupModule_SlimeShades::shadesOnEvent().RemoveListener(
        this, &Interactable_Searchable::ShowSlimeHighlight);
    Actor_PowerupModule_SlimeShades::shadesOffEvent().RemoveListener(
        this, &Interactable_Searchable::HideSlimeHighlight);
}
