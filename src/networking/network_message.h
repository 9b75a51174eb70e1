#pragma once
// A custom message: an id that selects its handlers and a bag of parameters.
#include <string>

#include "networking/network_object.h"

namespace Orvak::Common::GenericNetworking {

class NetworkMessage {
  public:
    explicit NetworkMessage(std::string messageID);

    std::string messageID;
    NetworkObjectPtr parameters;

    // "<id>: " and the parameters' text form.
    std::string ToString() const;
};

}  // namespace Orvak::Common::GenericNetworking
