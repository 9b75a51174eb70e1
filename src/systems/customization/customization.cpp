/*
 * Keeps one equipped skin per kind in a single shared state and mirrors the loadout to a save
 * chunk. The start-up hook creates the chunk and subscribes to its load event; until then, loading
 * and saving do nothing. Stored entries are checked one by one and equipped without saving, while
 * the public setters check, equip and then save. Both paths equip through the same step, which
 * updates the skin pointer and the loadout entry together.
 */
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
    // The map is ordered by kind, so the multitool entry (0) is written before the monster entry
    // (1), whatever order they were equipped in.
    for (auto& [type, item] : s.currentLoadout)
        info.itemValues.push_back(item);
    s.chunk->Save(info);
}

namespace {
const char* KindName(Customization::CustomizationType type) {
    return type == Customization::CustomizationType::Quarb ? "monster" : "multitool";
}
}  // namespace

// The stored loadout is applied whole and not saved: the record already holds it.
void Customization::DataLoaded(const CustomizationInfo& info) {
    auto& s = State();
    for (std::size_t i = 0; i < info.itemValues.size(); ++i) {
        const auto& entry = info.itemValues[i];
        auto type = static_cast<CustomizationType>(entry.type);
        // Only an entry that reached the loadout blocks a later one of its type. If the first
        // entry of type 0 was skipped for an unknown skin, a second entry of type 0 is still
        // tried.
        if (s.currentLoadout.count(type)) {
            engine::Log::Error(
                "\"customizations\": a second skin of type {} (\"{}\") is stored; the first stays",
                entry.type, entry.id);
            continue;
        }
        // The function table doubles as the list of known kinds. An entry of type 7, say, stays in
        // the loadout under key 7 with no skin looked up, and the next Save writes it out again.
        if (!s.customizationFunctions.count(type)) {
            // A kind this build does not know is kept for the build that does.
            s.currentLoadout[type] = entry;
            continue;
        }
        auto* skin = CustomizationDatabase::GetItemData(&entry);
        // Left unequipped, the scene's defaults component equips the default skin.
        if (!skin) {
            engine::Log::Warning(
                "\"customizations\": the stored skin \"{}\" is not in the customization database; the "
                "default skin of type {} applies",
                entry.id, entry.type);
            continue;
        }
        // The lookup goes by id alone, so the kind has to be compared here; otherwise a stored
        // multitool entry naming a monster skin would change the monster's slot.
        if (skin->type != type) {
            engine::Log::Warning(
                "\"customizations\": /itemValues/{}: \"{}\" is a {} skin, stored as the {} "
                "skin; the default {} skin applies",
                i, entry.id, KindName(skin->type), KindName(type), KindName(type));
            continue;
        }
        Equip(skin);
    }
}

void Customization::AssignCustomItem(const CustomizationItem& item) {
    auto& s = State();
    auto it = s.customizationFunctions.find(static_cast<CustomizationType>(item.type));
    if (it == s.customizationFunctions.end()) return;
    // An id the database does not know arrives at the setter as null, which logs an error and
    // leaves both the loadout and the record as they were.
    it->second(CustomizationDatabase::GetItemData(&item));
}

bool Customization::Equip(CustomizationType slot, CustomizationItemData* skinData) {
    if (!skinData) {
        engine::Log::Error("no {} skin to equip", KindName(slot));
        return false;
    }
    if (skinData->type != slot) {
        engine::Log::Error("\"{}\" is a {} skin; it cannot be the {} skin", skinData->id,
                           KindName(skinData->type), KindName(slot));
        return false;
    }
    // Both checks come before any change, so a refused skin leaves the equipped one in place.
    Equip(skinData);
    return true;
}

// The skin must not be null: it is dereferenced at once. Its own type picks the slot, so callers
// compare the kind first.
void Customization::Equip(CustomizationItemData* skinData) {
    auto& s = State();
    (skinData->type == CustomizationType::Quarb ? s.currentQuarbSkin : s.currentMultitoolSkin) = skinData;
    UpdateType(skinData->type, skinData->id);
}

void Customization::SetQuarbSkin(CustomizationItemData* skinData) {
    if (Equip(CustomizationType::Quarb, skinData)) Save();
}

void Customization::SetMultitoolSkin(CustomizationItemData* skinData) {
    if (Equip(CustomizationType::Multitool, skinData)) Save();
}

void Customization::UpdateType(CustomizationType type, const std::string& id) {
    State().currentLoadout[type] = CustomizationItem{static_cast<int>(type), id};
}

void Customization::Reset() {
    // Drops the chunk along with the skins and the loadout, so Initialize has to run again before
    // anything can be loaded or saved. The function table returns to its default entries.
    State() = StateData{};
}
