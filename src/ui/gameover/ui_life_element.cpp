/*
 * Sets one heart's icon and animator from a single flag given by the caller.
 */
#include "ui/gameover/ui_life_element.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(UI_LifeElement);

void UI_LifeElement::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_animator", _animator);
    a("_icon", _icon);
    a("_sprites", _sprites);
}

// A lost life disables the animator and takes sprite 0, a held one sprite 1; a missing sprite
// leaves the icon unchanged.
void UI_LifeElement::Initialize(bool hasLife) {
    _hasLife = hasLife;
    if (auto* animator = _animator.get()) animator->setEnabled(hasLife);
    const size_t index = hasLife ? 1 : 0;
    if (auto* icon = _icon.get(); icon && index < _sprites.size()) icon->sprite = _sprites[index];
}
