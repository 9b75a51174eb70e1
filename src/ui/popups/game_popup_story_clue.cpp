/*
 * Shows the clue in data when the card starts: icon, title and description first, then the
 * inventory entry and its event, then the tape. Whoever creates the card has to set data before
 * Start runs.
 */
#include "ui/popups/game_popup_story_clue.h"

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/player/actor_player_sound.h"
#include "common/glossa/glossa_auto_assigner.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "systems/inventory/inventory.h"

ENGINE_REGISTER_TYPE(GamePopup_StoryClue);

namespace {
// The event is static and its listeners outlive any one card, so Reset is registered to clear
// them.
const engine::StaticResetRegistrar g_reset("GamePopup_StoryClue", &GamePopup_StoryClue::Reset);
}

void GamePopup_StoryClue::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_iconImage", _iconImage);
    a("_titleText", _titleText);
    a("_descriptionText", _descriptionText);
    a("data", data);
}

void GamePopup_StoryClue::Start() {
    GamePopup::Start();
    auto* clue = data.get();
    if (!clue) {
        engine::Log::Error("GamePopup_StoryClue \"{}\": no clue to show", gameObject()->name());
        return;
    }
    if (auto* icon = _iconImage.get()) icon->sprite = clue->sprite;
    _titleText.glossa = clue->title;
    GlossaAutoAssigner::UpdateText(_titleText);
    _descriptionText.glossa = clue->description;
    GlossaAutoAssigner::UpdateText(_descriptionText);
    // A clue already owned is shown again without a second copy or event; a new one is in the
    // inventory before listeners hear of it.
    if (!Inventory::HasItem(clue->id)) {
        Inventory::AddItem(clue->id, 1);
        _collectedClueEvent.Invoke(clue);
    }
    if (clue->hasSound) {
        auto* player = Actor_Player::player.get();
        if (auto* sound = player ? player->GetBehaviour<Actor_PlayerSound>() : nullptr)
            sound->StartTape(clue);
        else
            engine::Log::Info("GamePopup_StoryClue: the tape \"{}\" has no player to play it", clue->sound);
    }
}
