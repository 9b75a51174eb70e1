#pragma once
// Marks the furniture the tutorial's search step asks for. Hidden until that step begins; shown
// then unless the furniture has been searched already; gone once it is searched.
#include "common/utility/secure_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class Interactable_Searchable;

class UI_Tutorial_Searchable : public engine::Behaviour {
    ENGINE_TYPE(UI_Tutorial_Searchable, engine::Behaviour)
  public:
    engine::Ref<Interactable_Searchable> _searchable;

    // The marked furniture was searched.
    static Orvak::Common::Utility::SecureEvent<>& searchedEvent();

    void Awake() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void OnInteractTutorial();
    void OnSearched();
};
