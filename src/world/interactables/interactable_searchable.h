#pragma once
// A piece of furniture the player searches: it plays its opening animation and sound, may release
// the monster when empty, pops out what it holds along a short arc to its target point and pays
// its coins. The level fills it before the player can act.
#include <string>
#include <vector>

#include "common/animation/simpler_animation.h"
#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/render/material.h"
#include "world/interactables/highlight.h"
#include "world/interactables/interactable.h"

class Interactable_Searchable : public Interactable {
    ENGINE_TYPE(Interactable_Searchable, Interactable)
  public:
    class SearchableEvent : public Orvak::Common::Utility::SecureEvent<Interactable_Searchable*> {};
    // Raised whenever content is set through SetSpawnPrefab.
    static SearchableEvent& spawnPrefabAddedEvent();

    std::string _spawnSoundEffect;
    std::string _coinSoundEffect;
    engine::Ref<engine::Template> _defaultSpawnPrefab;
    bool _oneTimeSearch = false;
    engine::Ref<SimplerAnimation> _animationOnSearch;
    engine::AnimationCurve _spawnAnimationCurve{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    engine::Ref<engine::Transform> _spawnTargetPosition;
    int _coins = 0;
    engine::Ref<engine::Template> _coinsPrefab;
    engine::Ref<engine::Material> _outlineMaterial;
    std::vector<engine::Ref<engine::GameObject>> _outlineObjects;
    engine::Ref<Highlight> _highlight;
    bool _canSpawnMonster = true;
    bool _canSpawnNonModuleObjects = true;
    float _spawnAnimationLength = 0.75f;
    float _spawnAnimationHeight = 0.25f;

    bool interacted() const { return _interacted; }
    bool spawned() const { return _spawned; }
    bool coinsReceived() const { return _coinsReceived; }
    int coins() const { return _coins; }
    bool canSpawnNonModuleObjects() const { return _canSpawnNonModuleObjects; }
    engine::Template* spawnPrefab() const { return spawnPrefab_.get(); }
    engine::GameObject* spawnedObject() const { return _spawnedObject.get(); }
    engine::GameObject* slimeHighlight() const { return _slimeHighlight.get(); }

    bool CanInteract(Actor* actor) override;
    void Interact(Actor* actor) override;
    void SetSpawnPrefab(engine::Template* newPrefab);
    // Authoring and debug commands: a random family member, or the designer's content.
    void SetSpawnPrefabToFamilyMember();
    void DebugSetSpawnPrefab();
    // Places the slime-shades marker of a hidden family member; it shows while the shades are on.
    void SetSlimeHighlight(engine::Template* slimeHighlightPrefab);
    void SetCoins(int coins) { _coins = coins; }
    void ResetCoins(int coins);
    // Not searched again; released content stays released.
    void ResetSearchable();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void MonsterRoll(Actor* actor);
    void Release();
    void PayCoins();
    void ShowSlimeHighlight();
    void HideSlimeHighlight();

    engine::Ref<engine::Template> spawnPrefab_;
    engine::Ref<engine::GameObject> _spawnedObject;
    engine::Ref<engine::GameObject> _slimeHighlight;
    bool _interacted = false;
    bool _spawned = false;
    bool _coinsReceived = false;
    float _spawnAnimationTimer = 0.0f;
    bool lengthWarned_ = false;
};
