#pragma once
// Spawns networked items by template id when the transport reports them, forwards their
// updates, destroys them on request and forgets items destroyed by other means.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "networking/network_item.h"
#include "networking/network_item_prefab_id_pair.h"

namespace Orvak::Common::GenericNetworking {

class NetworkItemManager : public engine::Behaviour {
    ENGINE_TYPE(NetworkItemManager, engine::Behaviour)
  public:
    // The manager created last; null once its object is gone.
    static NetworkItemManager* instance() { return _instance.get(); }

    // Empties the item list (it exists, empty, from creation).
    void InitializeItemManager() { _items.clear(); }
    // Instantiates the template of the first pair with that id under this object and
    // initialises its item. An unknown id or a template without a NetworkItem spawns nothing.
    NetworkItem* OnSpawnItem(int prefabID, int uniqueID, const NetworkObjectPtr& data);
    void OnDestroyItem(NetworkItem* networkItem);
    // Applies the update when the item still exists.
    void OnNetworkItemUpdate(engine::Ref<NetworkItem> item, const NetworkObjectPtr& data);
    NetworkItem* GetItemByUniqueID(int uniqueID) const;

    const std::vector<engine::Ref<NetworkItem>>& items() const { return _items; }
    const std::vector<NetworkItemPrefabIDPair>& prefabIDPairs() const { return _prefabIDPairs; }

    void Awake() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

    static void Reset() { _instance = nullptr; }

  private:
    static inline engine::Ref<NetworkItemManager> _instance;
    std::vector<NetworkItemPrefabIDPair> _prefabIDPairs;
    std::vector<engine::Ref<NetworkItem>> _items;
};

}  // namespace Orvak::Common::GenericNetworking
