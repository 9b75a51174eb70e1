/*
 * Picks a family member's icon once, in Start, by asking the player's family store whether it
 * holds that member.
 */
#include "ui/gameover/game_over_family_element.h"

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/player/actor_store_family.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(GameOver_FamilyElement);

void GameOver_FamilyElement::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_data", _data);
    a("_icon", _icon);
}

// Looks the player up on each call, so it works before Start too; without a player or store it is
// false.
bool GameOver_FamilyElement::Collected() const {
    auto* player = Actor_Player::player.get();
    auto* family = player ? player->GetBehaviour<Actor_StoreFamily>() : nullptr;
    return family && family->HasFamilyMember(_data.get());
}

void GameOver_FamilyElement::Start() {
    auto* data = _data.get();
    _isActive = Collected();
    const size_t index = _isActive ? 1 : 0;
    // Icon 1 means collected, 0 not; a list too short for the index leaves the sprite as it was.
    if (auto* icon = _icon.get(); icon && data && index < data->icons.size())
        icon->sprite = data->icons[index];
}
