/*
 * Links one piece of furniture to the tutorial's search step. Awake subscribes to the step's event
 * and hides the object; when the event comes, the mark starts listening to its own furniture and
 * appears. A search is passed on through one static event shared by all marks, and then the mark
 * destroys itself.
 */
#include "ui/tutorial/ui_tutorial_searchable.h"

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "ui/tutorial/ui_tutorial.h"
#include "world/interactables/interactable_searchable.h"

ENGINE_REGISTER_TYPE(UI_Tutorial_Searchable);

namespace {
Orvak::Common::Utility::SecureEvent<> g_searchedEvent;
const engine::StaticResetRegistrar g_reset("UI_Tutorial_Searchable",
                                           [] { g_searchedEvent.RemoveAllListeners(); });
}  // namespace

Orvak::Common::Utility::SecureEvent<>& UI_Tutorial_Searchable::searchedEvent() {
    return g_searchedEvent;
}

void UI_Tutorial_Searchable::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_searchable", _searchable);
}

void UI_Tutorial_Searchable::Awake() {
    UI_Tutorial::interactTutorialEvent().AddListener(this, &UI_Tutorial_Searchable::OnInteractTutorial);
    gameObject()->SetActive(false);
}

void UI_Tutorial_Searchable::OnDestroy() {
    UI_Tutorial::interactTutorialEvent().RemoveListener(this, &UI_Tutorial_Searchable::OnInteractTutorial);
    if (auto* s = _searchable.get())
        s->interactedEvent.RemoveListener(this, &UI_Tutorial_Searchable::OnSearched);
}

void UI_Tutorial_Searchable::OnInteractTutorial() {
    // Furniture searched before the step began keeps the mark hidden.
    auto* s = _searchable.get();
    // A mark that returns here keeps its subscription until OnDestroy, so a later step event would
    // test the furniture again.
    if (!s || s->interacted()) return;
    s->interactedEvent.AddListener(this, &UI_Tutorial_Searchable::OnSearched);
    gameObject()->SetActive(true);
    UI_Tutorial::interactTutorialEvent().RemoveListener(this, &UI_Tutorial_Searchable::OnInteractTutorial);
}

void UI_Tutorial_Searchable::OnSearched() {
    // With several marks shown, the first search completes the step; the others stay until their
    // own furniture is searched, and the tutorial ignores those reports.
    g_searchedEvent.Invoke();
    if (auto* s = _searchable.get())
        s->interactedEvent.RemoveListener(this, &UI_Tutorial_Searchable::OnSearched);
    engine::Object::Destroy(gameObject());
}
