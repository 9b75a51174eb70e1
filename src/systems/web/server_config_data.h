#pragma once
// The code-redemption endpoint: the path format on the game server ({0}: the code). The server's
// host and its API key are settings of the device (services.json or QUARB_SERVER_KEY), never
// data: `secretKey` stays empty in what ships.
#include <string>

#include "engine/core/archive.h"
#include "engine/core/asset.h"

class ServerConfigData : public engine::Asset {
    ENGINE_TYPE(ServerConfigData, engine::Asset)
  public:
    std::string redeemUrl;
    std::string secretKey;

    void Serialize(engine::Archive& a) override {
        a("redeemUrl", redeemUrl);
        a("secretKey", secretKey);
    }
};
