#pragma once
// Which template a networked item's template id stands for (set in the editor).
#include "engine/core/archive.h"
#include "engine/core/asset.h"
#include "engine/core/ref.h"

namespace Orvak::Common::GenericNetworking {

struct NetworkItemPrefabIDPair {
    int prefabID = 0;
    engine::Ref<engine::Template> prefab;  // must carry a NetworkItem

    void Serialize(engine::Archive& a) {
        a("prefabID", prefabID);
        a("prefab", prefab);
    }
};

}  // namespace Orvak::Common::GenericNetworking
