/*
 * Fills a networked item's ids and data bag and merges later updates into that bag, with
 * Initialize passing its first data through ReceiveUpdate.
 */
#include "networking/network_item.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

namespace Orvak::Common::GenericNetworking {

ENGINE_REGISTER_TYPE(NetworkItem);

// The bag is not archived, so a loaded item has its ids but no saved data.
void NetworkItem::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("uniqueID", uniqueID);
    a("prefabID", prefabID);
}

void NetworkItem::Initialize(int newUniqueID, int newPrefabID, const NetworkObjectPtr& newData) {
    uniqueID = newUniqueID;
    prefabID = newPrefabID;
    data = std::make_shared<NetworkObject>();
    ReceiveUpdate(newData);
}

void NetworkItem::ReceiveUpdate(const NetworkObjectPtr& newData) {
    if (!newData) return;
    if (!data) data = std::make_shared<NetworkObject>();
    // Incoming values win and keys the update lacks stay: ints {a:5, b:2} updated with {a:3}
    // become {a:3, b:2}.
    data->bools.Merge(newData->bools, true);
    data->ints.Merge(newData->ints, true);
    data->floats.Merge(newData->floats, true);
    data->strings.Merge(newData->strings, true);
    // Raised after the merges, so listeners already find the new values in `data`.
    receiveUpdateEvent.Invoke(newData);
}

}  // namespace Orvak::Common::GenericNetworking
