/*
 * Registers the type and sets the keep mark after the base class's own loading step.
 */
#include "common/utility/mutable_asset.h"

#include "engine/core/type_registry.h"

namespace Orvak::Common::Utility {

ENGINE_REGISTER_TYPE(MutableAsset);

void MutableAsset::OnLoaded() {
    Super::OnLoaded();
    keptWhenUnused_ = true;
}

}  // namespace Orvak::Common::Utility
