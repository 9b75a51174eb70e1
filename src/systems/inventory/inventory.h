#pragma once
// Counts of everything the player owns, by item id; an item is owned when its count is above 0.
// Saved as "inventory" after every change. Also keeps the story clues collected so far.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/save/record_check.h"
#include "common/save/save_chunk.h"
#include "common/utility/secure_event.h"
#include "engine/core/archive.h"
#include "engine/core/ref.h"

class StoryClueDataObject;

class Inventory {
  public:
    struct InventoryItem {
        std::string id;
        int value = 0;
        void Serialize(engine::Archive& a) {
            a("id", id);
            a("value", value);
        }
    };
    struct InventoryInfo {
        std::vector<InventoryItem> itemValues;
        void Serialize(engine::Archive& a) { a("itemValues", itemValues); }
        // Counts are never negative; an entry without an id is left out.
        void Check(RecordCheck& check);
    };

    using ItemBoughtEvent = Orvak::Common::Utility::SecureEvent<const std::string&, int>;

    // Start-up hook, before the first scene loads.
    static void Initialize();
    static void Load();
    static void Save();
    static void CreateDefaults();

    static void AddItem(const std::string& itemId, int value);
    static void RemoveItem(const std::string& itemId, int value);
    static bool HasItem(const std::string& itemId);
    static int GetItemCount(const std::string& itemId);

    static void AssignClues();
    static void AddItem(StoryClueDataObject* clue);

    static const std::map<std::string, int>& itemValues() { return State().itemValues; }
    static Orvak::Common::Utility::SecureEvent<>& itemUpdatedEvent() { return State().itemUpdatedEvent; }
    static ItemBoughtEvent& itemBoughtEvent() { return State().itemBoughtEvent; }
    static Orvak::Common::Utility::SecureEvent<>& collectedAllCluesEvent() {
        return State().collectedAllCluesEvent;
    }
    // Absent until the clues were assigned from a loaded record.
    static const std::optional<std::vector<engine::Ref<StoryClueDataObject>>>& collectedClues() {
        return State().collectedClues;
    }
    static SaveChunk<InventoryInfo>* chunk() { return State().chunk.get(); }

    static void Reset();

  private:
    struct StateData {
        std::map<std::string, int> itemValues;
        bool loaded = false;
        bool loadRequested = false;
        Orvak::Common::Utility::SecureEvent<> itemUpdatedEvent;
        ItemBoughtEvent itemBoughtEvent;
        Orvak::Common::Utility::SecureEvent<> collectedAllCluesEvent;
        std::optional<std::vector<engine::Ref<StoryClueDataObject>>> collectedClues;
        std::unique_ptr<SaveChunk<InventoryInfo>> chunk;
    };
    static StateData& State();
    static void DataLoaded(const InventoryInfo& info);
};
