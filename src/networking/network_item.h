#pragma once
// A scene object whose state is shared through the networking layer: a unique id, the id of
// the template it was made from and a bag of data.
#include "engine/core/behaviour.h"
#include "networking/network_events.h"
#include "networking/network_object.h"

namespace Orvak::Common::GenericNetworking {

class NetworkItem : public engine::Behaviour {
    ENGINE_TYPE(NetworkItem, engine::Behaviour)
  public:
    int uniqueID = 0;
    int prefabID = 0;
    NetworkObjectPtr data = std::make_shared<NetworkObject>();
    // Raised with the whole update, also the parts that were not copied.
    NetworkObjectEvent receiveUpdateEvent;

    // Sets the ids, starts from a fresh empty bag and applies `newData` as an update.
    void Initialize(int newUniqueID, int newPrefabID, const NetworkObjectPtr& newData);
    // Copies the bools, ints, floats and strings of the update into `data` (the other six maps
    // are not copied), then raises the event. No update changes nothing.
    void ReceiveUpdate(const NetworkObjectPtr& newData);

    void Serialize(engine::Archive& a) override;
};

}  // namespace Orvak::Common::GenericNetworking
