/*
 * Ties an object's visibility to two static events. Awake subscribes to both and then hides the
 * object, so its handlers have to be reached while it is inactive. The door step's event shows it
 * once; the door's opening drops both subscriptions, passes the news on through the completed
 * event and destroys the object.
 */
#include "ui/tutorial/ui_tutorial_door.h"

#include "engine/core/game_object.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "ui/tutorial/ui_tutorial.h"
#include "world/doors/interactable_cinematic_door.h"

ENGINE_REGISTER_TYPE(UI_Tutorial_Door);

namespace {
Orvak::Common::Utility::SecureEvent<> g_tutorialCompletedEvent;
const engine::StaticResetRegistrar g_reset("UI_Tutorial_Door",
                                           [] { g_tutorialCompletedEvent.RemoveAllListeners(); });
}  // namespace

Orvak::Common::Utility::SecureEvent<>& UI_Tutorial_Door::tutorialCompletedEvent() {
    return g_tutorialCompletedEvent;
}

void UI_Tutorial_Door::Awake() {
    UI_Tutorial::doorTutorialEvent().AddListener(this, &UI_Tutorial_Door::OnDoorTutorial);
    Interactable_CinematicDoor::doorOpenedEvent().AddListener(this, &UI_Tutorial_Door::OnDoorOpened);
    gameObject()->SetActive(false);
}

void UI_Tutorial_Door::OnDestroy() {
    UI_Tutorial::doorTutorialEvent().RemoveListener(this, &UI_Tutorial_Door::OnDoorTutorial);
    Interactable_CinematicDoor::doorOpenedEvent().RemoveListener(this, &UI_Tutorial_Door::OnDoorOpened);
}

void UI_Tutorial_Door::OnDoorTutorial() {
    UI_Tutorial::doorTutorialEvent().RemoveListener(this, &UI_Tutorial_Door::OnDoorTutorial);
    gameObject()->SetActive(true);
}

void UI_Tutorial_Door::OnDoorOpened() {
    // The object may still be waiting for the door step, so this subscription is dropped too; a
    // later step event then cannot show it again.
    UI_Tutorial::doorTutorialEvent().RemoveListener(this, &UI_Tutorial_Door::OnDoorTutorial);
    Interactable_CinematicDoor::doorOpenedEvent().RemoveListener(this, &UI_Tutorial_Door::OnDoorOpened);
    g_tutorialCompletedEvent.Invoke();
    engine::Object::Destroy(gameObject());
}
