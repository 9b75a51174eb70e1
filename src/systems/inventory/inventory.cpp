/*
 * Keeps the item counts as a map in memory and as a flat list of id and count pairs in the saved
 * record. Initialize wires the two outcomes of a load: a record that was read goes to DataLoaded,
 * a failed load to CreateDefaults, and both end in AssignClues. Later changes go through AddItem
 * and RemoveItem, which raise itemUpdatedEvent; Save listens to it, so code that changes the map
 * by another path must raise it too. Initialize has to run first, because Load and Save do nothing
 * without a chunk.
 */
#include "systems/inventory/inventory.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "systems/customization/customization_database.h"
#include "systems/inventory/store_item_database.h"
#include "ui/popups/game_popup_story_clue.h"
#include "world/interactables/story_clue_database.h"

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeFirstScene, "Inventory",
                                          &Inventory::Initialize);
const engine::StaticResetRegistrar g_reset("Inventory", &Inventory::Reset);

// Enters the id with a count of 0, which makes the item known but not owned. emplace leaves an
// existing key alone, so a repeated id is only logged.
void AddDefault(std::map<std::string, int>& values, const std::string& id, const char* list) {
    if (id.empty()) {
        engine::Log::Error("inventory defaults: an entry of {} has no item id; it is left out", list);
        return;
    }
    if (!values.emplace(id, 0).second)
        engine::Log::Error(
            "inventory defaults: the item id \"{}\" of {} is listed twice; the first entry stays", id, list);
}

void AddOffers(std::map<std::string, int>& values, const std::vector<engine::Ref<StoreItemData>>& offers,
               const char* list) {
    for (auto& offer : offers) {
        if (!offer || !offer->itemData) {
            engine::Log::Error("inventory defaults: an offer of {} names no item; it is left out", list);
            continue;
        }
        AddDefault(values, offer->itemData->id, list);
    }
}

// A count never wraps around, and never goes below `lowest`.
int Count(std::int64_t value, std::int64_t lowest) {
    // The value arrives in 64 bits so that the sum cannot overflow before it is clamped:
    // 2147483647 plus 5 is 2147483652 here and comes back as 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(value, lowest, std::numeric_limits<int>::max()));
}
}  // namespace

void Inventory::InventoryInfo::Check(RecordCheck& check) {
    std::vector<InventoryItem> kept;
    for (std::size_t i = 0; i < itemValues.size(); ++i) {
        auto& item = itemValues[i];
        if (item.id.empty()) {
            // The index is the position in the stored list, not in the shortened one, so the
            // report points at the original entry.
            check.Replaced("/itemValues/" + std::to_string(i), "an entry without an item id is left out");
            continue;
        }
        // The label reads the id, so this must come before the entry is moved into the new list.
        check.Range("count of \"" + item.id + "\"", item.value, 0, std::numeric_limits<int>::max(), 0);
        kept.push_back(std::move(item));
    }
    itemValues = std::move(kept);
}

Inventory::StateData& Inventory::State() {
    // Never destroyed: the chunk must not outlive, at exit, the sign-in event it listens to.
    static StateData& s = *new StateData;
    return s;
}

void Inventory::Initialize() {
    auto& s = State();
    s.chunk = std::make_unique<SaveChunk<InventoryInfo>>("inventory");
    s.chunk->failedToLoadDataEvent.AddListener(&Inventory::CreateDefaults);
    s.chunk->dataLoadedEvent.AddListener(&Inventory::DataLoaded);
    s.itemUpdatedEvent.AddListener(&Inventory::Save);
}

void Inventory::Load() {
    auto& s = State();
    if (!s.chunk) return;
    // Set before the chunk is asked, so that a HasItem call made while the load is still under way
    // does not start another.
    s.loadRequested = true;
    s.chunk->Load();
}

void Inventory::Save() {
    auto& s = State();
    if (!s.chunk) return;
    InventoryInfo info;
    info.itemValues.reserve(s.itemValues.size());
    for (auto& [id, value] : s.itemValues)
        info.itemValues.push_back({id, value});
    s.chunk->Save(info);
}

void Inventory::DataLoaded(const InventoryInfo& info) {
    auto& s = State();
    // Built aside and then put in place whole: counts held before the load are replaced, not
    // merged.
    std::map<std::string, int> values;
    for (auto& item : info.itemValues) {
        if (!values.emplace(item.id, item.value).second)
            engine::Log::Error("\"inventory\": the item \"{}\" is stored twice; the first count ({}) is kept",
                               item.id, values[item.id]);
    }
    s.itemValues = std::move(values);
    // Set before AssignClues, whose HasItem calls would start a load if neither flag were set.
    s.loaded = true;
    AssignClues();
}

