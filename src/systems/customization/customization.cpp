#include "systems/customization/customization.h"

#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "systems/customization/customization_database.h"

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeFirstScene, "Customization",
                                          &Customization::Initialize);
const engine::StaticResetRegistrar g_reset("Customization", &Customization::Reset);
}  // namespace

Customization::StateData& Customization::State() {
    // Never destroyed: the chunk must not outlive, at exit, the sign-in event it listens to.
    static StateData& s = *new StateData;
    return s;
}

void Customization::Initialize() {
    auto& s = State();
    s.chunk = std::make_unique<SaveChunk<CustomizationInfo>>("customizations");
    s.chunk->dataLoadedEvent.AddListener(&Customization::DataLoaded);
}

void Customization::Load() {
    if (auto* c = State().chunk.get()) c->Load();
}

void Customization::Save() {
    auto& s = State();
    if (!s.chunk) return;
    CustomizationInfo info;
    for (auto& [type, item] : s.currentLoadout)
        info.itemValues.push_back(item);
    s.chunk->Save(info);
}

void Customization::DataLoaded(const CustomizationInfo& info) {
    auto& s = State();
    for (auto& entry : info.itemValues) {
        auto type = static_cast<CustomizationType>(entry.type);
        if (s.currentLoadout.count(type)) {
            engine::Log::Error(
                "\"customizations\": a second skin of type {} (\"{}\") is stored; the first stays",
                entry.type, entry.id);
            continue;
        }
        if (s.customizationFunctions.count(type) && !CustomizationDatabase::GetItemData(&entry)) {
            // Left unequipped, the scene's defaults component equips the default skin.
            engine::Log::Warning(
                "\"customizations\": the stored skin \"{}\" is not in the customization database; the "
                "default "
                "skin of type {} applies",
                entry.id, entry.type);
            continue;
        }
        s.currentLoadout[type] = entry;
        AssignCustomItem(entry);
    }
}

void Customization::AssignCustomItem(const CustomizationItem& item) {
    auto& s = State();
    auto it = s.customizationFunctions.find(static_cast<CustomizationType>(item.type));
    if (it == s.customizationFunctions.end()) return;
    it->second(CustomizationDatabase::GetItemData(&item));
}

void Customization::SetQuarbSkin(CustomizationItemData* skinData) {
    if (!skinData) {
        engine::Log::Error("no monster skin to equip");
        return;
    }
    State().currentQuarbSkin = skinData;
    UpdateType(skinData->type, skinData->id);
    Save();
}

void Customization::SetMultitoolSkin(CustomizationItemData* skinData) {
    if (!skinData) {
        engine::Log::Error("no multitool skin to equip");
        return;
    }
    State().currentMultitoolSkin = skinData;
    UpdateType(skinData->type, skinData->id);
    Save();
}

void Customization::UpdateType(CustomizationType type, const std::string& id) {
    State().currentLoadout[type] = CustomizationItem{static_cast<int>(type), id};
}

void Customization::Reset() {
    State() = StateData{};
}
