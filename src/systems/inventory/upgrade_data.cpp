/*
 * Registers the upgrade type, which adds no fields to ItemData.
 */
#include "systems/inventory/upgrade_data.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(UpgradeData);
