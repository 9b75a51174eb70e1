/*
 * Keeps one shared list of handles to cupcakes. Each cupcake adds itself in Start and removes
 * itself in OnDestroy, and readers get a fresh vector of raw pointers after the dead handles have
 * been dropped.
 */
#include "world/interactables/cupcakes.h"

#include <algorithm>

#include "engine/core/startup_hooks.h"
#include "world/interactables/interactable_cupcake.h"

namespace {
const engine::StaticResetRegistrar g_reset("Cupcakes", [] { Cupcakes::Reset(); });
}  // namespace

std::vector<engine::Ref<Interactable_Cupcake>>& Cupcakes::list() {
    // Built on the first call, so no caller depends on the order in which source files initialise
    // their statics.
    static std::vector<engine::Ref<Interactable_Cupcake>> cupcakes;
    return cupcakes;
}

void Cupcakes::RegisterCupcake(Interactable_Cupcake* cupcake) {
    if (!cupcake) return;
    auto& l = list();
    // Registering the same cupcake twice leaves one entry.
    if (std::none_of(l.begin(), l.end(), [&](const auto& r) { return r.get() == cupcake; }))
        l.emplace_back(cupcake);
}

void Cupcakes::DeregisterCupcake(Interactable_Cupcake* cupcake) {
    // Dead handles are swept out on the same pass, so a null argument still tidies the list.
    std::erase_if(list(), [&](const auto& r) { return !r.get() || r.get() == cupcake; });
}

std::vector<Interactable_Cupcake*> Cupcakes::cupcakesInWorld() {
    auto& l = list();
    std::erase_if(l, [](const auto& r) { return !r.get(); });
    std::vector<Interactable_Cupcake*> out;
    for (auto& r : l)
        out.push_back(r.get());
    return out;
}

void Cupcakes::Reset() {
    list().clear();
}
