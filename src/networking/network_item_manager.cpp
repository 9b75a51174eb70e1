/*
 * Keeps the list of live networked items for the scene object it sits on. OnSpawnItem turns a
 * template id into an instance, initialises its item and lists it; updates and lookups then work
 * on that item until OnDestroyItem or the sweep in Update drops it. The list holds Refs, which
 * test false once their object is gone, so an entry may be dead until the next sweep and readers
 * check it first.
 */
#include "networking/network_item_manager.h"

#include <algorithm>

#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"

namespace Orvak::Common::GenericNetworking {

ENGINE_REGISTER_TYPE(NetworkItemManager);

namespace {
// The static instance pointer outlives scene objects, so its reset is registered with the start-up
// hooks.
const engine::StaticResetRegistrar g_reset("NetworkItemManager", &NetworkItemManager::Reset);
}

void NetworkItemManager::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_prefabIDPairs", _prefabIDPairs);
}

// A later manager replaces an earlier one as the instance; the earlier one keeps its own items.
void NetworkItemManager::Awake() {
    _instance = this;
}

void NetworkItemManager::Update() {
    // Walks backwards so that an erase shifts just the entries already visited.
    for (size_t i = _items.size(); i-- > 0;)
        if (!_items[i]) _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
}

NetworkItem* NetworkItemManager::OnSpawnItem(int prefabID, int uniqueID, const NetworkObjectPtr& data) {
    auto pair = std::find_if(_prefabIDPairs.begin(), _prefabIDPairs.end(),
                             [&](const NetworkItemPrefabIDPair& p) { return p.prefabID == prefabID; });
    // Covers both an id without a pair and a pair whose template was left unset.
    if (pair == _prefabIDPairs.end() || !pair->prefab) {
        engine::Log::Error("NetworkItemManager on \"{}\": no template for prefab id {}", gameObject()->name(),
                           prefabID);
        return nullptr;
    }
    auto made = engine::Engine::Current().scenes().Instantiate(pair->prefab->path(), transform());
    if (!made) {
        engine::Log::Error("NetworkItemManager on \"{}\": prefab id {}: {}", gameObject()->name(), prefabID,
                           made.error());
        return nullptr;
    }
    auto* item = (*made)->GetComponent<NetworkItem>();
    if (!item) {
        engine::Log::Error("NetworkItemManager on \"{}\": the template {} of prefab id {} has no NetworkItem",
                           gameObject()->name(), pair->prefab->path(), prefabID);
        // The instance already exists in the scene at this point, so it is destroyed rather than
        // left behind without an owner.
        engine::Object::Destroy(*made);
        return nullptr;
    }
    // Initialised before it is listed: during this first update event GetItemByUniqueID does not
    // find the item yet.
    item->Initialize(uniqueID, prefabID, data);
    _items.push_back(item);
    return item;
}

void NetworkItemManager::OnDestroyItem(NetworkItem* networkItem) {
    if (!networkItem) return;
    engine::Ref<NetworkItem> ref(networkItem);
    // Unlisted before the destroy request, so lookups stop finding the item at once. An item that
    // is not in the list is destroyed all the same.
    std::erase_if(_items, [&](const engine::Ref<NetworkItem>& i) { return i == ref; });
    engine::Object::Destroy(networkItem->gameObject());
}

void NetworkItemManager::OnNetworkItemUpdate(engine::Ref<NetworkItem> item, const NetworkObjectPtr& data) {
    if (item) item->ReceiveUpdate(data);
}

NetworkItem* NetworkItemManager::GetItemByUniqueID(int uniqueID) const {
    for (auto& item : _items)
        if (item && item->uniqueID == uniqueID) return item.get();
    return nullptr;
}

}  // namespace Orvak::Common::GenericNetworking
