/*
 * Forwards tape requests to the static TapePlayer and cancels the tape on two triggers: the start
 * of a catch, heard through an event, and the pause button, polled every frame in Update.
 */
#include "actors/player/actor_tape_player.h"

#include "actors/player/actor_input.h"
#include "actors/player/tape_player.h"
#include "ai/monster/actor_caught.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_TapePlayer);

void Actor_TapePlayer::PlayTape(StoryClueDataObject* data) {
    // The qualifier matters: an unqualified call would find this method again and recurse without
    // end.
    TapePlayer::PlayTape(data);
}

void Actor_TapePlayer::CancelTape() {
    TapePlayer::CancelTape();
}

void Actor_TapePlayer::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    input_ = GetBehaviour<Actor_Input>();
    caught_ = GetBehaviour<Actor_Caught>();
    if (auto* caught = caught_.get())
        caught->playerCaughtStartEvent.AddListener(this, &Actor_TapePlayer::CancelTape);
}

void Actor_TapePlayer::TerminateBehaviour() {
    // Must name the same object and method as the AddListener call, since that pair identifies the
    // listener.
    if (auto* caught = caught_.get())
        caught->playerCaughtStartEvent.RemoveListener(this, &Actor_TapePlayer::CancelTape);
}

void Actor_TapePlayer::Update() {
    auto* in = input_.get();
    if (in && in->inputSystem_Character() && in->inputSystem_Character()->pause.onDown())
        TapePlayer::CancelTape();
}
