#pragma once
// A permanent upgrade (the extra multitool slot, for one); owned once its count is above 0.
#include "systems/inventory/item_data.h"

class UpgradeData : public ItemData {
    ENGINE_TYPE(UpgradeData, ItemData)
};
