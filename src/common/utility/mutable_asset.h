#pragma once
// Base of a data asset that changes at run time: once loaded it marks itself to be kept when
// unused assets are unloaded, so its changes are not lost. (The asset database keeps every
// asset for the life of the process today; the mark states the need for when it does not.)
#include "engine/core/asset.h"

namespace Orvak::Common::Utility {

class MutableAsset : public engine::Asset {
    ENGINE_TYPE(MutableAsset, engine::Asset)
  public:
    bool keptWhenUnused() const { return keptWhenUnused_; }
    void OnLoaded() override;

  private:
    bool keptWhenUnused_ = false;
};

}  // namespace Orvak::Common::Utility
