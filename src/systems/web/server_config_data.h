#pragma once
// The code-redemption endpoint settings.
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
