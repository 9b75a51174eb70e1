/*
 * Creates a user with an empty data bag and merges updates into it.
 */
#include "networking/network_user.h"

namespace Orvak::Common::GenericNetworking {

NetworkUser::NetworkUser(int id, std::string name)
    : userID(id), userName(std::move(name)), userData(std::make_shared<NetworkObject>()) {}

void NetworkUser::ReceiveUpdate(const NetworkObjectPtr& newData) {
    if (!newData) return;
    if (!userData) userData = std::make_shared<NetworkObject>();
    // Covers all ten maps, unlike NetworkItem::ReceiveUpdate, and comes first so that listeners
    // see merged data.
    userData->CombineWithNetworkObject(*newData, true);
    receiveUpdateEvent.Invoke(newData);
}

}  // namespace Orvak::Common::GenericNetworking
