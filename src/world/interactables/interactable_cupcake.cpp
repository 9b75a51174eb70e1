#include "world/interactables/interactable_cupcake.h"

#include <algorithm>

#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "world/interactables/cupcakes.h"

ENGINE_REGISTER_TYPE(Interactable_Cupcake);

namespace {
const engine::StaticResetRegistrar g_reset("Cupcakes", &Cupcakes::Reset);
}

void Interactable_Cupcake::Start() {
    auto& list = Cupcakes::cupcakesInWorld;
    std::erase_if(list, [](const auto& c) { return !c; });
    if (std::find(list.begin(), list.end(), engine::Ref<Interactable_Cupcake>(this)) == list.end())
        list.emplace_back(this);
}

void Interactable_Cupcake::OnDestroy() {
    std::erase_if(Cupcakes::cupcakesInWorld, [this](const auto& c) { return !c || c.get() == this; });
}
