/*
 * Creates a message with an empty parameter bag, ready to fill, and writes it as text.
 */
#include "networking/network_message.h"

namespace Orvak::Common::GenericNetworking {

NetworkMessage::NetworkMessage(std::string id)
    : messageID(std::move(id)), parameters(std::make_shared<NetworkObject>()) {}

std::string NetworkMessage::ToString() const {
    // The handle is public and may be null; the text then ends after the colon and space.
    return messageID + ": " + (parameters ? parameters->ToString() : std::string());
}

}  // namespace Orvak::Common::GenericNetworking