// Builds the starting counts from the item lists of three databases; one that has no instance adds
// nothing. All lists share one map, so an item offered in two of them is entered once and the
// second offer is logged.
void Inventory::CreateDefaults() {
    auto& s = State();
    std::map<std::string, int> values;
    if (auto* store = StoreItemDatabase::instance()) {
        AddOffers(values, store->powerups, "the store's power-ups");
        AddOffers(values, store->upgrades, "the store's upgrades");
        AddOffers(values, store->Modes, "the store's chapter offers");
    }
    if (auto* skins = CustomizationDatabase::instance()) {
        AddOffers(values, skins->multitoolSkins, "the multitool skins");
        AddOffers(values, skins->quarbSkins, "the monster skins");
    }
    if (auto* clues = StoryClueDatabase::instance()) {
        for (auto& clue : clues->clues)
            if (clue) AddDefault(values, clue->id, "the story clues");
    }
    s.itemValues = std::move(values);
    s.loaded = true;
    s.itemUpdatedEvent.Invoke();
    Save();
    // A new profile collects clues from its first run on.
    AssignClues();
}

void Inventory::AddItem(const std::string& itemId, int value) {
    auto& s = State();
    // Raised before the count changes, so a listener that asks for the count still gets the old
    // one.
    s.itemBoughtEvent.Invoke(itemId, value);
    // An id not yet in the map is created at 0 here, so items outside the defaults can be added as
    // well.
    int& count = s.itemValues[itemId];
    count = Count(std::int64_t{count} + value, std::numeric_limits<int>::min());
    s.itemUpdatedEvent.Invoke();
}

void Inventory::RemoveItem(const std::string& itemId, int value) {
    auto& s = State();
    auto it = s.itemValues.find(itemId);
    // An unknown id changes nothing and raises no event. A known one stops at 0: removing 5 from a
    // count of 3 leaves 0.
    if (it == s.itemValues.end()) return;
    it->second = Count(std::int64_t{it->second} - value, 0);
    s.itemUpdatedEvent.Invoke();
}

bool Inventory::HasItem(const std::string& itemId) {
    auto& s = State();
    // Only once: an unreadable record must not be read again on every question.
    if (!s.loaded && !s.loadRequested) Load();
    auto it = s.itemValues.find(itemId);
    return it != s.itemValues.end() && it->second > 0;
}

int Inventory::GetItemCount(const std::string& itemId) {
    // The lookup cannot throw, since HasItem is true only for an id that is in the map.
    return HasItem(itemId) ? State().itemValues.at(itemId) : 0;
}

void Inventory::AssignClues() {
    auto& s = State();
    // Created only when absent, so clues already collected survive a repeated call; the loop then
    // adds just the owned clues not yet in the set.
    if (!s.collectedClues) s.collectedClues.emplace();
    if (auto* db = StoryClueDatabase::instance()) {
        for (auto& clue : db->clues) {
            if (!clue || !HasItem(clue->id)) continue;
            if (std::find(s.collectedClues->begin(), s.collectedClues->end(), clue) ==
                s.collectedClues->end())
                s.collectedClues->push_back(clue);
        }
    }
    // Clues found from now on join the set as their card shows.
    GamePopup_StoryClue::collectedClueEvent().AddListener(
        static_cast<void (*)(StoryClueDataObject*)>(&Inventory::AddItem));
}

// Extends only the set of collected clues; the item count of the clue is left as it is.
void Inventory::AddItem(StoryClueDataObject* clue) {
    auto& s = State();
    // A clue that arrives before AssignClues has created the set is ignored.
    if (!s.collectedClues || !clue) return;
    engine::Ref<StoryClueDataObject> ref(clue);
    if (std::find(s.collectedClues->begin(), s.collectedClues->end(), ref) == s.collectedClues->end())
        s.collectedClues->push_back(ref);
    auto* db = StoryClueDatabase::instance();
    // The length of the database's list is the target: with 12 clues listed, the event is raised
    // when the set holds 12.
    if (db && s.collectedClues->size() == db->clues.size()) s.collectedAllCluesEvent.Invoke();
}

// Replacing the whole state also drops the chunk, so Load and Save do nothing until Initialize has
// run again.
void Inventory::Reset() {
    State() = StateData{};
}
