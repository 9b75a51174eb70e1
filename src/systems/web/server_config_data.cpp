/*
 * Registers the asset type under which the redemption endpoint's settings are held.
 */
#include "systems/web/server_config_data.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(ServerConfigData);
